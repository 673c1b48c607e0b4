#include "observedconfig.h"

#include <gtest/gtest.h>

using namespace zr::config;

TEST(ObservedConfig, ObserverRunsOncePerActionAndSeesFinalValues)
{
    ObservedConfig config;
    int runs = 0;
    std::pair<int, int> seen;
    config.observe({"chipMode", "workMode"}, [&](const auto&) {
        ++runs;
        seen = {config.record().numberOr("chipMode", -1), config.record().numberOr("workMode", -1)};
    });
    {
        ChangeBatch action(config);
        config.set("chipMode", 2);
        config.set("workMode", 1);
        EXPECT_EQ(runs, 0) << "observers wait until the action has finished";
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, std::make_pair(2, 1));

    config.set("workMode", 0); // a write outside a batch is an action of its own
    EXPECT_EQ(runs, 2);
}

TEST(ObservedConfig, UnchangedWritesAndUnrelatedFieldsRunNothing)
{
    ObservedConfig config;
    int runs = 0;
    config.observe({"channel"}, [&](const auto&) { ++runs; });
    config.set("channel", 2410); // the value it already holds
    config.set("txPower", 5);
    {
        ChangeBatch action(config);
        config.set("channel", 2402);
        config.set("channel", 2410); // back to where it was
    }
    EXPECT_EQ(runs, 0);
}

TEST(ObservedConfig, WritesOfObserversWinAndRunTheirOwnObservers)
{
    ObservedConfig config;
    config.observe({"workMode"}, [&](const auto&) { config.set("rxMode", 0); });
    std::vector<int> rxModesSeen;
    config.observe({"rxMode"}, [&](const auto&) { rxModesSeen.push_back(config.record().numberOr("rxMode", -1)); });
    {
        ChangeBatch action(config);
        config.set("workMode", 1);
        config.set("rxMode", 2);
    }
    EXPECT_EQ(config.record().number("rxMode"), 0);
    EXPECT_EQ(rxModesSeen, std::vector<int> {0});
}

TEST(ObservedConfig, AddingALateKeyIsAChangeAndObserveAllSeesIt)
{
    ObservedConfig config;
    ObservedConfig::ChangedKeys changed;
    config.observe({}, [&](const auto& keys) { changed = keys; });
    config.set("trxMode", 1);
    EXPECT_TRUE(changed.contains("trxMode"));
    EXPECT_EQ(config.record().number("trxMode"), 1);
}
