/*
 * Turns a command channel's callback into a plain return value by running Qt's event loop on the
 * calling thread until a local optional is filled.
 */
#include "tests/host/support/hosttestsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>

namespace zr::host::testing {

CommandResult call(CommandChannel& channel, const QString& name, const QJsonObject& args)
{
    std::optional<CommandResult> answer;
    QObject context;
    channel.invoke(name, args, &context, [&answer](const CommandResult& r) { answer = r; });
    QDeadlineTimer deadline(10000);
    // Tests only whether the optional is set, so a failed result also ends the wait, and an answer
    // given during invoke() skips the loop.
    while (!answer && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!answer)
        return Error("no answer within 10 s");
    return *answer;
}

} // namespace zr::host::testing
