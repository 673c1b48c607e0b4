#pragma once
// Where a request ends in the bytes a client has sent so far: after its head, its declared
// Content-Length or its last chunk. The waiting room uses it to hand a connection to a thread
// only once the request is there whole, so a client that sends slowly holds no thread.
#include <cstddef>
#include <string_view>

namespace zr::genservice {

class RequestFraming final {
public:
    // received is everything the connection has sent since the request began, growing from
    // one call to the next; each call reads only what the previous ones left unread. True
    // once the request is whole, or once it is plain that it cannot become so in a form the
    // library will take (a head or chunk size it will refuse): either way, waiting is over.
    bool isWhole(std::string_view received);

private:
    enum class Stage { Head, Length, ChunkSize, Trailer, Done };

    bool readHead(std::string_view received);
    bool readChunks(std::string_view received);

    Stage m_stage = Stage::Head;
    std::size_t m_scanned = 0;   // where the next search for a line's end starts
    std::size_t m_bodyAt = 0;    // where the body begins
    std::size_t m_length = 0;    // the declared Content-Length
    std::size_t m_chunkAt = 0;   // where the next chunk's size line begins
};

} // namespace zr::genservice
