#pragma once
// The "Address" tab: address widths, the multi-pipe switch, the transmit address, the
// pipe-0 receive address and the multi-pipe editor.
#include <QWidget>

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
    MultiPipeAddressEditor* m_editor;
};

} // namespace zr::ui
