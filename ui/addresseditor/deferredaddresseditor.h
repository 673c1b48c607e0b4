#pragma once
// The configuration core's way to the multi-pipe address editor while the "Address" tab is
// not built yet. The tab is hidden at start, so the page builds it only after its first paint
// or when something needs it: a load scheduled before is handed on with the time it has left,
// and anything that reads or replaces the editor's bytes has the editor built first.
#include "config/addresseditorport.h"

#include <QDeadlineTimer>
#include <functional>
#include <optional>

namespace zr::ui {

class MultiPipeAddressEditor;

class DeferredAddressEditor final : public config::AddressEditorPort {
public:
    // `build` builds the editor and attaches it.
    explicit DeferredAddressEditor(std::function<void()> build);

    // From now on every call goes to `editor`.
    void attach(MultiPipeAddressEditor& editor);

    void scheduleLoadConfig(int enMultiPipe, const nlohmann::json& rxAddr) override;
    std::array<config::PipeAddressEntry, 5> getPipeAddrs() const override;
    config::AddressEditorState state() const override;
    void loadState(const config::AddressEditorState& state) override;

private:
    MultiPipeAddressEditor& editor() const;

    struct PendingLoad {
        int enMultiPipe;
        nlohmann::json rxAddr;
        QDeadlineTimer due;
    };

    std::function<void()> m_build;
    MultiPipeAddressEditor* m_editor = nullptr;
    // Only the last one counts: each load replaces all the editor's bytes and pipes.
    std::optional<PendingLoad> m_pendingLoad;
};

} // namespace zr::ui
