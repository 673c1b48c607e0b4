#pragma once
// An open file or folder, closed when dropped: a descriptor on POSIX systems, a HANDLE on Windows.
#include <utility>

namespace zr::files {

class FileHandle final {
public:
#ifdef _WIN32
    using Native = void*;
    static constexpr Native kNone = nullptr;
#else
    using Native = int;
    static constexpr Native kNone = -1;
#endif
    FileHandle() = default;
    explicit FileHandle(Native handle) : m_handle(handle) {}
    FileHandle(FileHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, kNone)) {}
    FileHandle& operator=(FileHandle&& other) noexcept
    {
        if (this != &other) {
            close();
            m_handle = std::exchange(other.m_handle, kNone);
        }
        return *this;
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { close(); }

    Native native() const { return m_handle; }
    bool isOpen() const;
    Native release() { return std::exchange(m_handle, kNone); }
    // Closes now, for a close whose failure counts; false when it failed.
    bool close();

private:
    Native m_handle = kNone;
};

} // namespace zr::files
