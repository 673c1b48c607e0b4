#include "hostservices.h"
#include "unziparchive.h"

#include <iostream>

namespace zr::host {

void registerHostCommands(CommandChannel& channel)
{
    channel.registerWorkerCommand(
        QStringLiteral("unzip"),
        {{QStringLiteral("zipPath"), ArgType::String}, {QStringLiteral("distPath"), ArgType::String}},
        [](const QJsonObject& args) -> CommandResult {
            const auto done = unzipArchive(args.value(QStringLiteral("zipPath")).toString().toStdString(),
                                           args.value(QStringLiteral("distPath")).toString().toStdString(),
                                           std::cout, std::cerr);
            if (!done)
                return Error(done.error());
            return QJsonValue(QJsonValue::Null);
        });
}

} // namespace zr::host
