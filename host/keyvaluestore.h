#pragma once
// The views' persistent key-value store, kept in the profile folder so that it survives
// a restart. Writes may run on the store's own thread, one after another; a read, and a
// write made directly, wait for them first, so each sees every value set before it.
#include <QString>
#include <QThreadPool>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace zr::host {

class KeyValueStore final {
public:
    explicit KeyValueStore(const QString& profileFolder);
    // Waits for the writes on the way.
    ~KeyValueStore();

    std::optional<QString> get(const QString& key) const;
    // False when the value could not be stored.
    bool set(const QString& key, const QString& value);
    // Stores on the store's thread and hands `done` the outcome there.
    void setAside(const QString& key, const QString& value, std::function<void(bool stored)> done);

private:
    bool write(const QString& key, const QString& value);
    // Until every write set aside so far has reached the file. The writer thread stays:
    // QThreadPool::waitForDone would end it, and the next write would make it anew.
    void waitForWrites() const;

    QString m_file;
    mutable std::mutex m_pendingMutex;
    mutable std::condition_variable m_writesDone;
    int m_pendingWrites = 0;
    mutable QThreadPool m_writer;
};

} // namespace zr::host
