#pragma once
// The header export: posts the current configuration to the header endpoint, keeps the
// answer text under `headerFile` in the views' persistent store and asks for the preview.
// A failure, a rejecting status among them, leaves the preview hidden and the text stored
// before in place.
#include "flows/exportflow.h"

namespace zr::flows {

inline constexpr char kHeaderFileKey[] = "headerFile";

class HeaderExport final : public ExportFlow {
    Q_OBJECT
public:
    HeaderExport(host::CommandChannel& channel, config::EditorModel& model, GenerationClient& client,
                 QObject* parent = nullptr);

signals:
    // The service answered with `header`, which is being stored: the page may lay it out
    // meanwhile, out of sight.
    void answered(const QString& header);
    // The answer is stored: the page shows the preview, which reads it.
    void previewRequested();

private:
    void send(quint64 run, const QByteArray& request) override;
    void store(quint64 run, const QString& header);
};

} // namespace zr::flows
