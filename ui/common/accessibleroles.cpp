#include "ui/common/accessibleroles.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QWidget>

namespace zr::ui {

namespace {

// A select as a screen reader meets it: its name is its accessible name (the caption, or
// the text of the label it is the buddy of), its value the entry shown, its only child the
// list it opens, and it opens and closes that list on request.
class AccessibleSelect final : public QAccessibleWidget {
public:
    explicit AccessibleSelect(QComboBox* select) : QAccessibleWidget(select, QAccessible::ComboBox) {}

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(select()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == select()->view() ? 0 : -1;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return select()->currentText();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = select()->view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList {showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (select()->view()->isVisible())
            select()->hidePopup();
        else
            select()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* select() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* roleOf(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("zr::ui::MessageNotice"))
        return new QAccessibleWidget(widget, QAccessible::AlertMessage);
    if (className == QLatin1String("zr::ui::FrameDiagram"))
        return new QAccessibleWidget(widget, QAccessible::List);
    if (className == QLatin1String("zr::ui::FieldBox"))
        return new QAccessibleWidget(widget, QAccessible::ListItem);
    // Only the form's own selects: Qt's dialogs keep Qt's combo boxes, editable ones among them.
    if (className == QLatin1String("zr::ui::BoundSelect"))
        return new AccessibleSelect(static_cast<QComboBox*>(widget));
    return nullptr;
}

} // namespace

void ensureAccessibleRoles()
{
    static const bool installed = [] {
        QAccessible::installFactory(roleOf);
        return true;
    }();
    (void)installed;
}

} // namespace zr::ui
