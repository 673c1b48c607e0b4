#include "addresseditorstate.h"

#include "hexbyte.h"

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

} // namespace zr::config
