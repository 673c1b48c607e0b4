/*
 * Takes a project export through four asynchronous steps: download, folder choice, write and
 * unpack. Each step starts the next from its callback and passes on the archive bytes or the
 * paths, so no member holds the state of a run. Up to the folder choice, failures go through
 * fail(), which also clears the busy flag; later steps must leave that flag alone, since another
 * export may have set it by then.
 */
#include "projectexport.h"

#include "commandchannel.h"
#include "editormodel.h"
#include "exportlog.h"
#include "generationclient.h"

#include <QDir>
#include <QJsonObject>

namespace zr::service {

namespace {

const QString kFailed = QStringLiteral("导出失败:");

// Call it only on a failed result: error() has no meaning while the result holds a value.
QString errorText(const host::CommandResult& result)
{
    return QString::fromStdString(result.error());
}

} // namespace

QString archivePathIn(const QString& folder)
{
    const QString archive = QString::fromLatin1(kArchiveName);
    // A drive or file-system root already ends with the separator.
    if (folder.endsWith(QDir::separator()))
        return folder + archive;
    // On Windows "D:\out" becomes "D:\out\temp.zip", while the root "D:\" took the branch above
    // and gives "D:\temp.zip" without a doubled separator.
    return folder + QDir::separator() + archive;
}

ProjectExport::ProjectExport(host::CommandChannel& channel, config::EditorModel& model, GenerationClient& client,
                             QObject* parent)
    : QObject(parent), m_channel(channel), m_model(model), m_client(client)
{
}

void ProjectExport::start()
{
    if (m_model.configList().empty()) {
        emit message(NoticeKind::Error, QStringLiteral("请先保存参数!"));
        return;
    }
    QByteArray request;
    try {
        request = QByteArray::fromStdString(m_model.buildGenerationRequest());
    } catch (const std::exception& e) {
        // Reported here and not through fail(), which would also clear the busy flag: this run has
        // not set it, but an earlier one may still hold it.
        qCWarning(lcExport).noquote() << "error" << e.what();
        emit message(NoticeKind::Error, kFailed + QString::fromUtf8(e.what()));
        return;
    }

    setBusy(true);
    // The folder is asked for only once the service has answered.
    m_client.downloadKeilProject(request, this, [this](const zr::Result<QByteArray>& archive) {
        if (!archive) {
            fail(QString::fromStdString(archive.error()));
            return;
        }
        chooseFolder(*archive);
    });
}

void ProjectExport::chooseFolder(const QByteArray& archive)
{
    // Picking the folder is what lets the archive be written directly inside it.
    const QJsonObject options {{QStringLiteral("directory"), true}, {QStringLiteral("multiple"), false}};
    // The archive is captured by value, because the reference belongs to the download's answer and
    // may be gone by the time the user picks a folder.
    m_channel.invoke(QStringLiteral("dialog.open"), options, this, [this, archive](const host::CommandResult& picked) {
        if (!picked) {
            fail(errorText(picked));
            return;
        }
        // An answer that is not a string means no folder was picked. The user is told that the
        // export was cancelled, and the downloaded bytes are dropped.
        if (!picked->isString()) {
            emit message(NoticeKind::Error, QStringLiteral("已取消导出!"));
            setBusy(false);
            return;
        }
        write(archive, picked->toString());
    });
}

void ProjectExport::write(const QByteArray& archive, const QString& folder)
{
    qCInfo(lcExport).noquote() << "filePath" << folder;
    const QString archivePath = archivePathIn(folder);
    // JSON has no type for raw bytes, so the contents travel as base64, which is plain ASCII and
    // loses nothing in fromLatin1. Three bytes become four characters.
    const QJsonObject file {{QStringLiteral("path"), archivePath},
                            {QStringLiteral("contents"), QString::fromLatin1(archive.toBase64())}};
    m_channel.invoke(QStringLiteral("fs.writeFile"), file, this,
                     [this, archivePath, folder](const host::CommandResult& written) {
                         if (!written) {
                             // Logs and reports without fail(), as the busy flag may already
                             // belong to a newer export.
                             qCWarning(lcExport).noquote() << "导出失败" << errorText(written);
                             emit message(NoticeKind::Error, kFailed + errorText(written));
                             return;
                         }
                         qCInfo(lcExport).noquote() << "导出成功" << archivePath;
                         unpack(archivePath, folder);
                     });
    // Writing and unpacking go on without the busy indicator.
    setBusy(false);
}

void ProjectExport::unpack(const QString& archivePath, const QString& folder)
{
    qCInfo(lcExport).noquote() << "extractZip" << folder;
    // The host unpacks into the folder that holds the archive, which is this same folder because
    // archivePathIn() placed it there.
    const QJsonObject paths {{QStringLiteral("zipPath"), archivePath}, {QStringLiteral("distPath"), folder}};
    m_channel.invoke(QStringLiteral("unzip"), paths, this, [this](const host::CommandResult& unpacked) {
        if (!unpacked) {
            // Only the developer log hears of it.
            qCWarning(lcExport).noquote() << "ZIP 文件解压失败:" << errorText(unpacked);
            return;
        }
        qCInfo(lcExport).noquote() << "ZIP 文件解压成功";
        emit message(NoticeKind::Success, QStringLiteral("导出成功！"));
    });
}

// Also ends the busy state, so it suits only the steps before write().
void ProjectExport::fail(const QString& error)
{
    qCWarning(lcExport).noquote() << "error" << error;
    emit message(NoticeKind::Error, kFailed + error);
    setBusy(false);
}

void ProjectExport::setBusy(bool busy)
{
    // Repeated calls with the same value send no signal, so busyChanged marks real changes only.
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

} // namespace zr::service
