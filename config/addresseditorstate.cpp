/*
 * Converts between the editor's texts and pipe entries in both directions: addressEditorStateOf
 * fills the state from a configuration, and pipeEntriesOf reads a state back as bytes. Both count
 * pipes 1 to 5 from index 0.
 */
#include "config/addresseditorstate.h"

#include "config/hexbyte.h"

namespace zr::config {

std::array<PipeAddressEntry, 5> pipeEntriesOf(const AddressEditorState& state)
{
    std::array<PipeAddressEntry, 5> pipes;
    for (std::size_t pipe = 0; pipe < pipes.size(); ++pipe) {
        PipeAddressEntry& entry = pipes[pipe];
        entry.enabled = state.selectedPipes[pipe];
        for (std::size_t i = 0; i < state.sharedBytes.size(); ++i)
            entry.bytes[i] = addressByteOf(state.sharedBytes[i]);
        entry.bytes[4] = addressByteOf(state.pipeBytes[pipe]);
    }
    return pipes;
}

AddressEditorState addressEditorStateOf(int enMultiPipe, const nlohmann::json& rxAddr)
{
    // An entry past the end of the list, or of a value that is no list, is read as null, because
    // indexing a const JSON array out of range is undefined.
    const auto entryOf = [&rxAddr](std::size_t index) {
        const bool present = rxAddr.is_array() && rxAddr.size() > index;
        return pipeAddressBytesOf(present ? rxAddr[index] : nlohmann::json());
    };
    const auto textOf = [](std::optional<int> byte) { return byte ? formatHexByte(*byte) : std::string(); };
    AddressEditorState state;
    // The shared bytes come from pipe 1 alone; bytes 0 to 3 of the other pipes are not used.
    const PipeAddressBytes first = entryOf(1);
    for (std::size_t i = 0; i < state.sharedBytes.size(); ++i)
        state.sharedBytes[i] = textOf(first.bytes[i]);
    for (std::size_t pipe = 0; pipe < state.pipeBytes.size(); ++pipe) {
        // Entry 0 is pipe 0, which the editor does not hold, so index 0 here reads entry 1.
        const PipeAddressBytes entry = entryOf(pipe + 1);
        state.selectedPipes[pipe] = enMultiPipe != 0 ? entry.enabled : true;
        state.pipeBytes[pipe] = textOf(entry.bytes[4]);
    }
    return state;
}

} // namespace zr::config
