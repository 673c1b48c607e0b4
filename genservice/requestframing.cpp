#include "genservice/requestframing.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zr::genservice {

namespace {

bool sameWord(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The end of the line starting at `from`, just past its '\n'; npos while it is incomplete.
std::size_t lineEnd(std::string_view received, std::size_t from)
{
    const std::size_t newline = received.find('\n', from);
    return newline == std::string_view::npos ? newline : newline + 1;
}

bool isEmptyLine(std::string_view line)
{
    return line == "\n" || line == "\r\n";
}

} // namespace

bool RequestFraming::isWhole(std::string_view received)
{
    if (m_stage == Stage::Head && !readHead(received))
        return false;
    if (m_stage == Stage::Length)
        return received.size() - m_bodyAt >= m_length;
    if (m_stage == Stage::ChunkSize || m_stage == Stage::Trailer)
        return readChunks(received);
    return true;
}

// The head ends at its first empty line; the headers that frame the body are read then.
bool RequestFraming::readHead(std::string_view received)
{
    // The request line and each header: the head is over at the first empty line after them.
    std::size_t lineAt = m_scanned;
    for (;;) {
        const std::size_t end = lineEnd(received, lineAt);
        if (end == std::string_view::npos) {
            m_scanned = lineAt;
            return false;
        }
        const std::string_view line = received.substr(lineAt, end - lineAt);
        lineAt = end;
        // Empty lines before the request line are skipped by no one: the library refuses them.
        if (isEmptyLine(line))
            break;
    }
    m_bodyAt = lineAt;
    m_stage = Stage::Done;
    // Past the request line, each header "Name: value" line by line.
    const std::string_view head = received.substr(0, m_bodyAt);
    std::size_t at = lineEnd(head, 0);
    while (at != std::string_view::npos && at < head.size()) {
        const std::size_t end = lineEnd(head, at);
        const std::string_view line = head.substr(at, end - at - 1);
        at = end;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view name = trimmed(line.substr(0, colon));
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (sameWord(name, "Transfer-Encoding") && sameWord(value, "chunked")) {
            m_stage = Stage::ChunkSize;
            m_chunkAt = m_bodyAt;
            return true;
        }
        if (sameWord(name, "Content-Length")) {
            std::size_t length = 0;
            const auto [end2, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
            // A length the library will refuse needs no waiting for.
            if (ec != std::errc() || end2 != value.data() + value.size())
                return true;
            m_length = length;
            m_stage = Stage::Length;
        }
    }
    return true;
}

// Chunk by chunk from the one the previous call stopped at: its size line, its bytes and
// their line end; after the last (size 0), trailer lines up to an empty one.
bool RequestFraming::readChunks(std::string_view received)
{
    for (;;) {
        const std::size_t end = lineEnd(received, m_chunkAt);
        if (end == std::string_view::npos)
            return false;
        const std::string_view line = received.substr(m_chunkAt, end - m_chunkAt);
        if (m_stage == Stage::Trailer) {
            m_chunkAt = end;
            if (isEmptyLine(line)) {
                m_stage = Stage::Done;
                return true;
            }
            continue;
        }
        std::size_t size = 0;
        if (std::from_chars(line.data(), line.data() + line.size(), size, 16).ec != std::errc())
            return true; // not a chunk size: the library refuses the body, nothing to wait for
        if (size == 0) {
            m_chunkAt = end;
            m_stage = Stage::Trailer;
            continue;
        }
        // The chunk's bytes and the line end after them.
        if (received.size() < end || received.size() - end < size + 2)
            return false;
        m_chunkAt = end + size + 2;
    }
}

} // namespace zr::genservice
