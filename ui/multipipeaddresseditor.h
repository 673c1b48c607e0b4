#pragma once
// addr: the multi-pipe address editor. Pipes 1 to 5 share their upper four bytes and differ
// in the lowest; connector lines show which pipe takes which bytes.
#include "addresseditorport.h"

#include <QWidget>

namespace zr::config {
class ObservedConfig;
}

namespace zr::ui {

class MultiPipeAddressEditor final : public QWidget, public config::AddressEditorPort {
    Q_OBJECT
public:
    explicit MultiPipeAddressEditor(config::ObservedConfig& formData, QWidget* parent = nullptr);

    void loadConfig(int enMultiPipe, const nlohmann::json& rxAddr);
    std::array<config::PipeAddressEntry, 5> getPipeAddrs() const override;
    void scheduleLoadConfig(const nlohmann::json& rxAddr) override;
    void loadLines();
    void clearLines();
    void setDisabled(bool disabled);

private:
    config::ObservedConfig& m_formData;
};

} // namespace zr::ui
