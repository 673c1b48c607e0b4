/*
 * Answers the views' open and save requests by showing a picker through the dialog provider, and
 * widens the file scope by what the user picked. A cancelled dialog is answered with null, not
 * with an error, and leaves the scope as it was.
 */
#include "host/hostservices.h"

#include <QDir>
#include <QJsonArray>
#include <QStandardPaths>

namespace zr::host {

namespace {

// An argument left out reads as an empty string, so the optional ones need no test of their own.
QString stringArg(const QJsonObject& args, const char* name)
{
    return args.value(QString::fromLatin1(name)).toString();
}

// A bare file name proposed for saving is proposed in the user's download folder, as a
// download would be.
QString saveProposal(const QString& defaultPath)
{
    // "api.h" goes on to the download folder, while "out/api.h" already names a folder and is
    // kept, as is an empty proposal.
    if (defaultPath.isEmpty() || defaultPath.contains(u'/') || defaultPath.contains(QDir::separator()))
        return defaultPath;
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (downloads.isEmpty())
        return defaultPath;
    return QDir::toNativeSeparators(QDir(downloads).filePath(defaultPath));
}

} // namespace

// Both command bodies keep references to the dialogs and the scope, so these two must outlive the
// commands registered in the channel.
void registerDialogService(CommandChannel& channel, DialogProvider& dialogs, FileScope& scope)
{
    channel.grantModule(QStringLiteral("dialog"));

    // Picking a file or folder puts it in the file scope for the rest of the run.
    channel.registerCommand(
        QStringLiteral("dialog.open"),
        {{QStringLiteral("directory"), ArgType::Bool, false}, {QStringLiteral("multiple"), ArgType::Bool, false},
         {QStringLiteral("recursive"), ArgType::Bool, false}, {QStringLiteral("title"), ArgType::String, false},
         {QStringLiteral("defaultPath"), ArgType::String, false}},
        [&dialogs, &scope](const QJsonObject& args, Answer answer) {
            OpenDialogOptions options;
            options.directory = args.value(QStringLiteral("directory")).toBool();
            options.multiple = args.value(QStringLiteral("multiple")).toBool();
            options.title = stringArg(args, "title");
            options.defaultPath = stringArg(args, "defaultPath");
            // This does not reach the dialog: it only decides how deep a picked folder is opened
            // in the scope, and has no effect on picked files.
            const bool recursive = args.value(QStringLiteral("recursive")).toBool();
            const auto picked = dialogs.open(options);
            if (!picked) {
                answer(QJsonValue(QJsonValue::Null));
                return;
            }
            // The scope is widened before the answer goes out, so a view that uses the path as
            // soon as it gets it is not refused.
            for (const QString& path : *picked) {
                if (options.directory)
                    scope.allowFolder(path, recursive);
                else
                    scope.allowFile(path);
            }
            // The request, not the number of picks, sets the shape: with "multiple" even one pick
            // comes back as an array, without it as a plain string.
            if (options.multiple)
                answer(QJsonValue(QJsonArray::fromStringList(*picked)));
            else
                answer(QJsonValue(picked->first()));
        });

    channel.registerCommand(
        QStringLiteral("dialog.save"),
        {{QStringLiteral("title"), ArgType::String, false}, {QStringLiteral("defaultPath"), ArgType::String, false},
         {QStringLiteral("filters"), ArgType::Array, false}},
        [&dialogs, &scope](const QJsonObject& args, Answer answer) {
            QStringList filters;
            for (const QJsonValue& filter : args.value(QStringLiteral("filters")).toArray())
                filters << filter.toString();
            const auto picked = dialogs.save(stringArg(args, "title"), saveProposal(stringArg(args, "defaultPath")), filters);
            if (!picked) {
                answer(QJsonValue(QJsonValue::Null));
                return;
            }
            // Only this one path is allowed, not its folder: a second file beside it needs a pick
            // of its own.
            scope.allowFile(*picked);
            answer(QJsonValue(*picked));
        });
}

} // namespace zr::host
