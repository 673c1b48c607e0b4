#pragma once
// The open configuration file behind the page: its path, whether it has unsaved changes,
// the recent files (kept in the views' persistent store) and this copy's own autosave, which
// lets a later start restore what a killed or crashed run was editing. Files are written
// whole and then renamed, so a failed save leaves the old file as it was.
#include "flows/autosavefile.h"
#include "flows/filereport.h"
#include "base/result.h"
#include "config/subscription.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <vector>

namespace zr::config {
class EditorModel;
}
namespace zr::host {
class KeyValueStore;
}

namespace zr::flows {

inline constexpr char kRecentFilesKey[] = "recentFiles";
// The document of the single autosave that earlier versions kept.
inline constexpr char kAutosaveDocumentKey[] = "autosaveDocument";

class DocumentController final : public QObject {
    Q_OBJECT
public:
    static constexpr int kAutosaveDelayMs = 1000;
    static constexpr int kRecentLimit = 5;

    DocumentController(config::EditorModel& model, host::KeyValueStore& store, const QString& autosaveFolder,
                       QObject* parent = nullptr);

    // From now on the modified marker follows the edit history (modified wherever it stands
    // away from the saved configuration) and every change is autosaved; called once the page
    // has applied its first row.
    void startTracking();

    bool hasDocument() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    // "name.zr540", or empty without a document.
    QString fileName() const;
    // Changed since the last file open or save or, without a document, since the last list
    // row was applied: a preset as the list gives it holds nothing to save. An undo back to
    // that point is no change.
    bool isModified() const { return m_modified; }
    // A list row was applied. Without a document the page now holds a preset, which needs
    // no saving and no autosave; a document's file now differs from the page, as after an edit.
    void presetApplied();

    // Opens a file: its values go to the page and it becomes the document. On success the
    // report holds the file's unknown keys, which were ignored; on failure the page is left
    // as it was and the report holds each problem. A file that no longer exists leaves the
    // recent files.
    std::expected<FileReport, FileReport> open(const QString& path);
    // Imports a register header: its configuration goes to the page as a new one, never saved
    // and marked modified, through the same road as a file. On success the report holds what
    // the header could not tell (each with its line and register); on failure the page is
    // left as it was and the report holds each problem.
    std::expected<FileReport, FileReport> importHeader(const QString& path);
    // The header's file name while the page holds a configuration imported from it and not
    // yet saved; empty otherwise.
    QString importedFrom() const { return m_importedFrom; }
    // Writes the configuration to `path`, which becomes the document.
    Result<void> saveAs(const QString& path);
    // Writes the configuration to the document's own file.
    Result<void> save();

    // The last files opened or saved, newest first.
    QStringList recentFiles() const;

    // The autosaves left by copies that ended without closing, newest first; none that a
    // living copy holds. Each is held by the caller until it is restored, discarded or dropped.
    std::vector<AutosaveFile> leftAutosaves() const;
    // The path of the document a left autosave belongs to; empty for one never saved.
    QString documentOf(const AutosaveFile& left) const;
    // Puts a left autosave back, with its document and marked modified. It becomes this
    // copy's own autosave at once and the left file goes; when that write fails, the left
    // file stays for a later start.
    std::expected<void, FileReport> restore(AutosaveFile& left);
    void discard(AutosaveFile& left);
    // The window closes normally: this copy's autosave goes, and only that one.
    void closeCleanly();

    // This copy's own autosave, "autosave-<id>.zr540" in the autosave folder.
    QString autosavePath() const { return m_ownAutosave.path(); }
    bool hasAutosave() const { return m_ownAutosave.exists(); }

signals:
    // The document, or whether it has unsaved changes, changed.
    void stateChanged();
    void recentFilesChanged();
    // Writing the autosave failed after it last succeeded (or since the start); the text
    // says why. Further failures in a row are only logged.
    void autosaveFailed(const QString& error);

private:
    void followHistory();
    void setDocument(const QString& path, bool modified);
    void rememberRecent(const QString& path);
    void storeRecent(const QStringList& files);
    bool writeAutosave();
    void discardAutosave();
    Result<void> writeTo(const QString& path);
    // Where a save notes its temporary file while it exists (host::writeFileAtomically).
    QString saveJournalFolder() const;

    config::EditorModel& m_model;
    host::KeyValueStore& m_store;
    QString m_autosaveFolder; // this copy's autosave and those left by others
    QString m_path;
    QString m_importedFrom;
    bool m_modified = false;
    config::Subscription m_observer; // to the edit history; empty before tracking
    bool m_applying = false; // a file's values are being put on the page
    bool m_autosaveFailing = false;
    QTimer m_autosave;
    AutosaveFile m_ownAutosave;
};

} // namespace zr::flows
