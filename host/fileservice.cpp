#include "host/hostservices.h"

#include "host/internal/handlefiles.h"
#include "host/internal/nativepath.h"

#include <QJsonArray>

#include <algorithm>
#include <system_error>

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

    // The checked path as the system takes it; a path the scope took is one it can hold.
    std::filesystem::path native(const QString& name) const
    {
        return toNativePath((*this)[name]).value_or(std::filesystem::path());
    }

    // The answer to a failed call through handles, with the system's reason. A path that
    // has gained a link since it was checked has left the scope: it is refused as any path
    // outside the scope is, naming the path that is no longer in it.
    CommandResult failed(const QString& what, const QString& name, const std::error_code& error) const
    {
        if (error == std::errc::too_many_symbolic_link_levels || error == std::errc::cross_device_link) {
            for (const QString& each : m_names) {
                const QString path = m_given.value(each).toString();
                if (!m_scope.resolve(path) || each == m_names.back())
                    return Error(pathNotAllowed(path).toStdString());
            }
        }
        return failure(what, (*this)[name], reasonOf(error));
    }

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
    if (!listed && (listed.error() == std::errc::no_such_file_or_directory || listed.error() == std::errc::not_a_directory))
        return failure(QStringLiteral("cannot list"), p[kPath], QStringLiteral("no such folder"));
    if (!listed)
        return p.failed(QStringLiteral("cannot list"), kPath, listed.error());
    QList<std::pair<QString, bool>> named;
    for (const handles::FolderEntry& entry : *listed)
        named.append({fromNativePath(entry.name), entry.isDirectory});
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
    if (!copied && (copied.error() == std::errc::no_such_file_or_directory || copied.error() == std::errc::is_a_directory))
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
