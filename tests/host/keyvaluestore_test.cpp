// The views' store: values written on the store's own thread are seen by every later read,
// in the order they were set, and a write that cannot be made says so.
#include "hostservices.h"
#include "hosttestsupport.h"
#include "keyvaluestore.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>

using namespace zr::host;
using zr::host::testing::call;
using zr::host::testing::ScriptedDialogs;

TEST(KeyValueStore, ValuesSetAsideAreReadBackInTheOrderTheyWereSet)
{
    QTemporaryDir root;
    std::atomic<int> stored = 0;
    const auto count = [&stored](bool done) {
        if (done)
            ++stored;
    };
    {
        KeyValueStore store(root.path());
        store.setAside(QStringLiteral("headerFile"), QStringLiteral("first"), count);
        store.setAside(QStringLiteral("headerFile"), QStringLiteral("second"), count);
        store.setAside(QStringLiteral("other"), QStringLiteral("kept"), count);
        // Read at once: the reads wait for the writes on their way.
        EXPECT_EQ(store.get(QStringLiteral("headerFile")), QStringLiteral("second"));
        EXPECT_EQ(store.get(QStringLiteral("other")), QStringLiteral("kept"));
        EXPECT_EQ(stored, 3);
        store.setAside(QStringLiteral("headerFile"), QStringLiteral("last"), count);
        // A value set directly comes after the ones set aside before it.
        EXPECT_TRUE(store.set(QStringLiteral("other"), QStringLiteral("direct")));
        store.setAside(QStringLiteral("headerFile"), QStringLiteral("at the end"), count);
    } // a store that goes finishes its writes first
    EXPECT_EQ(stored, 5);
    const KeyValueStore reopened(root.path());
    EXPECT_EQ(reopened.get(QStringLiteral("headerFile")), QStringLiteral("at the end"));
    EXPECT_EQ(reopened.get(QStringLiteral("other")), QStringLiteral("direct"));
}

TEST(KeyValueStore, AValueThatCannotBeStoredIsAFailedCommand)
{
    QTemporaryDir root;
    // A file where the profile folder should be.
    QFile taken(root.filePath(QStringLiteral("profile")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    HostServices services({root.filePath(QStringLiteral("appdata")), taken.fileName(), std::make_unique<ScriptedDialogs>()});

    const auto answer = call(services.channel(), QStringLiteral("storage.setItem"),
                             {{QStringLiteral("key"), QStringLiteral("headerFile")}, {QStringLiteral("value"), QStringLiteral("x")}});

    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), "the value could not be stored");
    EXPECT_EQ(services.store().get(QStringLiteral("headerFile")), std::nullopt);
}
