#pragma once
// Records what an export flow shows and logs, in the order it happens: "busy on",
// "busy off", "error: <text>", "success: <text>", "preview", and the log lines of the flow
// and of the words of its notices as "log: <tag> <value>". Its notices are worded and logged
// as the page does.
#include "ui/common/noticewords.h"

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
        QObject::connect(&flow, &Flow::notice, [this](const flows::Notice& notice) {
            const ui::NoticeWords words = ui::logNotice(notice);
            if (words.kind)
                events << (*words.kind == ui::MessageKind::Error ? QStringLiteral("error: ") : QStringLiteral("success: "))
                        + words.text;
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
