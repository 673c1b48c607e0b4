#include "cli/interruptcleanup.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace zr::cli {

namespace {

// A write has one temporary at a time (a file, or the project's folder with the archive
// in it); a few slots leave room.
constexpr int kSlotCount = 8;
// Deeper than any project; it bounds the handler's use of the stack.
constexpr int kMaxFolderDepth = 32;

enum SlotState : int { kFree, kTaken, kFile, kFolder };

struct Slot {
    std::atomic<int> state {kFree};
    char path[PATH_MAX] {};
};

std::array<Slot, kSlotCount> slots;

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Removes `name` in the folder `folderFd`, a folder with everything in it. Only calls that
// are safe in a signal handler and no allocation: getdents64 is the system call itself.
// True when the entry is gone.
bool removeEntryAt(int folderFd, const char* name, int depth)
{
    if (::unlinkat(folderFd, name, 0) == 0 || errno == ENOENT)
        return true;
    if (depth >= kMaxFolderDepth)
        return false;
    const int fd = ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Removing entries while the folder is read may hide others from the reading: read it
    // again from the start until a pass removes nothing.
    for (bool removedAny = true; removedAny;) {
        removedAny = false;
        ::lseek(fd, 0, SEEK_SET);
        alignas(dirent64) char buffer[1024];
        ssize_t count = 0;
        while ((count = ::getdents64(fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t offset = 0; offset < count;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
                offset += entry->d_reclen;
                if (!isDotOrDotDot(entry->d_name) && removeEntryAt(fd, entry->d_name, depth + 1))
                    removedAny = true;
            }
        }
    }
    ::close(fd);
    return ::unlinkat(folderFd, name, AT_REMOVEDIR) == 0 || errno == ENOENT;
}

void removePath(const char* path, Temporary::Kind kind)
{
    if (kind == Temporary::Kind::File)
        ::unlink(path);
    else
        removeEntryAt(AT_FDCWD, path, 0);
}

int registerPath(const std::string& path, Temporary::Kind kind)
{
    if (path.empty() || path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < kSlotCount; ++i) {
        int expected = kFree;
        if (!slots[i].state.compare_exchange_strong(expected, kTaken))
            continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].state.store(kind == Temporary::Kind::File ? kFile : kFolder, std::memory_order_release);
        return i;
    }
    return -1;
}

extern "C" void onInterrupt(int signal)
{
    removeRegisteredTemporaries();
    // SA_RESETHAND put the default action back: the signal ends the program once the
    // handler returns, with the status a shell expects of it.
    ::raise(signal);
}

sigset_t interruptSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

} // namespace

void removeTemporariesOnInterrupt()
{
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        action.sa_mask = interruptSignals(); // the other one waits until the removal is done
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

void removeRegisteredTemporaries()
{
    for (const Slot& slot : slots) {
        const int state = slot.state.load(std::memory_order_acquire);
        if (state == kFile || state == kFolder)
            removePath(slot.path, state == kFile ? Temporary::Kind::File : Temporary::Kind::Folder);
    }
}

Temporary::Temporary(std::string path, Kind kind)
    : m_path(std::move(path)), m_kind(kind), m_slot(registerPath(m_path, kind))
{
}

Temporary::~Temporary()
{
    if (m_path.empty())
        return;
    removePath(m_path.c_str(), m_kind);
    forget();
}

Temporary::Temporary(Temporary&& other) noexcept
    : m_path(std::exchange(other.m_path, {})), m_kind(other.m_kind), m_slot(std::exchange(other.m_slot, -1))
{
}

Temporary& Temporary::operator=(Temporary&& other) noexcept
{
    Temporary old(std::move(*this));
    m_path = std::exchange(other.m_path, {});
    m_kind = other.m_kind;
    m_slot = std::exchange(other.m_slot, -1);
    return *this;
}

void Temporary::keep()
{
    forget();
    m_path.clear();
}

void Temporary::forget()
{
    if (m_slot >= 0)
        slots[m_slot].state.store(kFree, std::memory_order_release);
    m_slot = -1;
}

InterruptsHeld::InterruptsHeld()
{
    const sigset_t set = interruptSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, &m_previous);
}

InterruptsHeld::~InterruptsHeld()
{
    ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

} // namespace zr::cli
