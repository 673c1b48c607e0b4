// The desktop tool's command line: no argument starts as before, one file is opened by its
// absolute path, and a second file, an unknown option or an empty name is refused with words
// that say which, instead of a start that ignores them.
#include "host/startarguments.h"

#include <QDir>
#include <gtest/gtest.h>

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

struct Accepted {
    std::vector<const char*> arguments;
    Action action;
    QString file;
};

TEST(StartArguments, AcceptsAtMostOneFileAndTheTwoOptions)
{
    const std::vector<Accepted> cases = {
        {{}, Action::Start, {}},
        {{"/work/radio.zr540"}, Action::Start, QStringLiteral("/work/radio.zr540")},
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

TEST(StartArguments, DecodesTheProgramsArgumentsAsFileNames)
{
    std::string program = "zr540-codegen";
    std::string name = "配置.zr540";
    char* argv[] = {program.data(), name.data(), nullptr};
    EXPECT_EQ(zr::host::programArguments(2, argv), QStringList{QStringLiteral("配置.zr540")});
    EXPECT_TRUE(zr::host::programArguments(1, argv).isEmpty());
}

} // namespace
