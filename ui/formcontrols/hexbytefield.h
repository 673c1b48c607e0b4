#pragma once
// A hex byte field: a two-character input that only ever holds an upper-case hex byte text,
// with its blue caption either below it (address bytes) or to its right (pipe bytes).
#include <QWidget>

class QLineEdit;

namespace zr::ui {

class FormLabel;

class HexByteField final : public QWidget {
    Q_OBJECT
public:
    enum class Caption { Below, Right };

    // `name` is the input's objectName and accessible name, e.g. "TxAddress Addr[39:32]".
    HexByteField(const QString& caption, Caption placement, const QString& name, QWidget* parent = nullptr);

    QString text() const;
    // Shows `text` through the same filter as the user's edits.
    void setText(const QString& text);

    QLineEdit* input() const { return m_input; }
    FormLabel* captionLabel() const { return m_caption; }

signals:
    // The user changed the text; `text` is already filtered.
    void edited(const QString& text);

private:
    QLineEdit* m_input;
    FormLabel* m_caption;
};

} // namespace zr::ui
