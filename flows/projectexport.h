#pragma once
// The project export: asks the service for the project archive, checks that the answer is
// a ZIP archive, then asks for a folder, writes the archive there as "temp.zip" and has the
// host unpack it in place (which removes the archive). A "temp.zip" of the user's own in that
// folder is left alone: the archive then takes a fresh name, "temp-<random>.zip", that
// nothing in the folder has. An unpacking that fails removes the archive too and tells the
// user that the folder may hold part of the project. The busy flag covers the request and
// the folder choice only: it is cleared as soon as the write starts, so a further export may
// begin while one is still unpacking.
#include "flows/exportflow.h"

#include <functional>

namespace zr::flows {

inline constexpr char kArchiveName[] = "temp.zip";
// Fresh names tried when "temp.zip" is taken, before the export gives up.
inline constexpr int kFreshArchiveNameAttempts = 8;

// The archive's path inside the chosen folder, with the platform's separator.
QString archivePathIn(const QString& folder, const QString& archiveName = QString::fromLatin1(kArchiveName));
// "temp-<8 random hex digits>.zip".
QString freshArchiveName();

class ProjectExport final : public ExportFlow {
    Q_OBJECT
public:
    ProjectExport(host::CommandChannel& channel, config::EditorModel& model, GenerationClient& client,
                  QObject* parent = nullptr);

private:
    void send(quint64 run, const QByteArray& request) override;
    void chooseFolder(quint64 run, const QByteArray& archive);
    void write(const QByteArray& archive, const QString& folder);
    // Hands `found` the first of "temp.zip" and fresh names that nothing in `folder` has.
    void findFreeArchivePath(const QString& folder, int attempt, std::function<void(const zr::Result<QString>&)> found);
    void unpack(const QString& archivePath, const QString& folder);
    // A failed request, answer check or folder choice: the run ends.
    void failRun(const QString& error);
};

} // namespace zr::flows
