#include "ui/theme/theme.h"

#include "ui/theme/documentfont.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace zr::ui {

void applyTheme(QApplication& app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // Light, whatever the system's theme.
    QPalette light;
    light.setColor(QPalette::Window, QColor(kWindowColour));
    light.setColor(QPalette::WindowText, QColor(kTextColour));
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::AlternateBase, QColor(kAlternateBaseColour));
    light.setColor(QPalette::Text, QColor(kTextColour));
    light.setColor(QPalette::Button, Qt::white);
    light.setColor(QPalette::ButtonText, QColor(kTextColour));
    light.setColor(QPalette::Highlight, QColor(kPrimaryColour));
    light.setColor(QPalette::HighlightedText, Qt::white);
    light.setColor(QPalette::ToolTipBase, Qt::white);
    light.setColor(QPalette::ToolTipText, QColor(kTextColour));
    light.setColor(QPalette::Disabled, QPalette::Text, QColor(kDisabledTextColour));
    light.setColor(QPalette::Disabled, QPalette::Base, QColor(kDisabledColour));
    light.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(kDisabledTextColour));
    app.setPalette(light);

    app.setFont(documentFont());

    // The kit's tokens: a border, radius 2 px. Tabs are cards: bordered tabs on a line, the
    // active one open towards its pane. The frames that hold other widgets (the group boxes,
    // the multi-pipe editor's box) take their borders from here too: a sheet of their own
    // would restyle everything they hold each time a parent of theirs is put in place.
    const QString controls = QStringLiteral(
        "QComboBox, QLineEdit, QSpinBox { border: 1px solid %1; border-radius: 2px; min-height: 28px; padding: 0 6px;"
        " background: white; color: %2; }"
        "QComboBox:focus, QLineEdit:focus, QSpinBox:focus { border-color: %3; }"
        "QComboBox::drop-down { border: none; width: 22px; }"
        "QComboBox:disabled, QLineEdit:disabled, QSpinBox:disabled { background: %4; color: %5; border-color: %6; }"
        "QTabWidget::pane { border: none; border-top: 1px solid %7; top: -1px; }"
        "QTabBar::tab { background: %8; color: %9; border: 1px solid %7; border-bottom: none;"
        " padding: 0 20px; height: 38px; font-size: %10px; margin-right: -1px; }"
        "QTabBar::tab:first { border-top-left-radius: 4px; }"
        "QTabBar::tab:last { border-top-right-radius: 4px; }"
        "QTabBar::tab:selected { background: white; color: %3; border-bottom: 1px solid white; }"
        "QTabBar::tab:hover:!selected { color: %3; }"
        "#groupBoxFrame { border: 1px solid %1; border-radius: 4px; }"
        "#addrBox { border: 1px dashed %1; }"
        // Where the keyboard is: the borders that are there take the primary colour, the
        // others are drawn inside the widget's own box, so nothing moves.
        "QTabBar::tab:focus { color: %3; text-decoration: underline; }")
                          .arg(QLatin1String(kBorderColour), QLatin1String(kTextColour), QLatin1String(kPrimaryColour), QLatin1String(kDisabledColour),
                               QLatin1String(kDisabledTextColour), QLatin1String(kDisabledBorderColour), QLatin1String(kLineColour),
                               QLatin1String(kWindowColour), QLatin1String(kTitleTextColour), QString::number(kBodyTextSize));

    // Widgets found by name that many of share one look; here their sheet is read once, where
    // a sheet of each one's own would be read for each of them.
    const QString named = QStringLiteral(
        "QLabel#blockTitle { font-weight: bold; border: 1px solid %1; padding-left: 5px; margin-top: 10px;"
        " margin-bottom: 6px; }"
        "QLabel#groupBoxTitle { background: %2; padding: 2px 5px; }"
        "QLabel#unitText { color: %3; font-size: %8px; }"
        "QTableView#configList { border: 1px solid %4; gridline-color: %4; color: %3; background: white;"
        " font-size: %9px; }"
        "QTableView#configList:focus { border-color: %6; }"
        "QTableView#configList::item { padding: 2px; }"
        "#configList QHeaderView::section { background: %5; color: %3; font-weight: bold; font-size: %9px;"
        " padding: 2px; border: none; border-right: 1px solid %4; border-bottom: 1px solid %4; }"
        "#hexByteField QLineEdit { font-weight: bold; font-size: %8px; }"
        "#pipeTags QPushButton { border: none; border-radius: 4px; padding: 3px 10px; background: transparent;"
        " color: %6; font-weight: bold; font-size: %8px; }"
        "#pipeTags QPushButton:hover { color: %7; }"
        "#pipeTags QPushButton:checked { background: %6; color: white; }"
        "#pipeTags QPushButton:focus { border: 1px dotted %7; padding: 2px 9px; }"
        "QLabel#multiPipeHint { font-weight: bold; }"
        // The document buttons in the list's title bar are flat icons: the keyboard's ring
        // round them is the primary colour, two pixels wide, where the style's own is faint.
        "QLabel#blockTitle QToolButton:focus { border: 2px solid %6; border-radius: 3px; }")
                              .arg(QLatin1String(kHoveredRowColour), QLatin1String(kWindowColour), QLatin1String(kTextColour),
                                   QLatin1String(kTableLineColour), QLatin1String(kTableHeaderColour),
                                   QLatin1String(kPrimaryColour), QLatin1String(kPrimaryHoverColour),
                                   QString::number(kBodyTextSize), QString::number(kCaptionTextSize));
    app.setStyleSheet(controls + named);
}

} // namespace zr::ui
