#include "flows/autosavefile.h"

#include "host/atomicfile.h"
#include "config/configfile.h"
#include "flows/internal/boundedread.h"
#include "flows/internal/flowslog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QUuid>

#include <algorithm>

namespace zr::flows {

namespace {

constexpr std::size_t kMaxNoteBytes = 64 * 1024;

QString lockPathOf(const QString& path)
{
    return path + QStringLiteral(".lock");
}

QString notePathOf(const QString& path)
{
    return path + QStringLiteral(".document");
}

QString lockErrorText(QLockFile::LockError error)
{
    switch (error) {
    case QLockFile::NoError:
        break;
    case QLockFile::LockFailedError:
        return QStringLiteral("held by another running copy");
    case QLockFile::PermissionError:
        return QStringLiteral("permission denied");
    case QLockFile::UnknownError:
        return QStringLiteral("cannot write the lock file");
    }
    return {};
}

void removeIfThere(const QString& path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        qCWarning(lcFlows).noquote() << "cannot remove" << path;
}

} // namespace

AutosaveFile::AutosaveFile(QString path) : m_path(std::move(path)) {}
AutosaveFile::AutosaveFile(AutosaveFile&&) noexcept = default;
AutosaveFile& AutosaveFile::operator=(AutosaveFile&&) noexcept = default;
AutosaveFile::~AutosaveFile() = default;

AutosaveFile AutosaveFile::newIn(const QString& folder)
{
    // Random, not the process id: two controllers of one process, or a new copy that got the
    // id of a killed one, must not share a name.
    const QString id = QUuid::createUuid().toString(QUuid::Id128).left(12);
    return AutosaveFile(QDir(folder).filePath(QStringLiteral("autosave-%1.zr540").arg(id)));
}

std::vector<AutosaveFile> AutosaveFile::leftIn(const QString& folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("autosave-*.zr540"), QString::fromLatin1(kLegacyAutosaveFileName)},
                                            QDir::Files);
    std::vector<AutosaveFile> left;
    for (const QString& name : names) {
        AutosaveFile file(dir.filePath(name));
        // A living copy holds its own; another start may have taken one a moment ago.
        if (file.lock())
            left.push_back(std::move(file));
    }
    std::ranges::sort(left, [](const AutosaveFile& a, const AutosaveFile& b) { return a.written() > b.written(); });
    return left;
}

bool AutosaveFile::lock()
{
    if (m_lock && m_lock->isLocked())
        return true;
    m_lock = std::make_unique<QLockFile>(lockPathOf(m_path));
    // Only a holder that is gone makes a lock stale, never its age: a copy keeps its lock
    // for as long as it runs.
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0);
}

bool AutosaveFile::exists() const
{
    return QFileInfo(m_path).isFile();
}

bool AutosaveFile::isLegacy() const
{
    return QFileInfo(m_path).fileName() == QLatin1String(kLegacyAutosaveFileName);
}

QDateTime AutosaveFile::written() const
{
    return QFileInfo(m_path).lastModified();
}

QString AutosaveFile::document() const
{
    // A path, far below the limit; a longer note is no path this tool wrote.
    const Result<QByteArray> note = readFileUpTo(notePathOf(m_path), kMaxNoteBytes);
    if (!note || static_cast<std::size_t>(note->size()) > kMaxNoteBytes)
        return {};
    return QString::fromUtf8(*note);
}

Result<void> AutosaveFile::write(const QByteArray& config, const QString& document)
{
    if (!lock()) {
        const QString reason = lockErrorText(m_lock->error());
        return Error(QStringLiteral("%1: cannot lock: %2").arg(lockPathOf(m_path), reason).toStdString());
    }
    if (m_notedDocument != document) {
        if (auto noted = host::writeFileAtomically(notePathOf(m_path), document.toUtf8()); !noted)
            return noted;
        m_notedDocument = document;
    }
    return host::writeFileAtomically(m_path, config);
}

Result<QByteArray> AutosaveFile::read() const
{
    // Past the limit the configuration reader refuses it by its size.
    return readFileUpTo(m_path, config::kMaxConfigFileBytes);
}

void AutosaveFile::remove()
{
    // The lock goes last: until then no other copy takes the file for a left one.
    removeIfThere(m_path);
    removeIfThere(notePathOf(m_path));
    m_notedDocument.reset();
    m_lock.reset();
}

void AutosaveFile::release()
{
    m_lock.reset();
}

} // namespace zr::flows
