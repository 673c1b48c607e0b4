#include "keyvaluestore.h"

#include "atomicfile.h"
#include "hostservices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace zr::host {

namespace {

QJsonObject readAll(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

} // namespace

KeyValueStore::KeyValueStore(const QString& profileFolder)
    : m_file(profileFolder.isEmpty() ? QString() : QDir(profileFolder).filePath(QStringLiteral("localstorage.json")))
{
    // One writer: the writes reach the file in the order they were made. It is started now
    // and kept, so that a write does not wait for a thread to be made.
    m_writer.setMaxThreadCount(1);
    m_writer.setExpiryTimeout(-1);
    m_writer.start([] {});
}

KeyValueStore::~KeyValueStore()
{
    m_writer.waitForDone();
}

std::optional<QString> KeyValueStore::get(const QString& key) const
{
    waitForWrites();
    const QJsonValue value = readAll(m_file).value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

bool KeyValueStore::set(const QString& key, const QString& value)
{
    waitForWrites();
    return write(key, value);
}

void KeyValueStore::setAside(const QString& key, const QString& value, std::function<void(bool stored)> done)
{
    {
        const std::lock_guard lock(m_pendingMutex);
        ++m_pendingWrites;
    }
    m_writer.start([this, key, value, done = std::move(done)] {
        // A read waiting for this write finds its outcome handed on as well.
        done(write(key, value));
        {
            const std::lock_guard lock(m_pendingMutex);
            --m_pendingWrites;
        }
        m_writesDone.notify_all();
    });
}

void KeyValueStore::waitForWrites() const
{
    std::unique_lock lock(m_pendingMutex);
    m_writesDone.wait(lock, [this] { return m_pendingWrites == 0; });
}

bool KeyValueStore::write(const QString& key, const QString& value)
{
    if (m_file.isEmpty())
        return false;
    QJsonObject all = readAll(m_file);
    all.insert(key, value);
    QDir().mkpath(QFileInfo(m_file).path());
    // Written whole and then renamed, so that a crash or a full disk never leaves half a store.
    return writeFileAtomically(m_file, QJsonDocument(all).toJson(QJsonDocument::Compact)).has_value();
}

void registerStorageService(CommandChannel& channel, KeyValueStore& store)
{
    channel.grantModule(QStringLiteral("storage"));
    channel.registerCommand(QStringLiteral("storage.getItem"), {{QStringLiteral("key"), ArgType::String}},
                            [&store](const QJsonObject& args, Answer answer) {
                                const auto value = store.get(args.value(QStringLiteral("key")).toString());
                                answer(value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null));
                            });
    channel.registerCommand(QStringLiteral("storage.setItem"),
                            {{QStringLiteral("key"), ArgType::String}, {QStringLiteral("value"), ArgType::String}},
                            [&store](const QJsonObject& args, Answer answer) {
                                // The write and its flush to the disk keep the GUI thread free;
                                // the caller hears the outcome as before.
                                store.setAside(args.value(QStringLiteral("key")).toString(),
                                               args.value(QStringLiteral("value")).toString(),
                                               [answer](bool stored) {
                                                   if (stored)
                                                       answer(QJsonValue(QJsonValue::Null));
                                                   else
                                                       answer(Error("the value could not be stored"));
                                               });
                            });
}

} // namespace zr::host
