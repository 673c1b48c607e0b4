/*
 * Runs the opening steps of an export and hands the built request to the derived class's send().
 * An empty configuration list or a failed build ends start() before the run number or busy flag
 * changes, so an earlier run stays current. The derived class clears the flag when its run ends.
 */
#include "exportflow.h"

#include "editormodel.h"
#include "servicelog.h"

namespace zr::service {

ExportFlow::ExportFlow(host::CommandChannel& channel, config::EditorModel& model, GenerationClient& client,
                       Wording wording, QObject* parent)
    : QObject(parent), m_host(channel), m_model(model), m_client(client), m_wording(std::move(wording))
{
}

void ExportFlow::start()
{
    if (m_model.configList().empty()) {
        emit message(NoticeKind::Error, QStringLiteral("请先保存参数!"));
        return;
    }
    QByteArray request;
    try {
        request = QByteArray::fromStdString(m_model.buildGenerationRequest());
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
        return;
    }
    // Retires the run before: with run 1 waiting, this makes 2 current and isCurrent(1) turns
    // false.
    const quint64 run = ++m_current;
    setBusy(true);
    send(run, request);
}

void ExportFlow::fail(const QString& error, const QString& logTag)
{
    qCWarning(lcService).noquote() << (logTag.isEmpty() ? m_wording.failureLogTag : logTag) << error;
    emit message(NoticeKind::Error, m_wording.failurePrefix + error);
}

void ExportFlow::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

} // namespace zr::service
