#pragma once
// cEditor: the full-window preview of the header text, with copy, save and back. Each time
// it opens it reads the text stored under `headerFile`, so it only ever shows the answer
// of the latest header export.
#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace zr::flows {
class HeaderFile;
}

namespace zr::ui {

class CppHighlighter;

class CodePreview final : public QWidget {
    Q_OBJECT
public:
    explicit CodePreview(flows::HeaderFile& file, QWidget* parent = nullptr);

    // Logs "show code" and reads the stored text into the code block.
    void open();
    // Paints the hidden preview once, off screen, over a line of sample code: its first
    // opening then finds the sheets applied, the layout done and the code font's glyphs drawn.
    void readyFirstOpening();
    // Lays `text` out in the code block of a hidden preview ahead of the opening that is
    // expected to read it, which then finds it in place. A shown preview is left as it is.
    void prepare(const QString& text);

    // The text as stored, or as prepared while hidden.
    QString text() const { return m_text; }
    // What copy and save take: the text with line-feed line ends.
    QString lineFeedText() const;

    QPlainTextEdit* codeBlock() const { return m_code; }
    QToolButton* copyButton() const { return m_copy; }

    // Where the copy button floats, from the preview's top right corner.
    static constexpr int kCopyRight = 10;
    static constexpr int kCopyTop = 80;
    static constexpr int kCopyMargin = 10;

signals:
    // The back arrow or Esc was pressed; the page hides the preview.
    void closed();
    // The clipboard took the text.
    void copied();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Esc leaves, as the back arrow does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setText(const QString& text);
    void copy();
    void placeCopyButton();
    // The texts that follow the interface language.
    void retranslate();

    flows::HeaderFile& m_file;
    QString m_text;
    // The code block holds a prepared text that no opening has read yet.
    bool m_prepared = false;
    QPlainTextEdit* m_code;
    CppHighlighter* m_highlighter;
    QToolButton* m_copy;
    QPushButton* m_save;
    QToolButton* m_back = nullptr;
    QLabel* m_title = nullptr;
};

} // namespace zr::ui
