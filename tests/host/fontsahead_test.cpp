// The thread that reads the fonts ahead ends with its owner, asked to fill the database or not.
// Whether the database was filled ahead shows only in the start-up time (bench/startup); what
// a test sees is that the owner never waits on the thread for good.
#include "host/fontsahead.h"

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <gtest/gtest.h>

namespace {

// Runs `lifetime` on a thread of its own; false when it has not ended within 30 s.
template <typename F>
bool endsInTime(F lifetime)
{
    auto ended = std::make_shared<std::promise<void>>();
    std::future<void> done = ended->get_future();
    std::thread([ended, lifetime] {
        lifetime();
        ended->set_value();
    }).detach();
    return done.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
}

} // namespace

TEST(FontsAhead, EndsWithItsOwnerWhetherOrNotTheApplicationBecameReady)
{
    // A start that failed before the application existed: never released, it ends unfilled.
    EXPECT_TRUE(endsInTime([] { zr::host::FontsAhead neverReleased; }));
    // Released, the owner waits for the filled database, and the owner's end waits no more.
    EXPECT_TRUE(endsInTime([] {
        zr::host::FontsAhead fonts;
        fonts.applicationReady();
        fonts.wait();
    }));
    // Released and left to its owner's end.
    EXPECT_TRUE(endsInTime([] {
        zr::host::FontsAhead fonts;
        fonts.applicationReady();
    }));
}
