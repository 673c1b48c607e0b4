#pragma once
// What the desktop tool's command line asks for: a plain start, a start that opens one named
// file, or only the usage or the version printed. Qt's own options (geometry, style,
// platform) are not among them: they would change the window the user gets.
#include "base/result.h"

#include <QString>
#include <QStringList>

namespace zr::host {

inline constexpr char kStartUsage[] =
    "usage: zr540-codegen [--help] [--version] [--service URL] [--token-file FILE] [FILE]";

struct StartArguments {
    enum class Action { Start, PrintHelp, PrintVersion };
    Action action = Action::Start;
    // The file to open once the window is up, as an absolute path; empty for none.
    QString file;
    // The generation service for this run instead of the chosen one (a serviceAddressOf
    // result), and the file holding the token it wants, as an absolute path; empty for none.
    QString serviceAddress;
    QString tokenFile;
};

// The program's arguments, without its own name, decoded as file names are: on POSIX
// systems from `argv`; on Windows from the system's UTF-16 command line, since `argv` holds
// the arguments in the user's code page, where "配置.zr540" is "??.zr540" on most systems.
QStringList programArguments(int argc, char** argv);

// An option's value follows it ("--service URL") or is joined to it ("--service=URL").
// "--" ends the options, so that a file whose name starts with "-" opens too. A second file,
// an unknown option or an empty name is an error that says which; whether the file exists is
// for the open to tell, with the same words as the open button.
Result<StartArguments> parseStartArguments(const QStringList& arguments);

} // namespace zr::host
