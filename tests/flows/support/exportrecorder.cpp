/*
 * Collects flow events and log lines in one list by hooking Qt's process-wide message handler.
 * `start()` installs the hook and the destructor puts the former handler back, so one recorder may
 * live at a time. The two filters pick entries out of the list by their prefix.
 */
#include "tests/flows/support/exportrecorder.h"

#include <QtGlobal>

namespace zr::test {

namespace {

ExportRecorder* g_recorder = nullptr;
QtMessageHandler g_previous = nullptr;

void record(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const bool flowLine = context.category && (qstrcmp(context.category, "zr540.flows") == 0
                                               || qstrcmp(context.category, "zr540.ui") == 0);
    if (g_recorder && flowLine)
        g_recorder->events << QStringLiteral("log: ") + text;
    // Every line is passed on, recorded or not, so normal log output continues.
    if (g_previous)
        g_previous(type, context, text);
}

} // namespace

void ExportRecorder::start()
{
    g_recorder = this;
    g_previous = qInstallMessageHandler(record);
}

ExportRecorder::~ExportRecorder()
{
    qInstallMessageHandler(g_previous);
    g_recorder = nullptr;
}

QStringList ExportRecorder::messages() const
{
    QStringList shown;
    for (const QString& event : events)
        if (event.startsWith(QLatin1String("error: ")) || event.startsWith(QLatin1String("success: ")))
            shown << event;
    return shown;
}

QStringList ExportRecorder::logLines() const
{
    QStringList lines;
    for (const QString& event : events)
        if (event.startsWith(QLatin1String("log: ")))
            lines << event.mid(5);
    return lines;
}

} // namespace zr::test
