#pragma once
// The command channel: the views call host commands and platform services by name, with
// one JSON object of camelCase arguments, and get exactly one answer later: a JSON result
// (null when there is none) or an error text.
#include "base/result.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class QThreadPool;

namespace zr::host {

using CommandResult = zr::Result<QJsonValue>;
using Answer = std::function<void(CommandResult)>;

enum class ArgType { String, Bool, Number, Object, Array, Any };

struct ArgSpec {
    QString name;
    ArgType type;
    bool required = true;
};

class CommandChannel final : public QObject {
    Q_OBJECT
public:
    explicit CommandChannel(QObject* parent = nullptr);
    ~CommandChannel() override;

    // A command whose body does file work: it runs on the worker pool.
    void registerWorkerCommand(const QString& name, QList<ArgSpec> args,
                               std::function<CommandResult(const QJsonObject&)> body);
    // A command that runs on the GUI thread and answers when it is done, possibly later
    // (dialogs, network requests).
    void registerCommand(const QString& name, QList<ArgSpec> args,
                         std::function<void(const QJsonObject&, Answer)> body);

    // Service modules: operations of a granted module that are not registered, and every
    // operation of a refused module, are refused with an error naming them.
    void grantModule(const QString& module);
    void refuseModule(const QString& module);

    // Sends a request. `onAnswer` runs exactly once, on the GUI thread, unless `context`
    // is gone by then.
    void invoke(const QString& name, const QJsonObject& args, QObject* context,
                std::function<void(const CommandResult&)> onAnswer);

private:
    struct Command {
        QList<ArgSpec> args;
        std::function<void(const QJsonObject&, Answer)> body;
    };
    std::optional<QString> refusal(const QString& name) const;
    QThreadPool& workerPool();

    QHash<QString, Command> m_commands;
    QSet<QString> m_grantedModules;
    QSet<QString> m_refusedModules;
    std::unique_ptr<QThreadPool> m_pool; // made on first need
};

// The error for a missing or mistyped argument, or nothing when the arguments fit.
std::optional<QString> checkArguments(const QString& command, const QList<ArgSpec>& specs,
                                      const QJsonObject& args);

} // namespace zr::host
