#pragma once
// A save that cannot complete, as the system makes it fail, while one of these lives: on
// POSIX a disk that fills up (no file may grow past a few bytes); on Windows another program
// holding the file open without sharing it, as an editor or a virus scanner does, so that it
// can be neither written nor replaced.
#include <QString>

#include <memory>

namespace zr::test {

class FailingWrites {
public:
    explicit FailingWrites(const QString& path);
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace zr::test
