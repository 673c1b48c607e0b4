// The thread that connects the session bus ahead ends with its owner, also where no bus
// answers. What the connection made ahead saves shows only in the start-up time (bench/startup).
#include "host/sessionbusahead.h"

#include <QByteArray>
#include <QtGlobal>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <gtest/gtest.h>

TEST(SessionBusAhead, EndsWithItsOwnerWhereNoBusAnswers)
{
    // Nothing listens at this address, and no launcher is asked for another one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=/nonexistent/zr540-test-session-bus"));
    auto ended = std::make_shared<std::promise<void>>();
    std::future<void> done = ended->get_future();
    std::thread([ended] {
        { zr::host::SessionBusAhead bus; }
        ended->set_value();
    }).detach();
    EXPECT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready);
}
