#include "fakeaddresseditor.h"

namespace zr::config::testing {

FakeAddressEditor::FakeAddressEditor()
{
    for (auto& pipe : pipes)
        pipe = PipeAddressEntry {true, {0xCC, 0xCC, 0xCC, 0xCC, 0xCC}};
}

void FakeAddressEditor::scheduleLoadConfig(const nlohmann::json& rxAddr)
{
    scheduledLoads.push_back(rxAddr);
}

std::array<PipeAddressEntry, 5> FakeAddressEditor::getPipeAddrs() const
{
    return pipes;
}

} // namespace zr::config::testing
