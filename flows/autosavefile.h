#pragma once
// An autosave in the autosave folder (host::autosaveFolder()). Every running copy of the
// tool writes its own, "autosave-<id>.zr540", and holds a lock beside it ("<file>.lock") from before its first
// write until it closes: so a file whose lock is free was left by a copy that ended without
// closing, and the copy that takes that lock is the only one that offers it. The document the
// configuration belongs to is noted beside it ("<file>.document"). Earlier versions kept one
// "autosave.zr540" for all copies; such a file is offered like a left one.
#include "base/result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QLockFile;

namespace zr::flows {

inline constexpr char kLegacyAutosaveFileName[] = "autosave.zr540";

class AutosaveFile final {
public:
    // A fresh name for this copy in `folder`; nothing is written or locked yet.
    static AutosaveFile newIn(const QString& folder);
    // The autosaves in `folder` that no living copy holds, newest first, each now held by the
    // caller until it is removed or released.
    static std::vector<AutosaveFile> leftIn(const QString& folder);

    AutosaveFile(AutosaveFile&&) noexcept;
    AutosaveFile& operator=(AutosaveFile&&) noexcept;
    ~AutosaveFile(); // releases the lock and leaves the file

    QString path() const { return m_path; }
    bool exists() const;
    bool isLegacy() const;
    QDateTime written() const;
    // The document's path noted with the configuration; empty for one never saved.
    QString document() const;

    // Takes the lock first, notes `document` when it changed, then writes the configuration
    // whole or not at all.
    Result<void> write(const QByteArray& config, const QString& document);
    Result<QByteArray> read() const;
    // The file, its note and its lock go.
    void remove();
    // Lets the file go with its lock: another start offers it again.
    void release();

private:
    explicit AutosaveFile(QString path);
    bool lock();

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    std::optional<QString> m_notedDocument; // as last written by this copy
};

} // namespace zr::flows
