#include "host/hostservices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#ifdef Q_OS_WIN
#include <QSaveFile>
#else
#include "host/internal/handlefiles.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#endif

namespace zr::host {

namespace {

const QString kPath = QStringLiteral("path");
const QString kFrom = QStringLiteral("from");
const QString kTo = QStringLiteral("to");
const QString kRecursive = QStringLiteral("recursive");

CommandResult failure(const QString& what, const QString& path, const QString& reason)
{
    return Error(QStringLiteral("%1 %2: %3").arg(what, path, reason).toStdString());
}

// The path arguments of one file command, each as given and as checked against the scope.
class CheckedPaths final {
public:
    CheckedPaths(const FileScope& scope, QJsonObject given) : m_scope(scope), m_given(std::move(given)) {}

    const QJsonObject& args() const { return m_checked; }
    QString operator[](const QString& name) const { return m_checked.value(name).toString(); }

    // Nothing when every path lies in the scope (for `wholeTree` with everything below
    // it), otherwise the refusal naming the first path that does not.
    std::optional<CommandResult> check(const QStringList& names, bool wholeTree)
    {
        m_names = names;
        m_checked = m_given;
        for (const QString& name : names) {
            const QString path = m_given.value(name).toString();
            const auto resolved = wholeTree ? m_scope.resolveTree(path) : m_scope.resolve(path);
            if (!resolved)
                return Error(pathNotAllowed(path).toStdString());
            m_checked.insert(name, *resolved);
        }
        return std::nullopt;
    }

#ifndef Q_OS_WIN
    std::filesystem::path native(const QString& name) const
    {
        return std::filesystem::path(QFile::encodeName((*this)[name]).toStdString());
    }

    // The answer to a failed call through handles, with the system's reason. A path that
    // has gained a link since it was checked (ELOOP) has left the scope: it is refused as
    // any path outside the scope is, naming the path that is no longer in it.
    CommandResult failed(const QString& what, const QString& name, int error) const
    {
        if (error == ELOOP || error == EXDEV) {
            for (const QString& each : m_names) {
                const QString path = m_given.value(each).toString();
                if (!m_scope.resolve(path) || each == m_names.back())
                    return Error(pathNotAllowed(path).toStdString());
            }
        }
        return failure(what, (*this)[name], QString::fromStdString(std::generic_category().message(error)));
    }
#endif

private:
    const FileScope& m_scope;
    QJsonObject m_given;
    QJsonObject m_checked;
    QStringList m_names;
};

using FileCommand = std::function<CommandResult(const CheckedPaths&)>;

// What a command with the `recursive` flag set reaches: the folders it makes along the
// path, or the whole tree below the path it removes.
enum class Recursion { AlongThePath, WholeTree };

// Runs `body` when every path argument lies in the scope, with each path replaced by the
// resolved path that was checked; otherwise names the first that does not.
std::function<CommandResult(const QJsonObject&)> scoped(const FileScope& scope, QStringList pathArgs, FileCommand body,
                                                        Recursion recursion = Recursion::AlongThePath)
{
    return [&scope, pathArgs, body, recursion](const QJsonObject& args) -> CommandResult {
        CheckedPaths paths(scope, args);
        const bool wholeTree = recursion == Recursion::WholeTree && args.value(kRecursive).toBool();
        if (auto refused = paths.check(pathArgs, wholeTree))
            return *refused;
        return body(paths);
    };
}

std::optional<QByteArray> base64Contents(const QJsonObject& args)
{
    const QString contents = args.value(QStringLiteral("contents")).toString();
    const auto decoded = QByteArray::fromBase64Encoding(contents.toUtf8(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

#ifdef Q_OS_WIN
// Windows: the file commands act on the resolved path by name, after the scope's check of
// it; there is no handle-relative walk to close the gap between the two.

std::optional<QByteArray> readAll(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

CommandResult readFile(const CheckedPaths& p, const QString& what)
{
    QString error;
    const auto bytes = readAll(p[kPath], error);
    if (!bytes)
        return failure(what, p[kPath], error);
    return QJsonValue(QString::fromLatin1(bytes->toBase64()));
}

CommandResult readTextFile(const CheckedPaths& p)
{
    QString error;
    const auto bytes = readAll(p[kPath], error);
    if (!bytes)
        return failure(QStringLiteral("cannot read"), p[kPath], error);
    return QJsonValue(QString::fromUtf8(*bytes));
}

CommandResult writeFile(const CheckedPaths& p, const QByteArray& bytes)
{
    QSaveFile file(p[kPath]);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return failure(QStringLiteral("cannot write"), p[kPath], file.errorString());
    return QJsonValue(QJsonValue::Null);
}

CommandResult readDir(const CheckedPaths& p)
{
    const QDir dir(p[kPath]);
    if (!dir.exists())
        return failure(QStringLiteral("cannot list"), dir.path(), QStringLiteral("no such folder"));
    QJsonArray entries;
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        entries.append(QJsonObject {{QStringLiteral("name"), info.fileName()}, {QStringLiteral("isDirectory"), info.isDir()}});
    return QJsonValue(entries);
}

CommandResult copyFile(const CheckedPaths& p)
{
    const QString from = p[kFrom];
    const QString to = p[kTo];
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
}

CommandResult makeFolder(const CheckedPaths& p, bool recursive)
{
    const QString target = p[kPath];
    if (!(recursive ? QDir().mkpath(target) : QDir().mkdir(target)))
        return failure(QStringLiteral("cannot create folder"), target, QStringLiteral("failed"));
    return QJsonValue(QJsonValue::Null);
}

CommandResult removeFolder(const CheckedPaths& p, bool recursive)
{
    QDir dir(p[kPath]);
    if (!(recursive ? dir.removeRecursively() : dir.rmdir(dir.path())))
        return failure(QStringLiteral("cannot remove folder"), dir.path(), QStringLiteral("failed"));
    return QJsonValue(QJsonValue::Null);
}

CommandResult removeFile(const CheckedPaths& p)
{
    QFile file(p[kPath]);
    if (!file.remove())
        return failure(QStringLiteral("cannot remove"), file.fileName(), file.errorString());
    return QJsonValue(QJsonValue::Null);
}

CommandResult rename(const CheckedPaths& p)
{
    QFile file(p[kFrom]);
    if (!file.rename(p[kTo]))
        return failure(QStringLiteral("cannot rename"), file.fileName(), file.errorString());
    return QJsonValue(QJsonValue::Null);
}

CommandResult exists(const CheckedPaths& p)
{
    return QJsonValue(QFileInfo::exists(p[kPath]));
}

#else

CommandResult readFile(const CheckedPaths& p, const QString& what)
{
    const auto bytes = handles::readFile(p.native(kPath));
    if (!bytes)
        return p.failed(what, kPath, bytes.error());
    return QJsonValue(QString::fromLatin1(QByteArray::fromStdString(*bytes).toBase64()));
}

CommandResult readTextFile(const CheckedPaths& p)
{
    const auto bytes = handles::readFile(p.native(kPath));
    if (!bytes)
        return p.failed(QStringLiteral("cannot read"), kPath, bytes.error());
    return QJsonValue(QString::fromStdString(*bytes));
}

CommandResult writeFile(const CheckedPaths& p, const QByteArray& bytes)
{
    if (auto written = handles::writeFile(p.native(kPath), std::string_view(bytes.constData(), bytes.size())); !written)
        return p.failed(QStringLiteral("cannot write"), kPath, written.error());
    return QJsonValue(QJsonValue::Null);
}

CommandResult readDir(const CheckedPaths& p)
{
    auto listed = handles::listFolder(p.native(kPath));
    if (!listed && (listed.error() == ENOENT || listed.error() == ENOTDIR))
        return failure(QStringLiteral("cannot list"), p[kPath], QStringLiteral("no such folder"));
    if (!listed)
        return p.failed(QStringLiteral("cannot list"), kPath, listed.error());
    QList<std::pair<QString, bool>> named;
    for (const handles::FolderEntry& entry : *listed)
        named.append({QFile::decodeName(QByteArray::fromStdString(entry.name)), entry.isDirectory});
    std::ranges::sort(named, {}, &std::pair<QString, bool>::first);
    QJsonArray entries;
    for (const auto& [name, isDirectory] : named)
        entries.append(QJsonObject {{QStringLiteral("name"), name}, {QStringLiteral("isDirectory"), isDirectory}});
    return QJsonValue(entries);
}

CommandResult copyFile(const CheckedPaths& p)
{
    // A copy that cannot happen leaves the target as it was.
    const auto copied = handles::copyFile(p.native(kFrom), p.native(kTo));
    if (!copied && (copied.error() == ENOENT || copied.error() == EISDIR || copied.error() == EINVAL))
        return failure(QStringLiteral("cannot copy"), p[kFrom], QStringLiteral("no such file"));
    if (!copied)
        return p.failed(QStringLiteral("cannot copy"), kFrom, copied.error());
    return QJsonValue(QJsonValue::Null);
}

CommandResult makeFolder(const CheckedPaths& p, bool recursive)
{
    if (auto made = handles::makeFolder(p.native(kPath), recursive); !made)
        return p.failed(QStringLiteral("cannot create folder"), kPath, made.error());
    return QJsonValue(QJsonValue::Null);
}

CommandResult removeFolder(const CheckedPaths& p, bool recursive)
{
    if (auto removed = handles::removeFolder(p.native(kPath), recursive); !removed)
        return p.failed(QStringLiteral("cannot remove folder"), kPath, removed.error());
    return QJsonValue(QJsonValue::Null);
}

CommandResult removeFile(const CheckedPaths& p)
{
    if (auto removed = handles::removeFile(p.native(kPath)); !removed)
        return p.failed(QStringLiteral("cannot remove"), kPath, removed.error());
    return QJsonValue(QJsonValue::Null);
}

CommandResult rename(const CheckedPaths& p)
{
    if (auto renamed = handles::rename(p.native(kFrom), p.native(kTo)); !renamed)
        return p.failed(QStringLiteral("cannot rename"), kFrom, renamed.error());
    return QJsonValue(QJsonValue::Null);
}

CommandResult exists(const CheckedPaths& p)
{
    const auto found = handles::exists(p.native(kPath));
    if (!found)
        return p.failed(QStringLiteral("cannot test"), kPath, found.error());
    return QJsonValue(*found);
}

#endif

} // namespace

void registerFileService(CommandChannel& channel, FileScope& scope)
{
    channel.grantModule(QStringLiteral("fs"));
    const ArgSpec path {kPath, ArgType::String};
    const ArgSpec recursive {kRecursive, ArgType::Bool, false};
    const QList<ArgSpec> fromTo {{kFrom, ArgType::String}, {kTo, ArgType::String}};

    channel.registerWorkerCommand(QStringLiteral("fs.readFile"), {path}, scoped(scope, {kPath}, [](const CheckedPaths& p) {
        return readFile(p, QStringLiteral("cannot read"));
    }));
    channel.registerWorkerCommand(QStringLiteral("fs.readTextFile"), {path}, scoped(scope, {kPath}, readTextFile));

    // `contents` is base64, so that any bytes cross the channel unchanged. The file is
    // written whole or not at all: a failure leaves the old file as it was.
    channel.registerWorkerCommand(
        QStringLiteral("fs.writeFile"), {path, {QStringLiteral("contents"), ArgType::String}},
        scoped(scope, {kPath}, [](const CheckedPaths& p) -> CommandResult {
            const auto bytes = base64Contents(p.args());
            if (!bytes)
                return failure(QStringLiteral("cannot write"), p[kPath], QStringLiteral("contents are not base64"));
            return writeFile(p, *bytes);
        }));

    channel.registerWorkerCommand(QStringLiteral("fs.readDir"), {path}, scoped(scope, {kPath}, readDir));
    channel.registerWorkerCommand(QStringLiteral("fs.copyFile"), fromTo, scoped(scope, {kFrom, kTo}, copyFile));
    channel.registerWorkerCommand(QStringLiteral("fs.mkdir"), {path, recursive}, scoped(scope, {kPath}, [](const CheckedPaths& p) {
        return makeFolder(p, p.args().value(kRecursive).toBool());
    }));
    // Everything below a direct entry of a folder picked without recursive access was never
    // granted: a recursive removal needs the whole tree in the scope.
    channel.registerWorkerCommand(QStringLiteral("fs.removeDir"), {path, recursive}, scoped(scope, {kPath}, [](const CheckedPaths& p) {
        return removeFolder(p, p.args().value(kRecursive).toBool());
    }, Recursion::WholeTree));
    channel.registerWorkerCommand(QStringLiteral("fs.remove"), {path}, scoped(scope, {kPath}, removeFile));
    channel.registerWorkerCommand(QStringLiteral("fs.rename"), fromTo, scoped(scope, {kFrom, kTo}, rename));
    channel.registerWorkerCommand(QStringLiteral("fs.exists"), {path}, scoped(scope, {kPath}, exists));
}

} // namespace zr::host
