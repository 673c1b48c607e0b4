#pragma once
// Records what an export flow shows and logs, in the order it happens: "busy on",
// "busy off", "error: <text>", "success: <text>", "preview", and the flow's log lines as
// "log: <tag> <value>".
#include "noticekind.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace zr::test {

class ExportRecorder final {
public:
    template <typename Flow>
    explicit ExportRecorder(Flow& flow)
    {
        start();
        QObject::connect(&flow, &Flow::busyChanged, [this](bool busy) {
            events << (busy ? QStringLiteral("busy on") : QStringLiteral("busy off"));
        });
        QObject::connect(&flow, &Flow::message, [this](service::NoticeKind kind, const QString& text) {
            events << (kind == service::NoticeKind::Error ? QStringLiteral("error: ") : QStringLiteral("success: ")) + text;
        });
    }
    ~ExportRecorder();
    ExportRecorder(const ExportRecorder&) = delete;
    ExportRecorder& operator=(const ExportRecorder&) = delete;

    QStringList events;
    // Only the messages.
    QStringList messages() const;
    // Only the log lines.
    QStringList logLines() const;

private:
    void start();
};

} // namespace zr::test
