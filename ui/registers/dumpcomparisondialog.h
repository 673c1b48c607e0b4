#pragma once
// Asks for a register dump off the board: pasted, or read from a file into the same text, so
// that what is compared is what the user sees.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zr::ui {

class DumpComparisonDialog final : public QDialog {
    Q_OBJECT
public:
    explicit DumpComparisonDialog(QWidget* parent = nullptr);

    QString text() const;
    // The file the text came from, or "剪贴板"/"pasted" words when it was pasted.
    QString sourceName() const;
    QPlainTextEdit* editor() const { return m_editor; }

    // Reads the file into the text; a file that cannot be read, or that is larger than a dump
    // can be, is told in the dialog and leaves the text as it was.
    bool loadFile(const QString& path);

private:
    QPlainTextEdit* m_editor;
    QLabel* m_problem;
    QPushButton* m_compare;
    QString m_fileName;
    QString m_loadedText;
};

} // namespace zr::ui
