#pragma once
// One box of the frame diagram: the field's name in bold, a bar, and its length text.
#include <QWidget>

class QLabel;

namespace zr::ui {

class FieldBox final : public QWidget {
    Q_OBJECT
public:
    FieldBox(const QString& label, const QString& length, QWidget* parent = nullptr);

    QString label() const;
    QString length() const;
    void setLength(const QString& length);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_label;
    QLabel* m_length;
};

} // namespace zr::ui
