#pragma once
// formLabel: the coloured caption box placed before a control.
#include "ui/theme/metrics.h"

#include <QLabel>

namespace zr::ui {

class FormLabel final : public QLabel {
    Q_OBJECT
public:
    enum class Position { Left, Right, Top, Bottom }; // which corners are rounded

    explicit FormLabel(const QString& label = {}, QWidget* parent = nullptr);

    void setColor(const QString& color);
    void setPosition(Position position);
    void setMinWidth(int px);
    void setBold(bool bold);
    void setFontSize(int px);

private:
    void restyle();

    QString m_color = QStringLiteral("coral");
    Position m_position = Position::Left;
    bool m_bold = false;
    int m_fontSize = kCaptionTextSize;
};

} // namespace zr::ui
