// The waiting room hands a request on as soon as it is whole, and not before: a request
// taken for whole too early holds a worker thread while its client dribbles the rest, one
// never taken for whole waits out its deadline and is refused.
#include "genservice/requestframing.h"

#include <gtest/gtest.h>

#include <string>

namespace zr::genservice {
namespace {

struct Case {
    const char* name;
    std::string bytes;
    // How many of the bytes make the request whole; npos: it never is, they must wait.
    std::size_t wholeAt;
};

const std::string kHead = "POST /zr540/queryHeaderFile HTTP/1.1\r\nHost: x\r\n";

TEST(RequestFraming, ARequestIsWholeExactlyWhenItsLastByteHasCome)
{
    const std::string get = "GET /zr540/hello HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string bareLines = "GET /zr540/hello HTTP/1.1\nHost: x\n\n";
    const std::string declared = kHead + "content-length: 5\r\n\r\n{}   ";
    const std::string declaredZero = kHead + "Content-Length: 0\r\n\r\n";
    const std::string chunked = kHead + "Transfer-Encoding: chunked\r\n\r\n3\r\n{} \r\na;ext=1\r\n0123456789\r\n0\r\n\r\n";
    const std::string trailer = kHead + "Transfer-Encoding: Chunked\r\n\r\n2\r\n{}\r\n0\r\nX-Sum: 1\r\n\r\n";
    // A chunk holding what looks like the last chunk is not the end.
    const std::string lookalike = kHead + "Transfer-Encoding: chunked\r\n\r\n7\r\n0\r\n\r\n{}\r\n0\r\n\r\n";
    const std::string followed = declared + "GET /zr540/hello HTTP/1.1\r\n";
    const std::string badLength = kHead + "Content-Length: 5x\r\n\r\n";
    const std::string badChunk = kHead + "Transfer-Encoding: chunked\r\n\r\nzz\r\n";
    const Case cases[] = {
        {"a head without a body", get, get.size()},
        {"lines that end in a bare line feed", bareLines, bareLines.size()},
        {"a declared length, any spelling", declared, declared.size()},
        {"a declared length of zero", declaredZero, declaredZero.size()},
        {"chunks, one with an extension", chunked, chunked.size()},
        {"chunks and a trailer", trailer, trailer.size()},
        {"a chunk that holds a last chunk's bytes", lookalike, lookalike.size()},
        {"the next request behind it", followed, declared.size()},
        {"a head cut short", kHead, std::string::npos},
        {"a declared body cut short", declared.substr(0, declared.size() - 1), std::string::npos},
        // Bytes the library will refuse need no waiting for: it refuses them at once.
        {"a length that is no number", badLength, badLength.size()},
        {"a chunk size that is no number", badChunk, badChunk.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Byte by byte, as the slowest client sends it, and all at once.
        RequestFraming slow;
        std::size_t wholeAt = std::string::npos;
        for (std::size_t n = 1; n <= c.bytes.size() && wholeAt == std::string::npos; ++n) {
            if (slow.isWhole(std::string_view(c.bytes).substr(0, n)))
                wholeAt = n;
        }
        EXPECT_EQ(wholeAt, c.wholeAt);
        RequestFraming fast;
        EXPECT_EQ(fast.isWhole(c.bytes), c.wholeAt != std::string::npos);
    }
}

} // namespace
} // namespace zr::genservice
