#include "host/hostservices.h"
#include "host/internal/handlefiles.h"
#include "host/internal/nativepath.h"
#include "host/unzip/unziparchive.h"

#include <QFileInfo>

#include <iostream>

namespace zr::host {

void registerHostCommands(CommandChannel& channel, const FileScope& scope)
{
    // The archive is read, unpacked beside itself and deleted: only an archive in the file
    // scope may be taken, checked as the file service checks its paths. The archive and its
    // folder are then opened once, through the file service's folder handles, and the
    // extraction is handed the two handles: nothing of the path is looked up by name again,
    // so a folder of it swapped for a link after the check leads nowhere.
    channel.registerWorkerCommand(
        QStringLiteral("unzip"),
        {{QStringLiteral("zipPath"), ArgType::String}, {QStringLiteral("distPath"), ArgType::String}},
        [&scope](const QJsonObject& args) -> CommandResult {
            const QString zipPath = args.value(QStringLiteral("zipPath")).toString();
            const auto archive = scope.resolve(zipPath);
            const auto native = archive ? toNativePath(*archive) : std::nullopt;
            if (!native)
                return Error(pathNotAllowed(zipPath).toStdString());
            auto opened = handles::openFileInFolder(*native);
            if (!opened && (opened.error() == std::errc::too_many_symbolic_link_levels ||
                            opened.error() == std::errc::cross_device_link))
                return Error(pathNotAllowed(zipPath).toStdString());
            if (!opened)
                return Error(QStringLiteral("cannot open archive \"%1\": %2").arg(*archive, reasonOf(opened.error())).toStdString());
            const OpenArchive open {opened->file.native(), opened->folder.native(), opened->name,
                                    QFileInfo(*archive).path().toStdString()};
            const auto done = unzipArchive(open, std::cout, std::cerr);
            if (!done)
                return Error(done.error());
            return QJsonValue(QJsonValue::Null);
        });
}

} // namespace zr::host
