#pragma once
// The help of the "SPI CLK" cell: how the enhance-mode timing values are derived.
#include <QList>
#include <QString>

namespace zr::ui {

struct HelpLine {
    QString text;
    bool bold = false;
};

// The nine lines, in order; the two side headings are bold.
QList<HelpLine> timingHelpLines();

// The lines as rich text, one paragraph each, runs of blanks shown as one blank.
QString helpRichText(const QList<HelpLine>& lines);

} // namespace zr::ui
