#include "host/startarguments.h"

#include "host/serviceaddress.h"

#include <QDir>
#include <optional>

namespace zr::host {

namespace {

// Kept as the recent files keep it: a relative name would mean nothing from another folder.
QString absoluteName(const QString& name)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(name));
}

// The value of the option `argument` names, if it is one of those with a value: joined with
// "=", or the next argument, which `next` then passes over.
std::optional<Result<QString>> optionValue(const QString& option, const QString& argument, const QStringList& arguments,
                                           qsizetype& next)
{
    if (argument.startsWith(option + u'='))
        return Result<QString>(argument.mid(option.size() + 1));
    if (argument != option)
        return std::nullopt;
    if (next >= arguments.size())
        return Result<QString>(Error(QStringLiteral("%1 needs a value").arg(option).toStdString()));
    return Result<QString>(arguments[next++]);
}

} // namespace

Result<StartArguments> parseStartArguments(const QStringList& arguments)
{
    StartArguments start;
    bool optionsEnded = false;
    for (qsizetype next = 0; next < arguments.size();) {
        const QString& argument = arguments[next++];
        if (!optionsEnded && argument.startsWith(u'-') && argument.size() > 1) {
            if (auto service = optionValue(QStringLiteral("--service"), argument, arguments, next)) {
                if (!*service)
                    return Error(service->error());
                const auto address = serviceAddressOf(**service);
                if (!address)
                    return Error(QStringLiteral("--service '%1': %2")
                                     .arg(**service, QString::fromStdString(describe(address.error())))
                                     .toStdString());
                start.serviceAddress = *address;
            } else if (auto tokenFile = optionValue(QStringLiteral("--token-file"), argument, arguments, next)) {
                if (!*tokenFile)
                    return Error(tokenFile->error());
                if ((*tokenFile)->isEmpty())
                    return Error("the token file's name is empty");
                start.tokenFile = absoluteName(**tokenFile);
            } else if (argument == QLatin1String("--"))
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
        start.file = absoluteName(argument);
    }
    return start;
}

} // namespace zr::host
