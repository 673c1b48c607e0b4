/*
 * Carries a header export from the configuration to the stored text in two asynchronous steps: the
 * service request, then "storage.setItem". Each start() takes a new number from m_current, and
 * both callbacks compare theirs with it before acting. The busy flag spans both steps and is
 * cleared only by the run that is still current.
 */
#include "headerexport.h"

#include "commandchannel.h"
#include "editormodel.h"
#include "endpoints.h"
#include "exportlog.h"
#include "generationclient.h"

#include <QJsonObject>

namespace zr::service {

namespace {

const QString kFailed = QStringLiteral("生成头文件失败:");

} // namespace

HeaderExport::HeaderExport(host::CommandChannel& channel, config::EditorModel& model, GenerationClient& client,
                           QObject* parent)
    : QObject(parent), m_channel(channel), m_model(model), m_client(client)
{
}

void HeaderExport::start()
{
    if (m_model.configList().empty()) {
        emit message(NoticeKind::Error, QStringLiteral("请先保存参数!"));
        return;
    }
    // Built before the run number changes, so a failure here leaves an earlier run waiting and its
    // busy flag set.
    QByteArray request;
    try {
        request = QByteArray::fromStdString(m_model.buildGenerationRequest());
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
        return;
    }

    const quint64 id = ++m_current;
    setBusy(true);
    qCInfo(lcExport).noquote() << "postUrl" << m_client.urlOf(kQueryHeaderFile);
    m_client.queryHeaderFile(request, this, [this, id](const zr::Result<QString>& answer) {
        // If run 1 is waiting and start() makes m_current 2, the answer to 1 stops here. It leaves
        // the busy flag alone, because that now belongs to run 2.
        if (id != m_current)
            return;
        if (!answer) {
            fail(QString::fromStdString(answer.error()));
            setBusy(false);
            return;
        }
        const QJsonObject item {{QStringLiteral("key"), QString::fromLatin1(kHeaderFileKey)},
                                {QStringLiteral("value"), *answer}};
        m_channel.invoke(QStringLiteral("storage.setItem"), item, this, [this, id](const host::CommandResult& stored) {
            // Checked again because a newer run may have started during the store; the preview is
            // then left to that run.
            if (id != m_current)
                return;
            if (stored)
                emit previewRequested();
            else
                fail(QString::fromStdString(stored.error()));
            setBusy(false);
        });
    });
}

void HeaderExport::fail(const QString& error)
{
    qCWarning(lcExport).noquote() << "生成头文件失败" << error;
    emit message(NoticeKind::Error, kFailed + error);
}

void HeaderExport::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

} // namespace zr::service
