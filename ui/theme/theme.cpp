#include "theme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

namespace zr::ui {

void applyTheme(QApplication& app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // Light, whatever the system's theme.
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xf5, 0xf5, 0xf5));
    light.setColor(QPalette::WindowText, QColor(0x34, 0x34, 0x34));
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::AlternateBase, QColor(0xfa, 0xfa, 0xfa));
    light.setColor(QPalette::Text, QColor(0x34, 0x34, 0x34));
    light.setColor(QPalette::Button, Qt::white);
    light.setColor(QPalette::ButtonText, QColor(0x34, 0x34, 0x34));
    light.setColor(QPalette::Highlight, QColor(0x40, 0x9e, 0xff));
    light.setColor(QPalette::HighlightedText, Qt::white);
    light.setColor(QPalette::ToolTipBase, Qt::white);
    light.setColor(QPalette::ToolTipText, QColor(0x34, 0x34, 0x34));
    light.setColor(QPalette::Disabled, QPalette::Text, QColor(0xa8, 0xab, 0xb2));
    light.setColor(QPalette::Disabled, QPalette::Base, QColor(0xf5, 0xf7, 0xfa));
    light.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xa8, 0xab, 0xb2));
    app.setPalette(light);

    // "Microsoft YaHei" first; a CJK font where it is missing.
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("sans-serif")});
    font.setPixelSize(14);
    app.setFont(font);

    // The kit's tokens: border "#999", radius 2 px.
    app.setStyleSheet(QStringLiteral(
        "QComboBox, QLineEdit, QSpinBox { border: 1px solid #999; border-radius: 2px; min-height: 28px; padding: 0 6px;"
        " background: white; color: #343434; }"
        "QComboBox:focus, QLineEdit:focus, QSpinBox:focus { border-color: %1; }"
        "QComboBox::drop-down { border: none; width: 22px; }"
        "QComboBox::down-arrow { image: url(:/ui/select-arrow.svg); width: 12px; height: 12px; }"
        "QComboBox:disabled, QLineEdit:disabled, QSpinBox:disabled { background: #f5f7fa; color: #a8abb2; border-color: #c9cbd0; }").arg(QLatin1String(kPrimaryColour)));
}

} // namespace zr::ui
