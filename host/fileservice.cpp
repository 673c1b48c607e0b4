#include "hostservices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

namespace zr::host {

namespace {

const QString kPath = QStringLiteral("path");
const QString kFrom = QStringLiteral("from");
const QString kTo = QStringLiteral("to");

CommandResult failure(const QString& what, const QString& path, const QString& reason)
{
    return Error(QStringLiteral("%1 %2: %3").arg(what, path, reason).toStdString());
}

// Runs `body` when every path argument lies in the scope, with each path replaced by the
// resolved path that was checked; otherwise names the first that does not.
template <typename Body>
std::function<CommandResult(const QJsonObject&)> scoped(FileScope& scope, QStringList pathArgs, Body body)
{
    return [&scope, pathArgs, body](QJsonObject args) -> CommandResult {
        for (const QString& name : pathArgs) {
            const QString path = args.value(name).toString();
            const auto resolved = scope.resolve(path);
            if (!resolved)
                return Error(pathNotAllowed(path).toStdString());
            args.insert(name, *resolved);
        }
        return body(args);
    };
}

CommandResult readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("cannot read"), path, file.errorString());
    return QJsonValue(QString::fromLatin1(file.readAll().toBase64()));
}

} // namespace

void registerFileService(CommandChannel& channel, FileScope& scope)
{
    channel.grantModule(QStringLiteral("fs"));
    const ArgSpec path {kPath, ArgType::String};

    channel.registerWorkerCommand(QStringLiteral("fs.readFile"), {path}, scoped(scope, {kPath}, [](const QJsonObject& a) {
        return readBytes(a.value(kPath).toString());
    }));

    channel.registerWorkerCommand(QStringLiteral("fs.readTextFile"), {path}, scoped(scope, {kPath}, [](const QJsonObject& a) -> CommandResult {
        QFile file(a.value(kPath).toString());
        if (!file.open(QIODevice::ReadOnly))
            return failure(QStringLiteral("cannot read"), file.fileName(), file.errorString());
        return QJsonValue(QString::fromUtf8(file.readAll()));
    }));

    // `contents` is base64, so that any bytes cross the channel unchanged.
    channel.registerWorkerCommand(
        QStringLiteral("fs.writeFile"), {path, {QStringLiteral("contents"), ArgType::String}},
        scoped(scope, {kPath}, [](const QJsonObject& a) -> CommandResult {
            const QString target = a.value(kPath).toString();
            const QString contents = a.value(QStringLiteral("contents")).toString();
            const auto decoded = QByteArray::fromBase64Encoding(contents.toUtf8(), QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return failure(QStringLiteral("cannot write"), target, QStringLiteral("contents are not base64"));
            const QByteArray& bytes = *decoded;
            QFile file(target);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return failure(QStringLiteral("cannot write"), target, file.errorString());
            if (file.write(bytes) != bytes.size() || !file.flush())
                return failure(QStringLiteral("cannot write"), target, file.errorString());
            return QJsonValue(QJsonValue::Null);
        }));

    channel.registerWorkerCommand(QStringLiteral("fs.readDir"), {path}, scoped(scope, {kPath}, [](const QJsonObject& a) -> CommandResult {
        const QDir dir(a.value(kPath).toString());
        if (!dir.exists())
            return failure(QStringLiteral("cannot list"), dir.path(), QStringLiteral("no such folder"));
        QJsonArray entries;
        for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
            entries.append(QJsonObject {{QStringLiteral("name"), info.fileName()}, {QStringLiteral("isDirectory"), info.isDir()}});
        return QJsonValue(entries);
    }));

    channel.registerWorkerCommand(
        QStringLiteral("fs.copyFile"), {{kFrom, ArgType::String}, {kTo, ArgType::String}},
        scoped(scope, {kFrom, kTo}, [](const QJsonObject& a) -> CommandResult {
            const QString from = a.value(kFrom).toString();
            const QString to = a.value(kTo).toString();
            // A copy that cannot happen leaves the target as it was.
            const QFileInfo source(from);
            if (!source.isFile())
                return failure(QStringLiteral("cannot copy"), from, QStringLiteral("no such file"));
            if (source == QFileInfo(to))
                return QJsonValue(QJsonValue::Null);
            if (QFileInfo::exists(to))
                QFile::remove(to);
            if (!QFile::copy(from, to))
                return failure(QStringLiteral("cannot copy"), from, QStringLiteral("copy failed"));
            return QJsonValue(QJsonValue::Null);
        }));

    channel.registerWorkerCommand(
        QStringLiteral("fs.mkdir"), {path, {QStringLiteral("recursive"), ArgType::Bool, false}},
        scoped(scope, {kPath}, [](const QJsonObject& a) -> CommandResult {
            const QString target = a.value(kPath).toString();
            const bool made = a.value(QStringLiteral("recursive")).toBool() ? QDir().mkpath(target) : QDir().mkdir(target);
            if (!made)
                return failure(QStringLiteral("cannot create folder"), target, QStringLiteral("failed"));
            return QJsonValue(QJsonValue::Null);
        }));

    channel.registerWorkerCommand(
        QStringLiteral("fs.removeDir"), {path, {QStringLiteral("recursive"), ArgType::Bool, false}},
        scoped(scope, {kPath}, [](const QJsonObject& a) -> CommandResult {
            QDir dir(a.value(kPath).toString());
            const bool removed = a.value(QStringLiteral("recursive")).toBool() ? dir.removeRecursively() : dir.rmdir(dir.path());
            if (!removed)
                return failure(QStringLiteral("cannot remove folder"), dir.path(), QStringLiteral("failed"));
            return QJsonValue(QJsonValue::Null);
        }));

    channel.registerWorkerCommand(QStringLiteral("fs.remove"), {path}, scoped(scope, {kPath}, [](const QJsonObject& a) -> CommandResult {
        QFile file(a.value(kPath).toString());
        if (!file.remove())
            return failure(QStringLiteral("cannot remove"), file.fileName(), file.errorString());
        return QJsonValue(QJsonValue::Null);
    }));

    channel.registerWorkerCommand(
        QStringLiteral("fs.rename"), {{kFrom, ArgType::String}, {kTo, ArgType::String}},
        scoped(scope, {kFrom, kTo}, [](const QJsonObject& a) -> CommandResult {
            QFile file(a.value(kFrom).toString());
            if (!file.rename(a.value(kTo).toString()))
                return failure(QStringLiteral("cannot rename"), file.fileName(), file.errorString());
            return QJsonValue(QJsonValue::Null);
        }));

    channel.registerWorkerCommand(QStringLiteral("fs.exists"), {path}, scoped(scope, {kPath}, [](const QJsonObject& a) -> CommandResult {
        return QJsonValue(QFileInfo::exists(a.value(kPath).toString()));
    }));
}

} // namespace zr::host
