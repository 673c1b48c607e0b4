#pragma once
// One cell of a form: a caption box, the control filling the remaining width, and a
// unit area 40 px wide that holds a short unit text or a small widget.
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace zr::ui {

class FormLabel;

class FieldRow final : public QWidget {
    Q_OBJECT
public:
    FieldRow(const QString& caption, const QString& unit = {}, QWidget* parent = nullptr);

    // Puts the control between the caption and the unit area. Build it with this row as its
    // parent: a control moved in from elsewhere is styled over again. It gets the caption as
    // its objectName and accessible name, so that tests and screen readers find it by it.
    void setControl(QWidget* control);

    // Puts a widget in the unit area in place of the unit text.
    void setUnitWidget(QWidget* widget);

    FormLabel* caption() const { return m_caption; }
    QWidget* control() const { return m_control; }
    QWidget* unitArea() const { return m_unitArea; }

    static constexpr int kUnitWidth = 40;

private:
    FormLabel* m_caption;
    QWidget* m_control = nullptr;
    QWidget* m_unitArea;
    QLabel* m_unitText;
    QHBoxLayout* m_unitLayout;
    QHBoxLayout* m_rowLayout;
};

} // namespace zr::ui
