#include "cli/interruptcleanup.h"

#include "cli/temporaryremoval.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace zr::cli {

namespace {

// Deeper than any project; it bounds the handler's use of the stack.
constexpr int kMaxFolderDepth = 32;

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

void removeTemporaryPath(const char* path, Temporary::Kind kind)
{
    if (kind == Temporary::Kind::File)
        ::unlink(path);
    else
        removeEntryAt(AT_FDCWD, path, 0);
}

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
