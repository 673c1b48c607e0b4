#pragma once
// A number input bound to one field of the live configuration. A value inside the field's
// bounds is written while the user types; one outside them is left unwritten until focus
// leaves or Enter is pressed, which brings it to the nearer bound. An empty input leaves the
// field without a value. Values the program writes, and bounds that move, are shown as they
// are and only checked at the next focus loss or Enter.
//
// The input holds whole numbers. A keystroke that would make its text anything but a whole
// number in progress is dropped, and so are the characters typed right after it at the same
// place: "2402.5" gives 2402, never 24025. A paste that is not a whole number changes nothing.
#include "ui/formcontrols/fieldbinding.h"

#include <QLineEdit>
#include <optional>
#include <string>

namespace zr::ui {

class BoundNumberInput final : public QLineEdit {
    Q_OBJECT
public:
    BoundNumberInput(config::ObservedConfig& formData, config::FieldKey key, QWidget* parent = nullptr);

    config::FieldKey key() const { return m_binding->key(); }

signals:
    // Focus left the input; emitted after the bound correction.
    void focusLeft();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onTextEdited(const QString& text);
    // Brings a typed value outside the bounds to the nearer bound and writes it.
    void correctToBounds();
    void showValue();
    std::optional<int> typedValue() const;

    // Where a dropped keystroke left the text: further typing there is dropped as well, so
    // that the digits on either side never join.
    struct DropPoint {
        int cursor;
        QString text;
        bool operator==(const DropPoint&) const = default;
    };
    std::optional<DropPoint> m_dropped;

    std::optional<FieldBinding> m_binding; // made once the validator is in place
};

} // namespace zr::ui
