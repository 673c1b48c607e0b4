// Which generation service the exports use: the start option for its run, else the user's
// choice kept in the store from one run to the next, else the built-in one; a choice that
// is not a service address is refused and changes nothing.
#include "flows/servicechoice.h"
#include "host/keyvaluestore.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zr::flows {
namespace {

const QString kTeamService = QStringLiteral("https://team.example:8443/zr540/");

TEST(ServiceChoiceTest, TheStartOptionThenTheStoredChoiceThenTheBuiltInService)
{
    QTemporaryDir profile;
    {
        host::KeyValueStore store(profile.path());
        ServiceChoice fresh(store, {}, {});
        EXPECT_TRUE(fresh.isBuiltIn());
        EXPECT_EQ(fresh.address(), ServiceChoice::builtInAddress());

        QSignalSpy changed(&fresh, &ServiceChoice::changed);
        ASSERT_TRUE(fresh.choose(QStringLiteral("https://team.example:8443/zr540"), QStringLiteral("/etc/zr540/token")));
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(fresh.address(), kTeamService);
        EXPECT_EQ(fresh.tokenFile(), QStringLiteral("/etc/zr540/token"));
        // The same choice again is no change.
        ASSERT_TRUE(fresh.choose(kTeamService, QStringLiteral("/etc/zr540/token")));
        EXPECT_EQ(changed.count(), 1);
    }
    host::KeyValueStore store(profile.path());
    ServiceChoice nextRun(store, {}, {});
    EXPECT_EQ(nextRun.address(), kTeamService);
    EXPECT_EQ(nextRun.tokenFile(), QStringLiteral("/etc/zr540/token"));
    ServiceChoice started(store, QStringLiteral("http://127.0.0.1:9000/"), {});
    EXPECT_EQ(started.address(), QStringLiteral("http://127.0.0.1:9000/"));
    EXPECT_TRUE(started.tokenFile().isEmpty());

    // Back to the built-in service, stored as none.
    ASSERT_TRUE(nextRun.choose({}, {}));
    EXPECT_TRUE(nextRun.isBuiltIn());
    EXPECT_EQ(store.get(QString::fromLatin1(kServiceAddressKey)), QString());
}

TEST(ServiceChoiceTest, RefusesWhatIsNoServiceAddressAndKeepsTheChoice)
{
    QTemporaryDir profile;
    host::KeyValueStore store(profile.path());
    ServiceChoice choice(store, {}, {});
    ASSERT_TRUE(choice.choose(kTeamService, {}));
    for (const char* text : {"ftp://team.example/", "team.example:8081", "http://user:pw@team.example/"}) {
        EXPECT_FALSE(choice.choose(QString::fromLatin1(text), {})) << text;
        EXPECT_EQ(choice.address(), kTeamService);
    }
    // An address written into the store by hand that is none falls back to the built-in one.
    ASSERT_TRUE(store.set(QString::fromLatin1(kServiceAddressKey), QStringLiteral("gopher://x/")));
    EXPECT_TRUE(ServiceChoice(store, {}, {}).isBuiltIn());
}

} // namespace
} // namespace zr::flows
