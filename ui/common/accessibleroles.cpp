/*
 * Gives plain widgets an accessible role through one factory that picks it by class name,
 * installed on the first call of the public function.
 */
#include "ui/common/accessibleroles.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace zr::ui {

namespace {

QAccessibleInterface* roleOf(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // Qt passes the meta-object's class name, namespace included; a class renamed elsewhere must
    // be renamed here too, or it loses its role.
    if (className == QLatin1String("zr::ui::MessageNotice"))
        return new QAccessibleWidget(widget, QAccessible::AlertMessage);
    if (className == QLatin1String("zr::ui::FrameDiagram"))
        return new QAccessibleWidget(widget, QAccessible::List);
    if (className == QLatin1String("zr::ui::FieldBox"))
        return new QAccessibleWidget(widget, QAccessible::ListItem);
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
