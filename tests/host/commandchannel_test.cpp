/*
 * Drives a CommandChannel from the caller's side and checks what comes back for a request: a
 * result or an exact error text. Simple requests go through the helper call, which hands back the
 * answer. Tests that care when, how often or in what order answers come use invoke with a callback
 * and process events themselves, because answers are delivered on the GUI thread after invoke has
 * returned.
 */
#include "host/commandchannel.h"
#include "tests/host/support/hosttestsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace zr::host;
using zr::host::testing::call;

namespace {

QList<ArgSpec> unzipArgs()
{
    return {{QStringLiteral("zipPath"), ArgType::String}, {QStringLiteral("distPath"), ArgType::String}};
}

} // namespace

TEST(CommandChannel, UnknownCommandAndRefusedServicesAreAnsweredWithErrorsNamingThem)
{
    CommandChannel channel;
    channel.grantModule(QStringLiteral("fs"));
    channel.refuseModule(QStringLiteral("process"));
    struct Row { const char* name; const char* error; };
    // None of the three is registered here, and the part before the dot decides the text: a plain
    // name is not found, a name under the granted fs is refused as an operation, and a name under
    // the refused process is refused for its whole module.
    for (const Row& row : {Row {"frobnicate", "command frobnicate not found"},
                           Row {"fs.watch", "operation fs.watch is not allowed"},
                           Row {"process.exit", "module process is not allowed"}}) {
        const auto answer = call(channel, QString::fromLatin1(row.name));
        ASSERT_FALSE(answer.has_value()) << row.name;
        EXPECT_EQ(answer.error(), row.error);
    }
}

TEST(CommandChannel, MissingOrMistypedArgumentIsRefusedBeforeTheBodyRuns)
{
    CommandChannel channel;
    // Atomic because the body runs on a worker thread while the test reads the count on its own.
    std::atomic_int bodyRuns = 0;
    channel.registerWorkerCommand(QStringLiteral("unzip"), unzipArgs(), [&](const QJsonObject&) -> CommandResult {
        ++bodyRuns;
        return QJsonValue(QJsonValue::Null);
    });

    const auto missing = call(channel, QStringLiteral("unzip"), {{QStringLiteral("zipPath"), QStringLiteral("a.zip")}});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "command unzip missing required argument distPath");

    // distPath is present this time, so the number 5 given where zipPath needs a string is the
    // only thing to refuse.
    const auto mistyped = call(channel, QStringLiteral("unzip"),
                               {{QStringLiteral("zipPath"), 5}, {QStringLiteral("distPath"), QString()}});
    ASSERT_FALSE(mistyped);
    EXPECT_EQ(mistyped.error(), "invalid argument zipPath for command unzip: expected a string");
    EXPECT_EQ(bodyRuns, 0);

    // A null QString becomes an empty JSON string, so distPath counts as given and of the right
    // type. The check looks at presence and type, not at whether the text is empty.
    const auto ok = call(channel, QStringLiteral("unzip"),
                         {{QStringLiteral("zipPath"), QStringLiteral("a.zip")}, {QStringLiteral("distPath"), QString()}});
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->isNull());
    EXPECT_EQ(bodyRuns, 1);
}

TEST(CommandChannel, EveryRequestIsAnsweredExactlyOnceLaterOnTheGuiThread)
{
    CommandChannel channel;
    // A body that tries to answer twice, and one that throws.
    channel.registerCommand(QStringLiteral("twice"), {}, [](const QJsonObject&, Answer answer) {
        answer(QJsonValue(1));
        answer(QJsonValue(2));
    });
    channel.registerWorkerCommand(QStringLiteral("throws"), {}, [](const QJsonObject&) -> CommandResult {
        throw std::runtime_error("disk on fire");
    });

    QObject context;
    std::vector<int> answers;
    bool answeredSynchronously = true;
    channel.invoke(QStringLiteral("twice"), {}, &context, [&](const CommandResult& r) {
        answers.push_back(r->toInt());
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    });
    // No event has been processed since invoke, so an answer found here could only have been given
    // inside it.
    answeredSynchronously = !answers.empty();
    EXPECT_FALSE(answeredSynchronously) << "the answer must come later, not inside invoke";
    // The second pass gives a wrongly queued second answer the chance to arrive before the
    // comparison.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, std::vector<int> {1});

    const auto thrown = call(channel, QStringLiteral("throws"));
    ASSERT_FALSE(thrown);
    EXPECT_EQ(thrown.error(), "disk on fire");
}

// A body that threw anything but a std::exception was never answered: on a worker the
// exception ended in the pool, on the GUI thread it left the channel.
TEST(CommandChannel, ABodyThrowingSomethingElseIsAnsweredOnce)
{
    CommandChannel channel;
    channel.registerWorkerCommand(QStringLiteral("throwsOnAWorker"), {}, [](const QJsonObject&) -> CommandResult {
        throw 42;
    });
    channel.registerCommand(QStringLiteral("throwsHere"), {}, [](const QJsonObject&, Answer) { throw "a text"; });

    for (const char* name : {"throwsOnAWorker", "throwsHere"}) {
        QObject context;
        std::vector<std::string> answers;
        const auto send = [&] {
            channel.invoke(QString::fromLatin1(name), {}, &context, [&](const CommandResult& r) {
                answers.push_back(r ? "a result" : r.error());
            });
        };
        EXPECT_NO_THROW(send()) << name;
        QDeadlineTimer deadline(5000);
        while (answers.empty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The loop above stops at the first answer; this further pass lets a duplicate show
        // itself.
        QCoreApplication::processEvents();
        // A thrown number or text has no what(), so the error is built from the command's name, as
        // in "command throwsHere failed". The std::runtime_error in the test before gave its own
        // text instead.
        EXPECT_EQ(answers, std::vector<std::string> {std::string("command ") + name + " failed"}) << name;
    }
}

TEST(CommandChannel, ConcurrentWorkerRequestsAnswerInAnyOrderAndAnswersToAGoneContextAreDropped)
{
    CommandChannel channel;
    channel.registerWorkerCommand(QStringLiteral("sleep"), {{QStringLiteral("ms"), ArgType::Number}},
                                  [](const QJsonObject& args) -> CommandResult {
                                      QThread::msleep(static_cast<unsigned long>(args.value(QStringLiteral("ms")).toInt()));
                                      return QJsonValue(args.value(QStringLiteral("ms")).toInt());
                                  });
    QObject context;
    std::vector<int> order;
    // The slow request is sent first. Run one after the other, the two would answer 300, 10; the
    // order 10, 300 shows that they sleep at the same time.
    channel.invoke(QStringLiteral("sleep"), {{QStringLiteral("ms"), 300}}, &context,
                   [&](const CommandResult& r) { order.push_back(r->toInt()); });
    channel.invoke(QStringLiteral("sleep"), {{QStringLiteral("ms"), 10}}, &context,
                   [&](const CommandResult& r) { order.push_back(r->toInt()); });
    bool goneAnswered = false;
    {
        // Destroyed at the end of this block, while its request is still under way. That answer is
        // due after about 20 ms, long before the 300 ms one that ends the wait below, so a wrongly
        // delivered one would be noticed.
        QObject gone;
        channel.invoke(QStringLiteral("sleep"), {{QStringLiteral("ms"), 20}}, &gone,
                       [&](const CommandResult&) { goneAnswered = true; });
    }
    QDeadlineTimer deadline(5000);
    while (order.size() < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(order, (std::vector<int> {10, 300}));
    EXPECT_FALSE(goneAnswered);
}
