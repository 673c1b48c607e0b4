#include "host/keyvaluestore.h"

#include "host/atomicfile.h"
#include "host/internal/hostlog.h"
#include "host/internal/nativepath.h"
#include "host/hostservices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <filesystem>
#include <system_error>

namespace zr::host {

namespace {

namespace fs = std::filesystem;

fs::path nativePath(const QString& path)
{
    return toNativePath(path).value_or(fs::path());
}

// Why the file's values cannot be taken, or nothing when they can.
std::optional<QString> damageOf(QFile& file, QJsonObject& values)
{
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot be read: %1").arg(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("cannot be read: %1").arg(file.errorString());
    QJsonParseError parse {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError)
        return QStringLiteral("is no JSON at byte %1: %2").arg(parse.offset).arg(parse.errorString());
    if (!document.isObject())
        return QStringLiteral("holds no JSON object");
    values = document.object();
    return std::nullopt;
}

// Renames the damaged file beside itself, to a name that says so and is not taken yet.
zr::Result<QString> keepAside(const QString& file)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int attempt = 1; attempt < 100; ++attempt) {
        QString aside = QStringLiteral("%1.damaged-%2").arg(file, stamp);
        if (attempt > 1)
            aside += QStringLiteral("-%1").arg(attempt);
        std::error_code error;
        if (fs::exists(nativePath(aside), error))
            continue;
        fs::rename(nativePath(file), nativePath(aside), error);
        if (error)
            return zr::Error(reasonOf(error).toStdString());
        return aside;
    }
    return zr::Error("every name for the damaged copy is taken");
}

} // namespace

KeyValueStore::KeyValueStore(const QString& profileFolder, QObject* parent)
    : QObject(parent)
    , m_file(profileFolder.isEmpty() ? QString() : QDir(profileFolder).filePath(QString::fromLatin1(kStoreFileName)))
{
    // One writer: the writes reach the file in the order they were made. Its thread is made
    // by the first write and kept from then on.
    m_writer.setMaxThreadCount(1);
    m_writer.setExpiryTimeout(-1);
    // The start's look at the file, so that a damaged one is told at the start rather than at
    // the first use of the store. It is made here: the first read (the interface language)
    // follows at once, and waiting for a new thread to make the look cost more than the look
    // itself (up to 18 ms under Wine, where a thread starts slowly).
    QString keptAs;
    zr::Result<QJsonObject> values;
    {
        const std::lock_guard lock(m_fileMutex);
        values = load(keptAs);
    }
    if (!values)
        qCWarning(lcHost).noquote() << "store" << QString::fromStdString(values.error());
    announceKeptAside(keptAs);
}

KeyValueStore::~KeyValueStore()
{
    m_writer.waitForDone();
}

std::optional<QString> KeyValueStore::get(const QString& key)
{
    waitForWrites();
    QString keptAs;
    zr::Result<QJsonObject> values;
    {
        const std::lock_guard lock(m_fileMutex);
        values = load(keptAs);
    }
    announceKeptAside(keptAs);
    if (!values) {
        qCWarning(lcHost).noquote() << "store" << QString::fromStdString(values.error());
        return std::nullopt;
    }
    const QJsonValue value = values->value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

zr::Result<void> KeyValueStore::set(const QString& key, const QString& value)
{
    waitForWrites();
    return write(key, value);
}

void KeyValueStore::setAside(const QString& key, const QString& value,
                             std::function<void(const zr::Result<void>& stored)> done)
{
    {
        const std::lock_guard lock(m_pendingMutex);
        ++m_pendingWrites;
    }
    m_writer.start([this, key, value, done = std::move(done)] {
        // A read waiting for this write finds its outcome handed on as well.
        done(write(key, value));
        writeDone();
    });
}

void KeyValueStore::writeDone()
{
    {
        const std::lock_guard lock(m_pendingMutex);
        --m_pendingWrites;
    }
    m_writesDone.notify_all();
}

void KeyValueStore::announceKeptAside(const QString& keptAs)
{
    if (keptAs.isEmpty())
        return;
    // From the store's own thread's event loop: the start's look at the file comes before
    // anyone could listen, and listeners hear it in their own thread either way.
    QMetaObject::invokeMethod(this, [this, keptAs] { emit keptAside(keptAs); }, Qt::QueuedConnection);
}

void KeyValueStore::waitForWrites() const
{
    std::unique_lock lock(m_pendingMutex);
    m_writesDone.wait(lock, [this] { return m_pendingWrites == 0; });
}

zr::Result<QJsonObject> KeyValueStore::load(QString& keptAs)
{
    QFile file(m_file);
    if (m_file.isEmpty() || !file.exists())
        return QJsonObject();
    QJsonObject values;
    const auto damage = damageOf(file, values);
    if (!damage)
        return values;
    file.close();
    // Written over, its keys (the recent files, the stored header) would be gone for good.
    const auto aside = keepAside(m_file);
    if (!aside)
        return zr::Error(QStringLiteral("%1 %2 and cannot be kept aside: %3")
                             .arg(m_file, *damage, QString::fromStdString(aside.error()))
                             .toStdString());
    qCWarning(lcHost).noquote() << "store" << m_file << *damage << "kept aside as" << *aside;
    keptAs = *aside;
    return QJsonObject();
}

zr::Result<void> KeyValueStore::write(const QString& key, const QString& value)
{
    if (m_file.isEmpty())
        return zr::Error("the store has no profile folder");
    QString keptAs;
    zr::Result<void> written;
    {
        const std::lock_guard lock(m_fileMutex);
        written = [&]() -> zr::Result<void> {
            auto values = load(keptAs);
            if (!values)
                return zr::Error(values.error());
            values->insert(key, value);
            const QString folder = QFileInfo(m_file).path();
            std::error_code error;
            fs::create_directories(nativePath(folder), error);
            if (error)
                return zr::Error(QStringLiteral("%1: cannot make the folder: %2").arg(folder, reasonOf(error)).toStdString());
            // Written whole and then renamed, so that a crash or a full disk never leaves half a store.
            return writeFileAtomically(m_file, QJsonDocument(*values).toJson(QJsonDocument::Compact));
        }();
    }
    announceKeptAside(keptAs);
    return written;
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
                                // the caller hears the outcome, with the system's reason.
                                store.setAside(args.value(QStringLiteral("key")).toString(),
                                               args.value(QStringLiteral("value")).toString(),
                                               [answer](const zr::Result<void>& stored) {
                                                   if (stored)
                                                       answer(QJsonValue(QJsonValue::Null));
                                                   else
                                                       answer(Error("the value could not be stored: " + stored.error()));
                                               });
                            });
}

} // namespace zr::host
