#pragma once
// The chevron at the right of every select, drawn by the program: an image in the style sheet
// would need Qt's SVG plugin, loaded before the first page can be painted, and would vanish
// where that plugin is missing.
#include <QPixmap>
#include <QRect>

class QComboBox;

namespace zr::ui {

// The chevron's 12 x 12 px image, sharp at the given device pixel ratio.
QPixmap selectArrow(qreal devicePixelRatio);
// Where the chevron sits in `select`: centred in its drop-down area.
QRect selectArrowRect(const QComboBox& select);

} // namespace zr::ui
