#include "host/startarguments.h"

#include <QDir>

namespace zr::host {

Result<StartArguments> parseStartArguments(const QStringList& arguments)
{
    StartArguments start;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (!optionsEnded && argument.startsWith(u'-') && argument.size() > 1) {
            if (argument == QLatin1String("--"))
                optionsEnded = true;
            else if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
                start.action = StartArguments::Action::PrintHelp;
            else if (argument == QLatin1String("--version"))
                start.action = StartArguments::Action::PrintVersion;
            else
                return Error(QStringLiteral("unknown option '%1'").arg(argument).toStdString());
            continue;
        }
        if (argument.isEmpty())
            return Error("the file name is empty");
        if (!start.file.isEmpty())
            return Error(QStringLiteral("one file at a time: '%1' is a second one").arg(argument).toStdString());
        // Kept as the recent files keep it: a relative name would mean nothing from another folder.
        start.file = QDir::cleanPath(QDir::current().absoluteFilePath(argument));
    }
    return start;
}

} // namespace zr::host
