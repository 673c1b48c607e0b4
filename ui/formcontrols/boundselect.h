#pragma once
// A select bound to one field of the live configuration: it shows the label of the field's
// value, offers the option table's entries in order and writes the user's choice.
#include "ui/formcontrols/fieldbinding.h"
#include "config/optiontables.h"

#include <QComboBox>
#include <functional>
#include <optional>

namespace zr::ui {

class BoundSelect final : public QComboBox {
    Q_OBJECT
public:
    BoundSelect(config::ObservedConfig& formData, config::FieldKey key, config::OptionTable options,
                QWidget* parent = nullptr);

    config::FieldKey key() const { return m_binding->key(); }

    // Replaces the plain write of the chosen value, for choices that carry their own rule
    // (the work mode and chip mode choices of the model).
    void setChoiceHandler(std::function<void(int value)> handler);

signals:
    // The user chose an entry; emitted after the value has been written.
    void chosen(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onActivated(int index);
    void showValue();

    std::function<void(int)> m_choiceHandler;
    std::optional<FieldBinding> m_binding; // made once the entries are in

};

} // namespace zr::ui
