#pragma once
// How the configuration core reaches the multi-pipe address editor, which is a view.
#include "config/addresseditorstate.h"
#include "config/pipeaddressentry.h"

#include <array>
#include <nlohmann/json.hpp>

namespace zr::config {

class AddressEditorPort {
public:
    virtual ~AddressEditorPort() = default;
    // Loads the editor 200 ms from now with the applied configuration's `enMultiPipe` and
    // `rxAddr` (six entries, pipe 0 first). The view owns the timer.
    virtual void scheduleLoadConfig(int enMultiPipe, const nlohmann::json& rxAddr) = 0;
    // Pipes 1 to 5: each pipe's selection and its five bytes.
    virtual std::array<PipeAddressEntry, 5> getPipeAddrs() const = 0;
    // The editor's own texts and selection, for a configuration file.
    virtual AddressEditorState state() const = 0;
    // Shows a state at once (read from a file, or put back by the edit history); a load
    // scheduled before is dropped.
    virtual void loadState(const AddressEditorState& state) = 0;
};

} // namespace zr::config
