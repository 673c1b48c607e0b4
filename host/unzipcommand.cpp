#include "host/hostservices.h"
#include "host/unzip/unziparchive.h"

#include <iostream>

namespace zr::host {

void registerHostCommands(CommandChannel& channel, const FileScope& scope)
{
    // The archive is read, unpacked beside itself and deleted: only an archive in the file
    // scope may be taken, checked as the file service checks its paths.
    channel.registerWorkerCommand(
        QStringLiteral("unzip"),
        {{QStringLiteral("zipPath"), ArgType::String}, {QStringLiteral("distPath"), ArgType::String}},
        [&scope](const QJsonObject& args) -> CommandResult {
            const QString zipPath = args.value(QStringLiteral("zipPath")).toString();
            const auto archive = scope.resolve(zipPath);
            if (!archive)
                return Error(pathNotAllowed(zipPath).toStdString());
            const auto done = unzipArchive(archive->toStdString(),
                                           args.value(QStringLiteral("distPath")).toString().toStdString(),
                                           std::cout, std::cerr);
            if (!done)
                return Error(done.error());
            return QJsonValue(QJsonValue::Null);
        });
}

} // namespace zr::host
