#pragma once
// What the multi-pipe address editor holds of its own: the texts of its byte fields and
// which pipes are selected. A configuration file keeps it as it stands, so that an empty
// field or a pipe unselected while multi-pipe reception is off come back unchanged.
#include "config/pipeaddressentry.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string>

namespace zr::config {

struct AddressEditorState {
    std::array<std::string, 4> sharedBytes;   // Addr[39:32] to Addr[15:8], common to pipes 1 to 5
    std::array<std::string, 5> pipeBytes;     // Addr[7:0] of pipes 1 to 5
    std::array<bool, 5> selectedPipes {true, true, true, true, true};

    friend bool operator==(const AddressEditorState&, const AddressEditorState&) = default;
};

// How an action changed the editor's state, which tells the editor when to show it.
enum class AddressEditorChange {
    Applied,  // loaded from an applied configuration's `enMultiPipe` and `rxAddr`
    Replaced, // put in whole: a file's own state, or one put back by the edit history
    Edited,   // the user's own edit in the editor
};

// Pipes 1 to 5 as the editor gives them to an export: each pipe's selection, the four shared
// bytes and its own byte; an empty text reads as 0xCC.
std::array<PipeAddressEntry, 5> pipeEntriesOf(const AddressEditorState& state);

// What the editor holds once it has loaded a configuration's `enMultiPipe` and `rxAddr` (six
// entries, pipe 0 first): the shared bytes of pipe 1, each pipe's own byte, and each pipe's
// selection, every pipe selected while multi-pipe reception is off. A byte the list lacks is
// an empty text.
AddressEditorState addressEditorStateOf(int enMultiPipe, const nlohmann::json& rxAddr);

} // namespace zr::config
