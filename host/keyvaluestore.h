#pragma once
// The views' persistent key-value store, kept in the profile folder so that it survives
// a restart. Writes may run on the store's own thread, one after another; a read, and a
// write made directly, wait for them first, so each sees every value set before it.
//
// A file that cannot be read or is no JSON object (a damaged byte, a cut-off copy) is never
// written over: it is renamed to "<name>.damaged-<time>" with every key it held, the store
// starts afresh, and `keptAside` says where it went.
#include "base/result.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace zr::host {

inline constexpr char kStoreFileName[] = "localstorage.json";

class KeyValueStore final : public QObject {
    Q_OBJECT
public:
    explicit KeyValueStore(const QString& profileFolder, QObject* parent = nullptr);
    // Waits for the writes on the way.
    ~KeyValueStore() override;

    // Nothing when the key holds no text. A read may keep a damaged file aside.
    std::optional<QString> get(const QString& key);
    // The error names the file and the system's reason.
    zr::Result<void> set(const QString& key, const QString& value);
    // Stores on the store's thread and hands `done` the outcome there.
    void setAside(const QString& key, const QString& value, std::function<void(const zr::Result<void>& stored)> done);

    QString filePath() const { return m_file; }

signals:
    // The store's file was damaged and now lies at `damagedCopy`; the store holds nothing of
    // it. Sent once for each file kept aside, from the event loop of the store's thread:
    // a file found damaged at the start is told once the event loop runs.
    void keptAside(const QString& damagedCopy);

private:
    // The stored values, with m_fileMutex held. A damaged file is renamed first and its new
    // path left in `keptAs`; an error when it can be neither read nor moved away.
    zr::Result<QJsonObject> load(QString& keptAs);
    zr::Result<void> write(const QString& key, const QString& value);
    void writeDone();
    void announceKeptAside(const QString& keptAs);
    // Until every write set aside so far has reached the file. The writer thread stays:
    // QThreadPool::waitForDone would end it, and the next write would make it anew.
    void waitForWrites() const;

    QString m_file;
    // Reads and writes of the file, so that two never both find it damaged and move it.
    std::mutex m_fileMutex;
    mutable std::mutex m_pendingMutex;
    mutable std::condition_variable m_writesDone;
    int m_pendingWrites = 0;
    QThreadPool m_writer;
};

} // namespace zr::host
