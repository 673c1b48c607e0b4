/*
 * Keeps the edit model, the document's path and modified flag, the recent list and one autosave
 * file in step. open, importHeader and restore read the bytes first, hand the values to the model
 * with m_applying set, and only then change path, flag and autosave, so a refused file changes
 * none of these three. Edits arrive in followHistory through the history observer, which starts or
 * stops the timer that ends in writeAutosave. saveAs marks the history clean only once the file is
 * written.
 */
#include "flows/documentcontroller.h"

#include "host/atomicfile.h"
#include "config/configfile.h"
#include "config/editormodel.h"
#include "generator/headerimport.h"
#include "host/keyvaluestore.h"
#include "flows/internal/boundedread.h"
#include "flows/internal/flowslog.h"
#include "generator/headerreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <utility>

namespace zr::flows {

namespace {

QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

// What a file was read without, left in the developer log under `tag` too.
FileReport warningsOf(const QString& name, std::vector<config::FileProblem> problems, const char* tag)
{
    FileReport report {name, std::move(problems)};
    // The report's text puts each problem on its own line; the breaks become semicolons so that
    // one file stays one log entry.
    if (!report.isEmpty())
        qCWarning(lcFlows).noquote() << tag << QString::fromStdString(report.text()).replace(u'\n', QStringLiteral("; "));
    return report;
}

// The problem list stays empty because the contents were never looked at. The full path is kept,
// as FileReport::text() words the missing-file cases with it.
std::unexpected<FileReport> unread(const QString& path, FileReport::Unread why, QString reason = {})
{
    return std::unexpected(FileReport {fileNameOf(path), {}, why, path, std::move(reason)});
}

std::unexpected<FileReport> refused(const QString& name, std::vector<config::FileProblem> problems)
{
    return std::unexpected(FileReport {name, std::move(problems)});
}

} // namespace

DocumentController::DocumentController(config::EditorModel& model, host::KeyValueStore& store,
                                       const QString& autosaveFolder, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_store(store)
    , m_autosaveFolder(autosaveFolder)
    , m_ownAutosave(AutosaveFile::newIn(autosaveFolder))
{
    // Being single-shot, the timer is inactive again once it has fired, so the next change seen by
    // followHistory can arm it anew.
    m_autosave.setSingleShot(true);
    m_autosave.setInterval(kAutosaveDelayMs);
    connect(&m_autosave, &QTimer::timeout, this, &DocumentController::writeAutosave);
    // A save cut off by a kill or a crash left its temporary file beside the user's file.
    host::removeUnfinishedWrites(saveJournalFolder());
}

QString DocumentController::saveJournalFolder() const
{
    return m_autosaveFolder + QStringLiteral("/unfinished-saves");
}

void DocumentController::startTracking()
{
    if (!m_observer.active())
        m_observer = m_model.history().observe([this](const auto&) { followHistory(); });
}

void DocumentController::followHistory()
{
    // While a file is being applied, m_path and m_modified still describe the previous document.
    // The caller sets both afterwards; reacting here could announce a mixed state or remove the
    // autosave before the new values are accepted.
    if (m_applying)
        return;
    const bool modified = !m_model.history().isClean();
    if (modified) {
        // The first change starts the timer and later ones ride along: one write a second at most.
        if (!m_autosave.isActive())
            m_autosave.start();
    } else {
        // Back at the saved configuration (or a preset as the list gives it): nothing to recover.
        m_autosave.stop();
        discardAutosave();
    }
    // Of three edits in a row only the first flips the flag and emits; an undo back to the clean
    // state flips it again.
    if (modified != m_modified) {
        m_modified = modified;
        emit stateChanged();
    }
}

QString DocumentController::fileName() const
{
    return hasDocument() ? fileNameOf(m_path) : QString();
}

void DocumentController::presetApplied()
{
    // With a document the clean point stays where it was, so that the row counts as a change
    // against the document's file.
    if (hasDocument())
        return;
    m_model.history().markClean();
    m_autosave.stop();
    discardAutosave();
    setDocument({}, false);
}

std::expected<FileReport, FileReport> DocumentController::open(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        // A vanished recent file is dropped from the stored list before reporting, and gets its
        // own reason so that the report can say so.
        if (recentFiles().contains(path)) {
            QStringList files = recentFiles();
            files.removeAll(path);
            storeRecent(files);
            return unread(path, FileReport::Unread::NoSuchRecentFile);
        }
        return unread(path, FileReport::Unread::NoSuchFile);
    }
    const Result<QByteArray> bytes = readFileUpTo(path, config::kMaxConfigFileBytes);
    if (!bytes)
        return unread(path, FileReport::Unread::ReadFailed, QString::fromStdString(bytes.error()));
    const QString name = fileNameOf(path);
    m_applying = true;
    const auto opened = m_model.openFile(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())),
                                         name.toStdString());
    m_applying = false;
    if (!opened)
        return refused(name, opened.error().problems);
    // Reached only after the model took the file, so a refused one leaves earlier edits with their
    // pending or written autosave. A timer left running would write an autosave for a
    // configuration that has no changes.
    m_autosave.stop();
    setDocument(path, false);
    rememberRecent(path);
    discardAutosave();
    return warningsOf(name, *opened, "ignored");
}

std::expected<FileReport, FileReport> DocumentController::importHeader(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return unread(path, FileReport::Unread::NoSuchFile);
    const Result<QByteArray> bytes = readFileUpTo(path, generator::kMaxImportedHeaderBytes);
    if (!bytes)
        return unread(path, FileReport::Unread::ReadFailed, QString::fromStdString(bytes.error()));
    const QString name = fileNameOf(path);
    // The header is parsed completely before the model is touched, which is why a refusal needs
    // nothing undone.
    auto imported = generator::importHeader(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())),
                                            name.toStdString());
    if (!imported)
        return refused(name, std::move(imported.error().problems));
    m_applying = true;
    m_model.importDocument(imported->document);
    m_applying = false;
    // A new configuration that no file holds yet: unsaved from the start, and autosaved. No
    // state of the history is saved anywhere now; an undo goes back to the values it replaced.
    m_model.history().forgetClean();
    setDocument({}, true);
    // Must follow setDocument, which clears this name. The second signal is needed because the
    // first went out, if at all, while the name was still empty.
    m_importedFrom = name;
    emit stateChanged();
    // Started here because followHistory ignores changes made while m_applying is set; the import
    // is then written after 1000 ms even without a further edit.
    m_autosave.start();
    return warningsOf(name, std::move(imported->warnings), "imported");
}

Result<void> DocumentController::writeTo(const QString& path)
{
    const std::string text = config::writeConfigFile(m_model.document());
    return host::writeFileAtomically(path, QByteArray::fromStdString(text), saveJournalFolder());
}

Result<void> DocumentController::saveAs(const QString& path)
{
    // A failed write returns before anything is marked, so the modified flag, the history's clean
    // point and the autosave all stay as they were.
    if (auto written = writeTo(path); !written) {
        qCWarning(lcFlows).noquote() << "save failed" << QString::fromStdString(written.error());
        return written;
    }
    m_model.history().markClean();
    m_autosave.stop();
    setDocument(path, false);
    rememberRecent(path);
    discardAutosave();
    return {};
}

Result<void> DocumentController::save()
{
    if (!hasDocument())
        return Error("no file to save to");
    return saveAs(m_path);
}

void DocumentController::setDocument(const QString& path, bool modified)
{
    // Saving an unmodified document to the same path again emits nothing. A remembered import name
    // is a change in itself, since clearing it alters what importedFrom() returns.
    if (m_path == path && m_modified == modified && m_importedFrom.isEmpty())
        return;
    m_importedFrom.clear();
    m_path = path;
    m_modified = modified;
    emit stateChanged();
}

QStringList DocumentController::recentFiles() const
{
    const auto stored = m_store.get(QString::fromLatin1(kRecentFilesKey));
    if (!stored)
        return {};
    QStringList files;
    // Stored text that is no JSON array gives an empty array here, and thus an empty list; entries
    // that are not strings, or are empty, are skipped.
    for (const QJsonValue& v : QJsonDocument::fromJson(stored->toUtf8()).array()) {
        if (v.isString() && !v.toString().isEmpty())
            files << v.toString();
    }
    return files.mid(0, kRecentLimit);
}

void DocumentController::rememberRecent(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = recentFiles();
    // Removing before prepending moves a known file to the front instead of listing it twice: a,
    // b, c becomes c, a, b when c is opened. With five stored, a new one makes six and the cut
    // drops the oldest.
    files.removeAll(absolute);
    files.prepend(absolute);
    storeRecent(files.mid(0, kRecentLimit));
}

void DocumentController::storeRecent(const QStringList& files)
{
    const QByteArray list = QJsonDocument(QJsonArray::fromStringList(files)).toJson(QJsonDocument::Compact);
    if (!m_store.set(QString::fromLatin1(kRecentFilesKey), QString::fromUtf8(list)))
        qCWarning(lcFlows) << "the recent files could not be stored";
    emit recentFilesChanged();
}

bool DocumentController::writeAutosave()
{
    const QByteArray text = QByteArray::fromStdString(config::writeConfigFile(m_model.document()));
    // On the first run nothing has made the profile folder yet.
    const Result<void> written = QDir().mkpath(m_autosaveFolder)
        ? m_ownAutosave.write(text, m_path)
        : Error(QStringLiteral("%1: cannot make the folder").arg(m_autosaveFolder).toStdString());
    if (!written) {
        qCWarning(lcFlows).noquote() << "autosave failed" << QString::fromStdString(written.error());
        // exchange returns the old flag: the first failure finds false and emits, the next finds
        // true and is only logged. A successful write resets the flag, so a later failure is told
        // again.
        if (!std::exchange(m_autosaveFailing, true))
            emit autosaveFailed(QString::fromStdString(written.error()));
        return false;
    }
    m_autosaveFailing = false;
    return true;
}

void DocumentController::discardAutosave()
{
    m_ownAutosave.remove();
}

std::vector<AutosaveFile> DocumentController::leftAutosaves() const
{
    return AutosaveFile::leftIn(m_autosaveFolder);
}

QString DocumentController::documentOf(const AutosaveFile& left) const
{
    // Earlier versions noted it in the store.
    if (left.isLegacy())
        return m_store.get(QString::fromLatin1(kAutosaveDocumentKey)).value_or(QString());
    return left.document();
}

std::expected<void, FileReport> DocumentController::restore(AutosaveFile& left)
{
    const Result<QByteArray> bytes = left.read();
    if (!bytes)
        return unread(left.path(), FileReport::Unread::ReadFailed, QString::fromStdString(bytes.error()));
    const QString name = QFileInfo(left.path()).fileName();
    m_applying = true;
    const auto opened = m_model.openFile(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())),
                                         name.toStdString());
    m_applying = false;
    if (!opened)
        return refused(name, opened.error().problems);
    m_model.history().forgetClean(); // the file, if any, holds something else
    m_autosave.stop();
    // The path must be set before writeAutosave, which stores m_path with the autosave, and
    // documentOf must run before discard, which blanks the stored path of a legacy file.
    setDocument(documentOf(left), true);
    // Kept by this copy from now on; the left file goes only once its configuration is safe here.
    if (writeAutosave())
        discard(left);
    else
        left.release();
    return {};
}

void DocumentController::discard(AutosaveFile& left)
{
    // Only a legacy autosave has its document under this key; the empty value written here reads
    // back as no document.
    if (left.isLegacy())
        m_store.set(QString::fromLatin1(kAutosaveDocumentKey), QString());
    left.remove();
}

void DocumentController::closeCleanly()
{
    // Without the stop, a pending timer could write the autosave again after its removal.
    m_autosave.stop();
    discardAutosave();
}

} // namespace zr::flows
