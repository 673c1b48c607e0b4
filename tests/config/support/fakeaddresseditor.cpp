/*
 * Records each scheduled load as one entry in each of two parallel lists, without applying it to
 * the pipes.
 */
#include "tests/config/support/fakeaddresseditor.h"

namespace zr::config::testing {

FakeAddressEditor::FakeAddressEditor()
{
    for (auto& pipe : pipes)
        pipe = PipeAddressEntry {true, {0xCC, 0xCC, 0xCC, 0xCC, 0xCC}};
}

void FakeAddressEditor::scheduleLoadConfig(int enMultiPipe, const nlohmann::json& rxAddr)
{
    scheduledMultiPipe.push_back(enMultiPipe);
    scheduledLoads.push_back(rxAddr);
}

void FakeAddressEditor::loadState(const AddressEditorState& state)
{
    editorState = state;
    // Derived again so that getPipeAddrs matches the loaded state instead of returning the earlier
    // pipes.
    pipes = pipeEntriesOf(state);
    ++loadedStates;
}

std::array<PipeAddressEntry, 5> FakeAddressEditor::getPipeAddrs() const
{
    return pipes;
}

} // namespace zr::config::testing
