#pragma once
// Stands in for the multi-pipe address editor view: records what the model schedules and
// returns pipes the test chose.
#include "config/addresseditorport.h"

#include <array>
#include <nlohmann/json.hpp>
#include <vector>

namespace zr::config::testing {

class FakeAddressEditor final : public AddressEditorPort {
public:
    // Starts like an editor the user has not touched: every pipe selected, bytes 0xCC.
    FakeAddressEditor();

    void scheduleLoadConfig(int enMultiPipe, const nlohmann::json& rxAddr) override;
    std::array<PipeAddressEntry, 5> getPipeAddrs() const override;
    AddressEditorState state() const override { return editorState; }
    void loadState(const AddressEditorState& state) override;

    // What the user typed and selected; `pipes` follows it.
    AddressEditorState editorState;
    int loadedStates = 0;

    std::array<PipeAddressEntry, 5> pipes;
    std::vector<nlohmann::json> scheduledLoads; // the rxAddr of each
    std::vector<int> scheduledMultiPipe;
};

} // namespace zr::config::testing
