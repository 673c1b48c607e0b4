#pragma once
// Temporary files and folders that an interrupted zr540 removes: a SIGINT or SIGTERM
// arriving while one is registered removes it, then ends the program by that signal as
// if there had been no handler. The handler keeps to async-signal-safe calls. On Windows
// Ctrl+C, Ctrl+Break and the closing of the console do the same: a console control handler
// removes the temporaries, then the default handling ends the program.
#include <string>

#ifndef _WIN32
#include <csignal>
#endif

namespace zr::cli {

// Installs the handler for SIGINT and SIGTERM (on Windows the console control handler); a
// signal the program was started with ignored stays ignored, as does a Ctrl+C that Windows
// was told to ignore. Once, at the start of the program.
void removeTemporariesOnInterrupt();

// Removes every registered temporary, a folder with everything in it; what the handler does.
// Async-signal-safe.
void removeRegisteredTemporaries();

// A temporary file or folder, registered while the object lives. Unless kept, it is
// removed when the object goes, so that a failed write leaves nothing behind.
class Temporary final {
public:
    enum class Kind { File, Folder };

    Temporary() = default;
    // Registers a path that already exists. A path too long for the registry, or a full
    // registry, only goes without the removal on interrupt.
    Temporary(std::string path, Kind kind);
    ~Temporary();
    Temporary(Temporary&& other) noexcept;
    Temporary& operator=(Temporary&& other) noexcept;
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    const std::string& path() const { return m_path; }
    // The temporary is no longer one (it became the output, or it holds what must stay):
    // neither the object nor an interrupt removes it.
    void keep();

private:
    void forget();

    std::string m_path;
    Kind m_kind = Kind::File;
    int m_slot = -1;
};

// SIGINT and SIGTERM wait while the object lives, and arrive when it goes: for steps that
// must not be cut in the middle, such as moving a set of files into place. On Windows the
// console control handler, which runs on a thread of its own, waits for the hold to end.
class InterruptsHeld final {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
#ifndef _WIN32
    sigset_t m_previous;
#endif
};

} // namespace zr::cli
