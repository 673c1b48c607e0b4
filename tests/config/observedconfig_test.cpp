/*
 * Pins down when the observed record calls its observers and its action recorder. Writes inside a
 * ChangeBatch form one action that ends with the batch's scope, and a write outside a batch is an
 * action of its own. Observers then run in rounds: what they write themselves starts another
 * round, until nothing changes any more. The recorder comes last and gets the net changes of the
 * whole action. An observer lives as long as its Subscription, which is why the tests keep these
 * in named variables.
 */
#include "config/observedconfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zr::config;

namespace zr::config {
// Lets GoogleTest print a change readably on failure. It has to be in the namespace of
// FieldChange, where argument-dependent lookup finds it.
void PrintTo(const FieldChange& change, std::ostream* out)
{
    *out << change.name << ": " << (change.before ? change.before->dump() : "absent") << " -> "
         << (change.after ? change.after->dump() : "absent");
}
} // namespace zr::config

TEST(ObservedConfig, ObserverRunsOncePerActionAndSeesFinalValues)
{
    ObservedConfig config;
    int runs = 0;
    std::pair<int, int> seen;
    // The returned subscription has to be kept: a discarded temporary would end the observer at
    // once.
    const Subscription modes = config.observe({key::chipMode, key::workMode}, [&](const auto&) {
        ++runs;
        seen = {config.record().numberOr(key::chipMode, -1), config.record().numberOr(key::workMode, -1)};
    });
    {
        // The inner scope ends the action. Both writes are then in the record, so the observer
        // sees 2 and 1 together and never the half-finished pair.
        ChangeBatch action(config);
        config.set(key::chipMode, 2);
        config.set(key::workMode, 1);
        EXPECT_EQ(runs, 0) << "observers wait until the action has finished";
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, std::make_pair(2, 1));

    config.set(key::workMode, 0); // a write outside a batch is an action of its own
    EXPECT_EQ(runs, 2);
}

TEST(ObservedConfig, UnchangedWritesAndUnrelatedFieldsRunNothing)
{
    ObservedConfig config;
    int runs = 0;
    const Subscription channel = config.observe({key::channel}, [&](const auto&) { ++runs; });
    config.set(key::channel, 2410); // the value it already holds
    config.set(key::txPower, 5);
    {
        // What counts is the difference between the start and the end of the action. Channel goes
        // from 2410 to 2402 and back, so it is not a change.
        ChangeBatch action(config);
        config.set(key::channel, 2402);
        config.set(key::channel, 2410); // back to where it was
    }
    EXPECT_EQ(runs, 0);
}

// An observer's write comes after the whole batch, so the rule's 0 replaces the 2 even though the
// batch wrote that after workMode.
TEST(ObservedConfig, WritesOfObserversWinAndRunTheirOwnObservers)
{
    ObservedConfig config;
    const Subscription rule = config.observe({key::workMode}, [&](const auto&) { config.set(key::rxMode, 0); });
    std::vector<int> rxModesSeen;
    const Subscription seen = config.observe({key::rxMode}, [&](const auto&) {
        rxModesSeen.push_back(config.record().numberOr(key::rxMode, -1));
    });
    {
        ChangeBatch action(config);
        config.set(key::workMode, 1);
        // The record already holds 2, so this write is no change by itself. The observer of rxMode
        // first runs in the round after the rule, sees 0, and runs once.
        config.set(key::rxMode, 2);
    }
    EXPECT_EQ(config.record().number(key::rxMode), 0);
    EXPECT_EQ(rxModesSeen, std::vector<int> {0});
}

TEST(ObservedConfig, AddingALateKeyIsAChangeAndObserveAllSeesIt)
{
    ObservedConfig config;
    ObservedConfig::ChangedKeys changed;
    // An empty key list subscribes to every field, including ones that are not in the record yet,
    // such as trxMode here.
    const Subscription all = config.observe({}, [&](const auto& keys) { changed = keys; });
    config.set(key::trxMode, 1);
    EXPECT_TRUE(changed.contains("trxMode"));
    EXPECT_EQ(config.record().number(key::trxMode), 1);
}

TEST(ObservedConfig, ASubscriptionEndsItsObserver)
{
    ObservedConfig config;
    int runs = 0;
    {
        const Subscription channel = config.observe({key::channel}, [&](const auto&) { ++runs; });
        // A real change while the subscription lives, which accounts for the single run. The write
        // of 2480 after the scope finds no observer.
        config.set(key::channel, 2402);
    }
    config.set(key::channel, 2480);
    EXPECT_EQ(runs, 1);

    // A subscription may outlive the record it watches.
    auto gone = std::make_unique<ObservedConfig>();
    Subscription late = gone->observe({}, [&](const auto&) { ++runs; });
    gone.reset();
    // Cancelling must not touch the destroyed record. The same holds for the subscription's
    // destructor at the end of the test.
    late.cancel();
}

// An observer cancelled by another observer of the same round was still called.
TEST(ObservedConfig, AnObserverCancelledDuringARoundIsNotCalled)
{
    ObservedConfig config;
    std::vector<std::string> calls;
    // Declared ahead of the first observer so that its callback can capture it by reference; the
    // real subscription is assigned further down.
    Subscription second;
    const Subscription first = config.observe({key::channel}, [&](const auto&) {
        calls.push_back("first");
        second.cancel();
    });
    // Registered after the first, and observers of a round run in that order. By the time this one
    // is due, its subscription has been cancelled, although the round had already begun.
    second = config.observe({key::channel}, [&](const auto&) { calls.push_back("second"); });
    config.set(key::channel, 2402);
    EXPECT_EQ(calls, std::vector<std::string> {"first"});
}

// An observer that threw ended the program from the batch's destructor.
TEST(ObservedConfig, AThrowingObserverIsLoggedAndTheRoundGoesOn)
{
    ObservedConfig config;
    // Registered before the rule on the same key, so the exception occurs while another observer
    // is still waiting for its turn.
    const Subscription failing = config.observe({key::workMode}, [&](const auto&) {
        throw std::runtime_error("the diagram is gone");
    });
    const Subscription rule = config.observe({key::workMode}, [&](const auto&) { config.set(key::rxMode, 0); });
    std::vector<int> rxModesSeen;
    const Subscription seen = config.observe({key::rxMode}, [&](const auto&) {
        rxModesSeen.push_back(config.record().numberOr(key::rxMode, -1));
    });

    ::testing::internal::CaptureStderr();
    {
        // The observers run when this scope ends, so the captured output must not be fetched
        // earlier.
        ChangeBatch action(config);
        config.set(key::workMode, 1);
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("an observer of the configuration failed: the diagram is gone"), std::string::npos) << log;
    EXPECT_EQ(config.record().number(key::rxMode), 0) << "the observer after the failing one ran";
    EXPECT_EQ(rxModesSeen, std::vector<int> {0}) << "and so did the next round";
}

// The edit history's view of an action: once, after the observers settled, every field the
// action changed, added or removed with its values before and after, the observers' writes
// included; a field that came back to its value is none.
TEST(ObservedConfig, TheRecorderSeesEachActionWholeOnceItsObserversSettled)
{
    ObservedConfig config;
    const Subscription rule = config.observe({key::workMode}, [&](const auto&) { config.set(key::rxMode, 0); });
    // A copy of the starting value, needed to write exactly the same value back at the end of the
    // action.
    const FieldValue channel = config.record().value(key::channel);
    std::vector<FieldChanges> recorded;
    // Installed after the rule, and still called after it: the recorder is no observer and waits
    // until the rounds are over.
    config.setActionRecorder([&](const FieldChanges& changes) { recorded.push_back(changes); });
    {
        ChangeBatch action(config);
        config.set(key::workMode, 1);
        config.set(key::trxMode, 1); // a late key, added
        config.eraseNamed(key::txAddr0.name());
        config.set(key::channel, 2450);
        config.set(key::channel, channel); // back to where it was
        EXPECT_TRUE(recorded.empty());
    }
    // Sorted by field name and not by the order of writing: rxMode comes first although the rule
    // wrote it last. An absent value before means the field was added, and one after means it was
    // removed. Channel is missing because it ended where it began.
    const FieldChanges expected = {
        {"rxMode", FieldValue(2), FieldValue(0)},
        {"trxMode", std::nullopt, FieldValue(1)},
        {"txAddr0", FieldValue("CC"), std::nullopt},
        {"workMode", FieldValue(0), FieldValue(1)},
    };
    // Asserted before front() is read; it also shows that the rule's write did not become a second
    // action.
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded.front(), expected);

    { ChangeBatch nothing(config); }
    ASSERT_EQ(recorded.size(), 2u) << "an action that changed no field is recorded as well";
    EXPECT_TRUE(recorded.back().empty());
}
