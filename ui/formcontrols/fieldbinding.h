#pragma once
// Ties a form control to one field of the live configuration: the control is shown the
// field's value when the binding is made and again after every action that changed the
// field; a control that also shows whether it may be edited is told so after every action,
// since the enable rules read other fields (the modes), not the field itself. The control
// writes the user's edits through `write`. Every bound control of the form uses this one
// skeleton.
#include "config/fieldconstraints.h"
#include "config/observedconfig.h"

#include <functional>

namespace zr::ui {

class FieldBinding final {
public:
    using ShowValue = std::function<void()>;
    using ShowEditable = std::function<void(bool editable)>;

    // Without `showEditable` only changes of the field itself reach the control.
    FieldBinding(config::ObservedConfig& formData, config::FieldKey key, ShowValue showValue,
                 ShowEditable showEditable = {})
        : m_formData(formData), m_key(key)
    {
        showValue();
        if (showEditable)
            showEditable(config::isFieldEditable(formData.record(), key));
        const std::vector<config::FieldKey> observed = showEditable ? std::vector<config::FieldKey> {}
                                                                     : std::vector<config::FieldKey> {key};
        m_subscription = formData.observe(observed, [this, showValue, showEditable](const config::ChangedKeys& changed) {
            if (changed.contains(m_key.name()))
                showValue();
            if (showEditable)
                showEditable(config::isFieldEditable(m_formData.record(), m_key));
        });
    }
    FieldBinding(const FieldBinding&) = delete;
    FieldBinding& operator=(const FieldBinding&) = delete;

    config::FieldKey key() const { return m_key; }
    const config::ChipConfig& record() const { return m_formData.record(); }
    void write(config::FieldValue value) { m_formData.set(m_key, std::move(value)); }

private:
    config::ObservedConfig& m_formData;
    config::FieldKey m_key;
    config::Subscription m_subscription; // last: it ends before the members its observer reads
};

} // namespace zr::ui
