// The desktop tool's command line: no argument starts as before, one file is opened by its
// absolute path, and a second file, an unknown option or an empty name is refused with words
// that say which, instead of a start that ignores them.
#include "host/startarguments.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

using zr::host::parseStartArguments;
using zr::host::StartArguments;
using Action = StartArguments::Action;

namespace {

QStringList listOf(const std::vector<const char*>& words)
{
    QStringList list;
    for (const char* word : words)
        list << QString::fromUtf8(word);
    return list;
}

QString absolute(const QString& path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// An absolute name on this system ("C:/..." on Windows), kept as it is.
const std::string kAbsoluteFile = QDir::cleanPath(QDir::tempPath() + QStringLiteral("/radio.zr540")).toStdString();

struct Accepted {
    std::vector<const char*> arguments;
    Action action;
    QString file;
};

TEST(StartArguments, AcceptsAtMostOneFileAndTheTwoOptions)
{
    const std::vector<Accepted> cases = {
        {{}, Action::Start, {}},
        {{kAbsoluteFile.c_str()}, Action::Start, QString::fromStdString(kAbsoluteFile)},
        // Relative to the folder the tool was started in, and cleaned, as the recent files keep it.
        {{"sub/../radio.zr540"}, Action::Start, absolute(QStringLiteral("radio.zr540"))},
        {{"配置 1.zr540"}, Action::Start, absolute(QStringLiteral("配置 1.zr540"))},
        // After "--" a leading dash is part of the name; a lone "-" is a name too.
        {{"--", "--help"}, Action::Start, absolute(QStringLiteral("--help"))},
        {{"-"}, Action::Start, absolute(QStringLiteral("-"))},
        {{"--help"}, Action::PrintHelp, {}},
        {{"-h"}, Action::PrintHelp, {}},
        {{"--version"}, Action::PrintVersion, {}},
    };
    for (const Accepted& c : cases) {
        const auto parsed = parseStartArguments(listOf(c.arguments));
        ASSERT_TRUE(parsed.has_value()) << listOf(c.arguments).join(u' ').toStdString() << ": " << parsed.error();
        EXPECT_EQ(parsed->action, c.action) << listOf(c.arguments).join(u' ').toStdString();
        EXPECT_EQ(parsed->file, c.file) << listOf(c.arguments).join(u' ').toStdString();
    }
}

// The generation service for one run: an address checked as the window's setting checks it,
// and the file that holds its token, by its absolute name.
TEST(StartArguments, TakesAServiceAndATokenFileForTheRun)
{
    const auto parsed = parseStartArguments(
        listOf({"--service", "HTTPS://team.example:8443/zr540", "--token-file=token", kAbsoluteFile.c_str()}));
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    EXPECT_EQ(parsed->serviceAddress, QStringLiteral("https://team.example:8443/zr540/"));
    EXPECT_EQ(parsed->tokenFile, absolute(QStringLiteral("token")));
    EXPECT_EQ(parsed->file, QString::fromStdString(kAbsoluteFile));
    const auto joined = parseStartArguments(listOf({"--service=http://127.0.0.1:9000/"}));
    ASSERT_TRUE(joined.has_value()) << joined.error();
    EXPECT_EQ(joined->serviceAddress, QStringLiteral("http://127.0.0.1:9000/"));
    EXPECT_TRUE(joined->tokenFile.isEmpty());

    const std::vector<std::pair<std::vector<const char*>, std::string>> refused = {
        {{"--service"}, "--service needs a value"},
        {{"--service", "ftp://team.example/zr540/"}, "--service 'ftp://team.example/zr540/': not an http or https address"},
        {{"--service=team.example:8081"}, "--service 'team.example:8081': not an http or https address"},
        {{"--service", "http://user:secret@team.example/"},
         "--service 'http://user:secret@team.example/': the address holds a user name or password; use a token file instead"},
        {{"--token-file"}, "--token-file needs a value"},
        {{"--token-file="}, "the token file's name is empty"},
    };
    for (const auto& [arguments, error] : refused) {
        const auto parsedRefused = parseStartArguments(listOf(arguments));
        ASSERT_FALSE(parsedRefused.has_value()) << listOf(arguments).join(u' ').toStdString();
        EXPECT_EQ(parsedRefused.error(), error);
    }
}

TEST(StartArguments, RefusesWhatItCannotDoAndSaysWhich)
{
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        {{"a.zr540", "b.zr540"}, "one file at a time: 'b.zr540' is a second one"},
        {{"--", "a.zr540", "-b.zr540"}, "one file at a time: '-b.zr540' is a second one"},
        {{"--geometry", "100x100"}, "unknown option '--geometry'"},
        {{"a.zr540", "-platform"}, "unknown option '-platform'"},
        {{""}, "the file name is empty"},
    };
    for (const auto& [arguments, error] : cases) {
        const auto parsed = parseStartArguments(listOf(arguments));
        ASSERT_FALSE(parsed.has_value()) << listOf(arguments).join(u' ').toStdString();
        EXPECT_EQ(parsed.error(), error);
    }
}

#ifdef _WIN32
// Windows hands a program its argv in the user's code page, where "配置.zr540" arrives as
// "??.zr540": the tool reads the system's UTF-16 command line instead. A copy of this test
// is started with such a name and tells what it read.
TEST(StartArguments, DecodesTheProgramsArgumentsAsFileNames)
{
    const QStringList names {QStringLiteral("配置 1.zr540"), QStringLiteral("Ελληνικά.zr540"), QStringLiteral("\"quoted\" end\\")};
    if (qEnvironmentVariableIsSet("ZR_PRINT_PROGRAM_ARGUMENTS")) {
        std::cout << "read: " << zr::host::programArguments(0, nullptr).join(u'|').toUtf8().toHex().toStdString() << "\n";
        return;
    }
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZR_PRINT_PROGRAM_ARGUMENTS"), QStringLiteral("1"));
    copy.setProcessEnvironment(environment);
    const QString filter = QStringLiteral("--gtest_filter=StartArguments.DecodesTheProgramsArgumentsAsFileNames");
    copy.start(QCoreApplication::applicationFilePath(), QStringList {filter} + names);
    ASSERT_TRUE(copy.waitForFinished(60000));
    const QString output = QString::fromUtf8(copy.readAllStandardOutput());
    const QString expected = QString::fromLatin1((QStringList {filter} + names).join(u'|').toUtf8().toHex());
    EXPECT_TRUE(output.contains(QStringLiteral("read: ") + expected)) << output.toStdString();
}
#else
TEST(StartArguments, DecodesTheProgramsArgumentsAsFileNames)
{
    std::string program = "zr540-codegen";
    std::string name = "配置.zr540";
    char* argv[] = {program.data(), name.data(), nullptr};
    EXPECT_EQ(zr::host::programArguments(2, argv), QStringList{QStringLiteral("配置.zr540")});
    EXPECT_TRUE(zr::host::programArguments(1, argv).isEmpty());
}
#endif

} // namespace
