#pragma once
// The "Address" tab: address widths, the multi-pipe switch, the transmit address, the
// pipe-0 receive address and the multi-pipe editor.
#include "fieldkey.h"
#include "subscription.h"

#include <QWidget>
#include <array>
#include <vector>

namespace zr::config {
class ObservedConfig;
}

namespace zr::ui {

class MultiPipeAddressEditor;

class AddressTab final : public QWidget {
    Q_OBJECT
public:
    explicit AddressTab(config::ObservedConfig& formData, QWidget* parent = nullptr);

    MultiPipeAddressEditor* editor() const { return m_editor; }

private:
    // A frame of five byte fields bound to `<prefix>0` … `<prefix>4`.
    QWidget* buildAddressFrame(const QString& title, const std::array<config::FieldKey, 5>& keys, QWidget* parent);
    QWidget* buildMultiPipeFrame(QWidget* parent);

    config::ObservedConfig& m_formData;
    MultiPipeAddressEditor* m_editor = nullptr;
    std::vector<config::Subscription> m_subscriptions;
};

} // namespace zr::ui
