#include "cli/interruptcleanup.h"

#include "cli/filesteps.h"
#include "cli/temporaryremoval.h"

#include <windows.h>

#include <mutex>
#include <string>
#include <string_view>

namespace zr::cli {

namespace {

// Held by every InterruptsHeld (a thread may hold it more than once) and taken by the
// control handler, which so waits for the steps that must not be cut.
std::recursive_mutex& holdLock()
{
    static std::recursive_mutex lock;
    return lock;
}

BOOL WINAPI onConsoleControl(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        // The lock stays taken: the program ends with the default handling that follows, and
        // no step may start meanwhile on another thread.
        holdLock().lock();
        removeRegisteredTemporaries();
        return FALSE;
    default:
        return FALSE;
    }
}

// Deeper than any project.
constexpr int kMaxFolderDepth = 32;

// Removes a folder with everything in it. A link or a junction inside is removed itself,
// never entered: what it leads to is not the program's.
void removeTree(const std::wstring& path, int depth)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileW(path.c_str());
        return;
    }
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT) && depth < kMaxFolderDepth) {
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring_view name = found.cFileName;
                if (name != L"." && name != L"..")
                    removeTree(path + L"\\" + found.cFileName, depth + 1);
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
    }
    RemoveDirectoryW(path.c_str());
}

} // namespace

// The handler runs on a thread of its own, not inside an interrupted call: any call will do.
void removeTemporaryPath(const char* path, Temporary::Kind kind)
{
    const std::wstring name = pathFromUtf8(path).native();
    if (kind == Temporary::Kind::File)
        DeleteFileW(name.c_str());
    else
        removeTree(name, 0);
}

void removeTemporariesOnInterrupt()
{
    // A Ctrl+C that the program was started to ignore never reaches a handler.
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

InterruptsHeld::InterruptsHeld()
{
    holdLock().lock();
}

InterruptsHeld::~InterruptsHeld()
{
    holdLock().unlock();
}

} // namespace zr::cli
