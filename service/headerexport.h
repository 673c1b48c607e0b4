#pragma once
// The header export: posts the current configuration to the header endpoint, keeps the
// answer text under `headerFile` in the views' persistent store and asks for the preview.
// A failure leaves the preview hidden and the text stored before in place.
#include "noticekind.h"

#include <QObject>
#include <QString>

namespace zr::config {
class EditorModel;
}
namespace zr::host {
class CommandChannel;
}

namespace zr::service {

class GenerationClient;

inline constexpr char kHeaderFileKey[] = "headerFile";

class HeaderExport final : public QObject {
    Q_OBJECT
public:
    HeaderExport(host::CommandChannel& channel, config::EditorModel& model, GenerationClient& client,
                 QObject* parent = nullptr);

    bool isBusy() const { return m_busy; }

    void start();

signals:
    void busyChanged(bool busy);
    // The answer is stored: the page shows the preview, which reads it.
    void previewRequested();
    void message(zr::service::NoticeKind kind, const QString& text);

private:
    void fail(const QString& error);
    void setBusy(bool busy);

    host::CommandChannel& m_channel;
    config::EditorModel& m_model;
    GenerationClient& m_client;
    bool m_busy = false;
    quint64 m_current = 0; // answers of a replaced request are dropped
};

} // namespace zr::service
