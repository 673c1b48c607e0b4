#pragma once
// A rich-text tooltip drawn inside the window, placed to the left of the widget it explains,
// without an arrow. It ignores the mouse.
#include <QLabel>

namespace zr::ui {

class RichTooltip final : public QLabel {
    Q_OBJECT
public:
    explicit RichTooltip(const QString& richText, QWidget* window);

    // Shows the tooltip with its right edge a small gap left of `anchor`, centred on it vertically.
    void showLeftOf(QWidget* anchor);

    static constexpr int kMaxWidth = 900;
    static constexpr int kGap = 8;
};

} // namespace zr::ui
