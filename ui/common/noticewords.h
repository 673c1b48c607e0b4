#pragma once
// The words of what the flows tell: each notice's message, its kind, and the tag of the line
// it leaves in the developer log. Every message of the exports and of the stored header is
// written here, and nowhere in the flows.
#include "ui/common/messages.h"
#include "flows/notice.h"

#include <QCoreApplication>
#include <QString>
#include <optional>

class QWidget;

namespace zr::ui {

struct NoticeWords {
    std::optional<MessageKind> kind; // none: the notice is only logged
    QString text;
    QString logTag; // empty: the notice is not logged
    QString logValue;
};

class Notices final {
    Q_DECLARE_TR_FUNCTIONS(Notices)
public:
    static NoticeWords wordsOf(const flows::Notice& notice);
    // What follows the reason when the generation service at `baseUrl` gave no answer at all.
    static QString serviceUnreachableNote(const QString& baseUrl);
};

// Writes the notice's log line and returns its words.
NoticeWords logNotice(const flows::Notice& notice);
// Logs the notice and shows its message over the window that holds `parent`.
void tellNotice(QWidget* parent, const flows::Notice& notice);

} // namespace zr::ui
