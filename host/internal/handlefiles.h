#pragma once
// The file operations of the file service, done through folder handles on POSIX systems.
//
// The file scope checks a path that holds no symbolic link, "." or ".." (see
// filescopepath.h). Acting on that text again by name would let another process swap a
// folder of it for a link between the check and the use, and the operation would land
// outside. Here every folder of the path is opened without following any link (openat2
// with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS where the kernel has it, otherwise one openat
// with O_NOFOLLOW per component), and the last component is acted on relative to the
// handle of its folder, never followed either. A path that has gained a link since the
// check fails with ELOOP, so what was checked is what is used. Trees are removed entry by
// entry through handles.
//
// Errors are errno values. Windows has no such calls: the file service keeps its checks of
// the resolved path there.
#ifndef _WIN32

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zr::host::handles {

// An open descriptor, closed when dropped.
class Handle final {
public:
    Handle() = default;
    explicit Handle(int fd) : m_fd(fd) {}
    Handle(Handle&& other) noexcept;
    Handle& operator=(Handle&& other) noexcept;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle();

    int fd() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

template <typename T>
using Outcome = std::expected<T, int>; // the errno of the failing call

struct FolderEntry {
    std::string name;
    bool isDirectory = false; // as the entry's target is, when it is a link
};

// Each takes an absolute path without links, "." or "..".
Outcome<std::string> readFile(const std::filesystem::path& path);
// Whole or nothing: a temporary file in the same folder, written, synced and renamed over
// the target; removed again on any failure. The target's permissions carry over.
Outcome<void> writeFile(const std::filesystem::path& path, std::string_view bytes);
// The same, with the bytes of a regular file. Copying a file onto itself changes nothing.
Outcome<void> copyFile(const std::filesystem::path& from, const std::filesystem::path& to);
Outcome<std::vector<FolderEntry>> listFolder(const std::filesystem::path& path);
// Recursive: every missing folder along the path; an existing folder is fine.
Outcome<void> makeFolder(const std::filesystem::path& path, bool recursive);
// Recursive: the folder and everything below it; a folder that is not there is fine.
Outcome<void> removeFolder(const std::filesystem::path& path, bool recursive);
Outcome<void> removeFile(const std::filesystem::path& path);
// Never replaces an existing target (EEXIST).
Outcome<void> rename(const std::filesystem::path& from, const std::filesystem::path& to);
Outcome<bool> exists(const std::filesystem::path& path);

// The walk that kernels without openat2 take, for tests: false makes every walk use it.
void allowOpenat2(bool allowed);

} // namespace zr::host::handles

#endif
