/*
 * Starts an export run by building the request from the model and handing it to the subclass's
 * send, with failures told as notices. Runs are numbered, so a late answer can be recognised as
 * belonging to a replaced run.
 */
#include "flows/exportflow.h"

#include "config/editormodel.h"
#include "flows/generationclient.h"

namespace zr::flows {

ExportFlow::ExportFlow(host::CommandChannel& channel, config::EditorModel& model, GenerationClient& client,
                       Notice::What requestFailed, QObject* parent)
    : QObject(parent), m_host(channel), m_model(model), m_client(client), m_requestFailed(requestFailed)
{
}

void ExportFlow::start()
{
    if (m_model.configList().empty()) {
        emit notice({Notice::What::NothingToExport, {}, {}});
        return;
    }
    QByteArray request;
    try {
        request = QByteArray::fromStdString(m_model.buildGenerationRequest());
    } catch (const std::exception& e) {
        fail(m_requestFailed, QString::fromUtf8(e.what()));
        return;
    }
    // Counted only once the request is built, so a start that fails earlier leaves a waiting run
    // current. With run 1 waiting, the next start makes m_current 2 and isCurrent(1) false.
    const quint64 run = ++m_current;
    setBusy(true);
    send(run, request);
}

void ExportFlow::fail(Notice::What what, const QString& error)
{
    emit notice({what, error, {}});
}

void ExportFlow::failRequest(const ServiceFailure& failure)
{
    emit notice({m_requestFailed, QString::fromStdString(failure.reason),
                 failure.unanswered ? m_client.baseUrl() : QString()});
}

void ExportFlow::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

} // namespace zr::flows
