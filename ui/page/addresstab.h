#pragma once
// The "Address" tab: address widths, the multi-pipe switch, the transmit address, the
// pipe-0 receive address and the multi-pipe editor.
#include "config/fieldkey.h"

#include <QList>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QLabel;

namespace zr::config {
class ObservedConfig;
}

namespace zr::ui {

class FieldBinding;
class HexByteField;
class MultiPipeAddressEditor;

class AddressTab final : public QWidget {
    Q_OBJECT
public:
    explicit AddressTab(config::ObservedConfig& formData, QWidget* parent = nullptr);
    ~AddressTab() override;

    MultiPipeAddressEditor* editor() const { return m_editor; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // The texts that follow the interface language: the hint, and the names a screen reader
    // speaks for the address bytes ("TX address byte 1 of 5").
    void retranslate();
    // A frame of five byte fields bound to `<prefix>0` … `<prefix>4`.
    QWidget* buildAddressFrame(const QString& title, const std::array<config::FieldKey, 5>& keys, QWidget* parent);
    QWidget* buildMultiPipeFrame(QWidget* parent);

    config::ObservedConfig& m_formData;
    MultiPipeAddressEditor* m_editor = nullptr;
    std::vector<std::unique_ptr<FieldBinding>> m_bindings;
    QList<HexByteField*> m_txBytes;
    QList<HexByteField*> m_rxBytes;
    QLabel* m_hint = nullptr;
};

} // namespace zr::ui
