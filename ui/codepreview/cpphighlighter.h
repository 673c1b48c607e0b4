#pragma once
// Colours C and C++ text for the code preview, on the code block's dark background. Seven
// text classes: plain text, keywords and types (with the directive word of a preprocessor
// line), names of defined functions and classes, numbers and literals and preprocessor
// lines, strings (with the file name of an include line), standard-library names, and
// comments. A block comment left open at a line's end is carried to the next line through
// the block state.
#include "ui/theme/colours.h"

#include <QColor>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace zr::ui {

class CppHighlighter final : public QSyntaxHighlighter {
    Q_OBJECT
public:
    enum class TextClass { Plain, Keyword, Title, Literal, String, BuiltIn, Comment };

    explicit CppHighlighter(QTextDocument* document);

    static QColor colourOf(TextClass textClass);
    static QColor background() { return QColor(kCodeBackgroundColour); }

protected:
    void highlightBlock(const QString& text) override;

private:
    enum BlockState { Normal = 0, InBlockComment = 1 };

    void paint(int start, int length, TextClass textClass);
    // Colours the code of one line from `from`; returns false when a block comment stays open.
    bool highlightCode(const QString& text, int from);
    int preprocessorLine(const QString& text, int hash);

    QTextCharFormat m_formats[7];
};

} // namespace zr::ui
