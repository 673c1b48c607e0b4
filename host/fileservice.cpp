#include "host/hostservices.h"

#include "host/internal/handlefiles.h"
#include "host/internal/nativepath.h"

#include <system_error>

namespace zr::host {

namespace {

const QString kPath = QStringLiteral("path");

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

    // Nothing when every path lies in the scope, otherwise the refusal naming the first
    // path that does not.
    std::optional<CommandResult> check(const QStringList& names)
    {
        m_names = names;
        m_checked = m_given;
        for (const QString& name : names) {
            const QString path = m_given.value(name).toString();
            const auto resolved = m_scope.resolve(path);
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

// Runs `body` when every path argument lies in the scope, with each path replaced by the
// resolved path that was checked; otherwise names the first that does not.
std::function<CommandResult(const QJsonObject&)> scoped(const FileScope& scope, QStringList pathArgs, FileCommand body)
{
    return [&scope, pathArgs, body](const QJsonObject& args) -> CommandResult {
        CheckedPaths paths(scope, args);
        if (auto refused = paths.check(pathArgs))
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

CommandResult writeFile(const CheckedPaths& p, const QByteArray& bytes)
{
    if (auto written = handles::writeFile(p.native(kPath), std::string_view(bytes.constData(), bytes.size())); !written)
        return p.failed(QStringLiteral("cannot write"), kPath, written.error());
    return QJsonValue(QJsonValue::Null);
}

CommandResult removeFile(const CheckedPaths& p)
{
    if (auto removed = handles::removeFile(p.native(kPath)); !removed)
        return p.failed(QStringLiteral("cannot remove"), kPath, removed.error());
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

    channel.registerWorkerCommand(QStringLiteral("fs.remove"), {path}, scoped(scope, {kPath}, removeFile));
    channel.registerWorkerCommand(QStringLiteral("fs.exists"), {path}, scoped(scope, {kPath}, exists));
}

} // namespace zr::host
