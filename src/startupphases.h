#pragma once
// The steps of the start-up before the first frame, for bench/startup: when the benchmark
// sets ZR_BENCH_PAINT_PROBE, each `mark` prints "phase NAME T" on stderr, T being
// CLOCK_REALTIME in nanoseconds as the paint probe's "first-paint T", so the benchmark
// tells how long each step took from the end of the one before (the first from the exec).
// Off, a mark costs one test of a flag.
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace zr::app {

class StartupPhases final {
public:
    StartupPhases() : m_on(std::getenv("ZR_BENCH_PAINT_PROBE") != nullptr) {}

    void mark(const char* phase) const
    {
        if (!m_on)
            return;
        timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        std::fprintf(stderr, "phase %s %lld\n", phase, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stderr);
    }

private:
    bool m_on;
};

} // namespace zr::app
