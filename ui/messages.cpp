#include "messages.h"

#include <QWidget>

namespace zr::ui {

void showMessage(QWidget*, MessageKind, const QString&) {}

} // namespace zr::ui
