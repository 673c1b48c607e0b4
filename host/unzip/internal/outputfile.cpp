/*
 * Creates or truncates a file behind a single descriptor, writes whole spans to it and closes it
 * once. Both create functions turn a link at the final component into an error of its own and
 * other failures into the system's text. A descriptor of -1 means closed or moved from, which
 * close(), the destructor and move assignment rely on.
 */
#include "host/unzip/internal/outputfile.h"

#include "host/unzip/internal/linkstatus.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zr::host::unzip {

namespace {

std::string errnoText(int code) { return std::generic_category().message(code); }

} // namespace

std::expected<OutputFile, std::string> OutputFile::create(const std::filesystem::path& path)
{
#ifdef _WIN32
    // _wopen has no way to refuse a link, so look first.
    std::error_code error;
    if (std::filesystem::is_symlink(linkStatus(path, error)))
        return std::unexpected("it is a symbolic link; refusing to write through it");
    const int handle = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    int handle = -1;
    do {
        handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (handle < 0 && errno == EINTR);
    // O_NOFOLLOW makes the open fail with ELOOP when the last component is a link, so no separate
    // look beforehand is needed.
    if (handle < 0 && errno == ELOOP)
        return std::unexpected("it is a symbolic link; refusing to write through it");
#endif
    if (handle < 0)
        return std::unexpected(errnoText(errno));
    return OutputFile(handle);
}

#ifndef _WIN32
std::expected<OutputFile, std::string> OutputFile::create(int folder, const std::filesystem::path& name)
{
    int handle = -1;
    do {
        handle = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0 && errno == ELOOP)
        return std::unexpected("it is a symbolic link; refusing to write through it");
    if (handle < 0)
        return std::unexpected(errnoText(errno));
    return OutputFile(handle);
}
#endif

OutputFile::OutputFile(OutputFile&& other) noexcept : m_handle(std::exchange(other.m_handle, -1)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept
{
    // Without this test, assigning an object to itself would close its own file.
    if (this != &other) {
        (void)close();
        m_handle = std::exchange(other.m_handle, -1);
    }
    return *this;
}

// The destructor drops the result of closing, so a caller that must know whether the data was
// stored calls close() first.
OutputFile::~OutputFile() { (void)close(); }

std::expected<void, std::string> OutputFile::write(std::span<const std::uint8_t> data)
{
    while (!data.empty()) {
#ifdef _WIN32
        // _write returns an int, so a piece is capped at 1 GiB: 3 GiB of data takes at least three
        // calls.
        const auto piece = static_cast<unsigned>(std::min<std::size_t>(data.size(), 1u << 30));
        const int written = ::_write(m_handle, data.data(), piece);
#else
        const ssize_t written = ::write(m_handle, data.data(), data.size());
        if (written < 0 && errno == EINTR)
            continue;
#endif
        if (written < 0)
            return std::unexpected(errnoText(errno));
        // A write may take fewer bytes than offered; the loop goes on with the remainder.
        data = data.subspan(static_cast<std::size_t>(written));
    }
    return {};
}

std::expected<void, std::string> OutputFile::close()
{
    if (m_handle < 0)
        return {};
#ifdef _WIN32
    // The handle is cleared before the result is known, so a failed close is not tried again and a
    // second close() succeeds without doing anything.
    const int status = ::_close(std::exchange(m_handle, -1));
#else
    const int status = ::close(std::exchange(m_handle, -1));
#endif
    if (status != 0)
        return std::unexpected(errnoText(errno));
    return {};
}

} // namespace zr::host::unzip
