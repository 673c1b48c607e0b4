#pragma once
// The project export: asks the service for the project archive, then for a folder, writes
// the archive there as "temp.zip" and has the host unpack it in place (which removes the
// archive). The busy flag covers the request and the folder choice only: it is cleared as
// soon as the write starts, so a further export may begin while one is still unpacking.
#include "noticekind.h"

#include <QByteArray>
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

inline constexpr char kArchiveName[] = "temp.zip";

// The archive's path inside the chosen folder, with the platform's separator.
QString archivePathIn(const QString& folder);

class ProjectExport final : public QObject {
    Q_OBJECT
public:
    ProjectExport(host::CommandChannel& channel, config::EditorModel& model, GenerationClient& client,
                  QObject* parent = nullptr);

    bool isBusy() const { return m_busy; }

    void start();

signals:
    void busyChanged(bool busy);
    void message(zr::service::NoticeKind kind, const QString& text);

private:
    void chooseFolder(const QByteArray& archive);
    void write(const QByteArray& archive, const QString& folder);
    void unpack(const QString& archivePath, const QString& folder);
    // A failed request or folder choice.
    void fail(const QString& error);
    void setBusy(bool busy);

    host::CommandChannel& m_channel;
    config::EditorModel& m_model;
    GenerationClient& m_client;
    bool m_busy = false;
};

} // namespace zr::service
