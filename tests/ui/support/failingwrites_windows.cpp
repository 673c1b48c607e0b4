#include "tests/ui/support/failingwrites.h"

#include <windows.h>

namespace zr::test {

struct FailingWrites::State {
    HANDLE file = INVALID_HANDLE_VALUE;
};

FailingWrites::FailingWrites(const QString& path)
    : m_state(std::make_unique<State>())
{
    // Others may read it, but neither write, delete nor rename over it.
    m_state->file = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_READ, FILE_SHARE_READ,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

FailingWrites::~FailingWrites()
{
    if (m_state->file != INVALID_HANDLE_VALUE)
        CloseHandle(m_state->file);
}

} // namespace zr::test
