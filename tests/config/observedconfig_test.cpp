#include "observedconfig.h"

#include <gtest/gtest.h>

using namespace zr::config;

TEST(ObservedConfig, ObserverRunsOncePerActionAndSeesFinalValues)
{
    ObservedConfig config;
    int runs = 0;
    std::pair<int, int> seen;
    config.observe({key::chipMode, key::workMode}, [&](const auto&) {
        ++runs;
        seen = {config.record().numberOr(key::chipMode, -1), config.record().numberOr(key::workMode, -1)};
    });
    {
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
    config.observe({key::channel}, [&](const auto&) { ++runs; });
    config.set(key::channel, 2410); // the value it already holds
    config.set(key::txPower, 5);
    {
        ChangeBatch action(config);
        config.set(key::channel, 2402);
        config.set(key::channel, 2410); // back to where it was
    }
    EXPECT_EQ(runs, 0);
}

TEST(ObservedConfig, WritesOfObserversWinAndRunTheirOwnObservers)
{
    ObservedConfig config;
    config.observe({key::workMode}, [&](const auto&) { config.set(key::rxMode, 0); });
    std::vector<int> rxModesSeen;
    config.observe({key::rxMode}, [&](const auto&) { rxModesSeen.push_back(config.record().numberOr(key::rxMode, -1)); });
    {
        ChangeBatch action(config);
        config.set(key::workMode, 1);
        config.set(key::rxMode, 2);
    }
    EXPECT_EQ(config.record().number(key::rxMode), 0);
    EXPECT_EQ(rxModesSeen, std::vector<int> {0});
}

TEST(ObservedConfig, AddingALateKeyIsAChangeAndObserveAllSeesIt)
{
    ObservedConfig config;
    ObservedConfig::ChangedKeys changed;
    config.observe({}, [&](const auto& keys) { changed = keys; });
    config.set(key::trxMode, 1);
    EXPECT_TRUE(changed.contains("trxMode"));
    EXPECT_EQ(config.record().number(key::trxMode), 1);
}
