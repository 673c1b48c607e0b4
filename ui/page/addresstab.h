#pragma once
// The "Address" tab: address widths, the multi-pipe switch, the transmit address, the
// pipe-0 receive address and the multi-pipe editor.
#include "fieldkey.h"

#include <QWidget>
#include <array>
#include <memory>
#include <vector>

namespace zr::config {
class ObservedConfig;
}

namespace zr::ui {

class FieldBinding;
class MultiPipeAddressEditor;

class AddressTab final : public QWidget {
    Q_OBJECT
public:
    explicit AddressTab(config::ObservedConfig& formData, QWidget* parent = nullptr);
    ~AddressTab() override;

    MultiPipeAddressEditor* editor() const { return m_editor; }

private:
    // A frame of five byte fields bound to `<prefix>0` … `<prefix>4`.
    QWidget* buildAddressFrame(const QString& title, const std::array<config::FieldKey, 5>& keys, QWidget* parent);
    QWidget* buildMultiPipeFrame(QWidget* parent);

    config::ObservedConfig& m_formData;
    MultiPipeAddressEditor* m_editor = nullptr;
    std::vector<std::unique_ptr<FieldBinding>> m_bindings;
};

} // namespace zr::ui
