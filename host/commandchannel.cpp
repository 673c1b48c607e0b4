/*
 * Looks up commands by name, checks their JSON arguments and brings each answer back to the caller
 * through the event loop. invoke() wraps the caller's callback in an Answer that works from any
 * thread and lets only the first result through. Worker commands are ordinary commands whose body
 * hands the work to a lazily made thread pool, so both kinds share one lookup, one argument check
 * and one way back.
 */
#include "host/commandchannel.h"

#include "host/internal/hostlog.h"

#include <QMetaObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>

namespace zr::host {

namespace {

bool hasType(const QJsonValue& value, ArgType type)
{
    switch (type) {
    case ArgType::String: return value.isString();
    case ArgType::Bool: return value.isBool();
    case ArgType::Number: return value.isDouble();
    case ArgType::Object: return value.isObject();
    case ArgType::Array: return value.isArray();
    // Null counts as a value here; only an absent argument is undefined.
    case ArgType::Any: return !value.isUndefined();
    }
    return false;
}

QString typeName(ArgType type)
{
    switch (type) {
    case ArgType::String: return QStringLiteral("a string");
    case ArgType::Bool: return QStringLiteral("a boolean");
    case ArgType::Number: return QStringLiteral("a number");
    case ArgType::Object: return QStringLiteral("an object");
    case ArgType::Array: return QStringLiteral("an array");
    case ArgType::Any: return QStringLiteral("a value");
    }
    return {};
}

// The answer to a body that threw something other than a std::exception.
std::string unknownFailure(const QString& command)
{
    return QStringLiteral("command %1 failed").arg(command).toStdString();
}

} // namespace

std::optional<QString> checkArguments(const QString& command, const QList<ArgSpec>& specs,
                                      const QJsonObject& args)
{
    for (const ArgSpec& argument : specs) {
        const QJsonValue value = args.value(argument.name);
        // A null counts as absent unless the type is Any, so an optional string sent as null is
        // skipped instead of failing the type check.
        if (value.isUndefined() || (value.isNull() && argument.type != ArgType::Any)) {
            if (!argument.required)
                continue;
            return QStringLiteral("command %1 missing required argument %2").arg(command, argument.name);
        }
        if (!hasType(value, argument.type))
            return QStringLiteral("invalid argument %2 for command %1: expected %3")
                .arg(command, argument.name, typeName(argument.type));
    }
    return std::nullopt;
}

CommandChannel::CommandChannel(QObject* parent) : QObject(parent) {}

CommandChannel::~CommandChannel()
{
    // Closing the window ends the program at once; a running extraction is not waited for.
    if (m_pool && m_pool->activeThreadCount() > 0) {
        // Drops the tasks still queued, then deliberately leaks the pool: QThreadPool's destructor
        // would wait for the running ones.
        m_pool->clear();
        (void)m_pool.release();
    }
}

void CommandChannel::registerWorkerCommand(const QString& name, QList<ArgSpec> args,
                                           std::function<CommandResult(const QJsonObject&)> body)
{
    // The name, body and arguments are copied into the task, which may outlive this call.
    registerCommand(name, std::move(args), [this, name, body = std::move(body)](const QJsonObject& a, Answer answer) {
        (void)QtConcurrent::run(&workerPool(), [name, body, a, answer = std::move(answer)] {
            // Preset to the failure text, which stands when the catch-all below swallows an
            // exception.
            CommandResult result = Error(unknownFailure(name));
            try {
                result = body(a);
            } catch (const std::exception& e) {
                result = Error(e.what());
            } catch (...) {
                // Anything else thrown would end in the pool and never be answered.
            }
            // Runs on the pool's thread; the Answer made by invoke() posts the result back.
            answer(std::move(result));
        });
    });
}

void CommandChannel::registerCommand(const QString& name, QList<ArgSpec> args,
                                     std::function<void(const QJsonObject&, Answer)> body)
{
    // Registering a name again replaces the earlier command.
    m_commands.insert(name, Command {std::move(args), std::move(body)});
}

void CommandChannel::grantModule(const QString& module)
{
    m_grantedModules.insert(module);
}

void CommandChannel::refuseModule(const QString& module)
{
    m_refusedModules.insert(module);
}

// Picks the error for an unregistered name. For "fs.chmod" the dot is at 2 and the module is "fs":
// refused modules are tested first, then granted ones, and anything else is not found. Every path
// returns a text, and invoke() relies on that when it dereferences the result.
std::optional<QString> CommandChannel::refusal(const QString& name) const
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot > 0) {
        const QString module = name.left(dot);
        if (m_refusedModules.contains(module))
            return QStringLiteral("module %1 is not allowed").arg(module);
        if (m_grantedModules.contains(module))
            return QStringLiteral("operation %1 is not allowed").arg(name);
    }
    return QStringLiteral("command %1 not found").arg(name);
}

void CommandChannel::invoke(const QString& name, const QJsonObject& args, QObject* context,
                            std::function<void(const CommandResult&)> onAnswer)
{
    // Whatever the body does, the caller hears exactly once and always later, on the GUI thread.
    auto answered = std::make_shared<std::atomic_bool>(false);
    // Tracks the caller's object, so a view destroyed while the command runs is not called back.
    QPointer<QObject> guard(context);
    Answer answer = [answered, guard, onAnswer = std::move(onAnswer), self = QPointer(this)](CommandResult result) {
        // The exchange is atomic, so if two threads answer, just one gets through.
        if (answered->exchange(true) || !self)
            return;
        // Queued even when already on the GUI thread, so the callback never runs inside invoke()
        // itself.
        QMetaObject::invokeMethod(
            self.data(),
            [guard, onAnswer, result = std::move(result)] {
                // Tested on delivery, because the context can vanish while the result waits in the
                // queue.
                if (guard)
                    onAnswer(result);
            },
            Qt::QueuedConnection);
    };

    const auto it = m_commands.constFind(name);
    if (it == m_commands.constEnd()) {
        answer(Error(refusal(name)->toStdString()));
        return;
    }
    if (const auto problem = checkArguments(name, it->args, args)) {
        answer(Error(problem->toStdString()));
        return;
    }
    try {
        // The body gets a copy of the Answer, leaving this one for the handlers below. If the body
        // answered before it threw, the flag drops the second answer.
        it->body(args, answer);
    } catch (const std::exception& e) {
        qCDebug(lcHost).noquote() << name << e.what();
        answer(Error(e.what()));
    } catch (...) {
        qCDebug(lcHost).noquote() << name << "threw";
        answer(Error(unknownFailure(name)));
    }
}

QThreadPool& CommandChannel::workerPool()
{
    // Needs no lock of its own: the worker wrapper calls this on invoke()'s thread, before the
    // work moves to the pool.
    if (!m_pool)
        m_pool = std::make_unique<QThreadPool>();
    return *m_pool;
}

} // namespace zr::host
