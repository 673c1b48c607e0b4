#include "tests/ui/support/failingwrites.h"

#include <csignal>
#include <sys/resource.h>

namespace zr::test {

struct FailingWrites::State {
    rlimit limit {};
    void (*previous)(int) = nullptr;
};

FailingWrites::FailingWrites(const QString&)
    : m_state(std::make_unique<State>())
{
    // Past the limit a write fails with EFBIG instead of ending the process.
    m_state->previous = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_state->limit);
    const rlimit small {64, m_state->limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
}

FailingWrites::~FailingWrites()
{
    setrlimit(RLIMIT_FSIZE, &m_state->limit);
    std::signal(SIGXFSZ, m_state->previous);
}

} // namespace zr::test
