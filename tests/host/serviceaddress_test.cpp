// A generation service's address as a user gives it: http or https with a host, made to end
// in "/"; and what lies under it, which is all the views may reach.
#include "host/serviceaddress.h"

#include <gtest/gtest.h>

using zr::host::isUnderServiceAddress;
using zr::host::serviceAddressOf;
using Problem = zr::host::ServiceAddressProblem;

TEST(ServiceAddress, AcceptsHttpAndHttpsWithAHostAndEndsThePathInASlash)
{
    const std::vector<std::pair<QString, QString>> accepted = {
        {QStringLiteral("http://127.0.0.1:8081/zr540/"), QStringLiteral("http://127.0.0.1:8081/zr540/")},
        {QStringLiteral("  http://team.example:8081/zr540 "), QStringLiteral("http://team.example:8081/zr540/")},
        {QStringLiteral("HTTPS://Team.Example"), QStringLiteral("https://team.example/")},
        {QStringLiteral("http://[::1]:8081/gen/zr540"), QStringLiteral("http://[::1]:8081/gen/zr540/")},
    };
    for (const auto& [text, address] : accepted) {
        const auto parsed = serviceAddressOf(text);
        ASSERT_TRUE(parsed.has_value()) << text.toStdString();
        EXPECT_EQ(*parsed, address);
    }
    const std::vector<std::pair<QString, Problem>> refused = {
        {QStringLiteral("ftp://team.example/"), Problem::NotHttp},
        {QStringLiteral("team.example:8081/zr540/"), Problem::NotHttp},
        {QStringLiteral(""), Problem::NotHttp},
        {QStringLiteral("file:///etc/passwd"), Problem::NotHttp},
        {QStringLiteral("http://"), Problem::NoHost},
        {QStringLiteral("http://user:secret@team.example/"), Problem::HasLogin},
        {QStringLiteral("http://team.example/zr540/?x=1"), Problem::HasQuery},
        {QStringLiteral("http://team.example/zr540/#top"), Problem::HasQuery},
    };
    for (const auto& [text, problem] : refused) {
        const auto parsed = serviceAddressOf(text);
        ASSERT_FALSE(parsed.has_value()) << text.toStdString();
        EXPECT_EQ(parsed.error(), problem) << text.toStdString();
    }
}

TEST(ServiceAddress, OnlyTheServicesOwnPathsLieUnderIt)
{
    const QString address = QStringLiteral("http://team.example:8081/zr540/");
    const std::vector<std::pair<const char*, bool>> cases = {
        {"http://team.example:8081/zr540/queryHeaderFile", true},
        {"http://team.example:8081/zr540/", true},
        {"http://TEAM.example:8081/zr540/hello", true},
        {"http://team.example:8082/zr540/queryHeaderFile", false},
        {"http://team.example/zr540/queryHeaderFile", false},
        {"https://team.example:8081/zr540/queryHeaderFile", false},
        {"http://other.example:8081/zr540/queryHeaderFile", false},
        {"http://team.example:8081/zr5400/queryHeaderFile", false},
        {"http://team.example:8081/zr540/../admin", false},
        {"http://team.example:8081/zr540/%2e%2e/admin", false},
        {"http://me@team.example:8081/zr540/x", false},
    };
    for (const auto& [url, under] : cases)
        EXPECT_EQ(isUnderServiceAddress(QUrl(QString::fromLatin1(url)), address), under) << url;
    EXPECT_TRUE(isUnderServiceAddress(QUrl(QStringLiteral("https://team.example/x")), QStringLiteral("https://team.example:443/")));
}
