/*
 * Takes a run through two asynchronous steps, the service's answer and then the storing of its
 * text. The busy flag spans both and is cleared by the step that ends the run.
 */
#include "flows/headerexport.h"

#include "flows/internal/endpoints.h"
#include "flows/internal/flowslog.h"
#include "flows/generationclient.h"

namespace zr::flows {

HeaderExport::HeaderExport(host::CommandChannel& channel, config::EditorModel& model, GenerationClient& client,
                           QObject* parent)
    : ExportFlow(channel, model, client, Notice::What::HeaderExportFailed, parent)
{
}

void HeaderExport::send(quint64 run, const QByteArray& request)
{
    qCInfo(lcFlows).noquote() << "postUrl" << client().urlOf(kQueryHeaderFile);
    client().queryHeaderFile(request, this, [this, run](const ServiceResult<QString>& answer) {
        if (!isCurrent(run))
            return;
        if (!answer) {
            failRequest(answer.error());
            setBusy(false);
            return;
        }
        // The store writes while the answer is laid out.
        store(run, *answer);
        // Sent without waiting for the store, so it may be followed by a failure notice instead of
        // previewRequested.
        emit answered(*answer);
    });
}

void HeaderExport::store(quint64 run, const QString& header)
{
    host().setItem(QString::fromLatin1(kHeaderFileKey), header, this, [this, run](const zr::Result<void>& stored) {
        // Checked again because a newer run may have started during the storing; going on would
        // clear that run's busy flag.
        if (!isCurrent(run))
            return;
        if (stored)
            emit previewRequested();
        else
            fail(Notice::What::HeaderExportFailed, QString::fromStdString(stored.error()));
        setBusy(false);
    });
}

} // namespace zr::flows
