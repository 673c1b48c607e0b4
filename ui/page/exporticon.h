#pragma once
// The export icon: a box whose upper right corner is open, with an arrow leaving through it.
class QPainter;
class QColor;
class QRectF;

namespace zr::ui {

void drawExportIcon(QPainter& painter, const QRectF& box, const QColor& colour);

} // namespace zr::ui
