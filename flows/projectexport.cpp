/*
 * Carries a project export through a chain of asynchronous steps, each started from the answer to
 * the one before: request, archive check, folder choice, free name, write, unpack. The run number
 * travels only as far as the folder choice, where an answer for a run that is no longer current is
 * dropped. From the write on nothing checks it, so an export that has its folder reports its
 * outcome even if a newer run has begun.
 */
#include "flows/projectexport.h"

#include "flows/internal/flowslog.h"
#include "flows/generationclient.h"
#include "flows/internal/zipcontainer.h"

#include <QDir>
#include <QRandomGenerator>

namespace zr::flows {

namespace {

QString errorText(const std::string& error)
{
    return QString::fromStdString(error);
}

} // namespace

// "C:/work" gives "C:/work/temp.zip", while the root "C:/" gives "C:/temp.zip" with no doubled
// separator.
QString archivePathIn(const QString& folder, const QString& archiveName)
{
    // Qt's separator on every system, as the chooser gives the folder ("C:/work" on
    // Windows); a drive or file-system root already ends with it.
    if (folder.endsWith(QLatin1Char('/')))
        return folder + archiveName;
    return folder + QLatin1Char('/') + archiveName;
}

QString freshArchiveName()
{
    // The 32-bit number is zero-padded to eight hex digits, so 255 gives "temp-000000ff.zip".
    return QStringLiteral("temp-%1.zip").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

ProjectExport::ProjectExport(host::CommandChannel& channel, config::EditorModel& model, GenerationClient& client,
                             QObject* parent)
    : ExportFlow(channel, model, client, Notice::What::ProjectRequestFailed, parent)
{
}

void ProjectExport::send(quint64 run, const QByteArray& request)
{
    // The folder is asked for only once the service has answered with an archive.
    client().downloadKeilProject(request, this, [this, run](const ServiceResult<QByteArray>& archive) {
        // An overtaken run leaves without touching the busy flag, which may by now belong to the
        // newer run.
        if (!isCurrent(run))
            return;
        if (!archive) {
            failRequest(archive.error());
            setBusy(false);
            return;
        }
        if (const auto checked = checkZipContainer(*archive); !checked) {
            failRun(errorText(checked.error()));
            return;
        }
        chooseFolder(run, *archive);
    });
}

void ProjectExport::chooseFolder(quint64 run, const QByteArray& archive)
{
    // The archive is captured by value because the answer can come after the caller's reference is
    // gone; QByteArray shares its data, so the copy is cheap.
    host().chooseFolder(this, [this, run, archive](const zr::Result<std::optional<QString>>& picked) {
        if (!isCurrent(run))
            return;
        if (!picked) {
            failRun(errorText(picked.error()));
            return;
        }
        // The outer result tells whether the chooser worked, the inner optional whether a folder
        // was picked: closing the chooser is a cancellation, not a failure.
        if (!picked->has_value()) {
            emit notice({Notice::What::ProjectExportCancelled, {}, {}});
            setBusy(false);
            return;
        }
        write(archive, **picked);
    });
}

void ProjectExport::write(const QByteArray& archive, const QString& folder)
{
    qCInfo(lcFlows).noquote() << "filePath" << folder;
    findFreeArchivePath(folder, 0, [this, archive, folder](const zr::Result<QString>& found) {
        if (!found) {
            fail(Notice::What::ProjectWriteFailed, errorText(found.error()));
            return;
        }
        const QString archivePath = *found;
        host().writeFile(archivePath, archive, this, [this, archivePath, folder](const zr::Result<void>& written) {
            if (!written) {
                fail(Notice::What::ProjectWriteFailed, errorText(written.error()));
                return;
            }
            emit notice({Notice::What::ProjectArchiveWritten, archivePath, {}});
            unpack(archivePath, folder);
        });
    });
    // Writing and unpacking go on without the busy indicator.
    setBusy(false);
}

void ProjectExport::findFreeArchivePath(const QString& folder, int attempt,
                                        std::function<void(const zr::Result<QString>&)> found)
{
    // The file written here is overwritten and then removed: it must be none of the user's.
    const QString candidate = archivePathIn(folder, attempt == 0 ? QString::fromLatin1(kArchiveName) : freshArchiveName());
    host().exists(candidate, this, [this, folder, attempt, candidate, found](const zr::Result<bool>& taken) {
        // A failed lookup ends the search instead of counting as a free name, since the write
        // could then replace a file of the user's.
        if (!taken) {
            found(std::unexpected(taken.error()));
            return;
        }
        if (!*taken) {
            found(candidate);
            return;
        }
        // Attempt 0 is "temp.zip" and attempts 1 to 8 are fresh names, so the search gives up
        // after nine taken names; the error quotes the last one.
        if (attempt >= kFreshArchiveNameAttempts) {
            found(std::unexpected(QStringLiteral("cannot write %1: every name tried for the archive is taken")
                                      .arg(candidate)
                                      .toStdString()));
            return;
        }
        findFreeArchivePath(folder, attempt + 1, found);
    });
}

void ProjectExport::unpack(const QString& archivePath, const QString& folder)
{
    qCInfo(lcFlows).noquote() << "extractZip" << folder;
    host().unzip(archivePath, folder, this, [this, archivePath, folder](const zr::Result<void>& unpacked) {
        if (unpacked) {
            emit notice({Notice::What::ProjectExported, folder, {}});
            return;
        }
        // Copied out because the removal's callback runs later and still has to report why the
        // unpacking failed.
        const QString error = errorText(unpacked.error());
        // The archive this export wrote goes; entries already unpacked stay where they are.
        host().removeFile(archivePath, this, [this, error](const zr::Result<void>& removed) {
            // A failed removal is only logged; the user is told the unpacking error either way.
            if (!removed)
                qCWarning(lcFlows).noquote() << "remove" << errorText(removed.error());
            fail(Notice::What::ProjectUnpackFailed, error);
        });
    });
}

// For failures up to the folder choice, while the busy flag is still set for this run. Later steps
// call fail() alone, as write() has already cleared the flag.
void ProjectExport::failRun(const QString& error)
{
    fail(Notice::What::ProjectRequestFailed, error);
    setBusy(false);
}

} // namespace zr::flows
