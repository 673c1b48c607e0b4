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
}

std::optional<QString> KeyValueStore::get(const QString& key) const
{
    const QJsonValue value = readAll(m_file).value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

bool KeyValueStore::set(const QString& key, const QString& value)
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
                                if (store.set(args.value(QStringLiteral("key")).toString(),
                                              args.value(QStringLiteral("value")).toString()))
                                    answer(QJsonValue(QJsonValue::Null));
                                else
                                    answer(Error("the value could not be stored"));
                            });
}

} // namespace zr::host
