#include "ui/common/messages.h"

#include "host/keyvaluestore.h"
#include "ui/common/messagenotice.h"

#include <QAccessible>
#include <QWidget>
#include <algorithm>

namespace zr::ui {

void showMessage(QWidget* parent, MessageKind kind, const QString& text)
{
    if (!parent)
        return;
    // Over the window, below the notices still shown.
    auto* notice = new MessageNotice(kind, text, parent->window());
    notice->show();
    QAccessibleEvent alert(notice, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void tellWhenStoreIsKeptAside(host::KeyValueStore& store, QWidget* page)
{
    // The store may find the damage on its writer thread: the notice is shown on the page's.
    QObject::connect(&store, &host::KeyValueStore::keptAside, page, [page](const QString& damagedCopy) {
        showMessage(page, MessageKind::Error, QCoreApplication::translate("Messages", kStoreKeptAside) + damagedCopy);
    });
}

int messageDurationMs(const QString& text)
{
    const qsizetype extra = std::max<qsizetype>(0, text.size() - kShortMessageLength);
    return static_cast<int>(std::min<qsizetype>(kMessageDurationMs + extra * kMessageMsPerExtraCharacter,
                                                 kLongestMessageDurationMs));
}

} // namespace zr::ui
