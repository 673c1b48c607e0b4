// A burst of large concurrent requests leaves the service holding what it held before: the
// memory the requests took goes back to the system once they are answered.
#include "genservice/genserver.h"
#include "tests/generator/support/requests.h"
#include "tests/genservice/support/testserver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <vector>

namespace zr::genservice::test {
namespace {

using namespace std::chrono_literals;

// Resident bytes of this process; 0 where the system does not tell them this way.
std::size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    if (!(statm >> pages >> resident))
        return 0;
    return resident * 4096;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(MemoryReturn, ABurstOfLargeRequestsLeavesResidentMemoryWhereItWas)
{
#ifdef _WIN32
    GTEST_SKIP() << "resident memory is read from /proc/self/statm, which Windows lacks (under Wine the file "
                    "tells of Wine's own process)";
#endif
    if (residentBytes() == 0)
        GTEST_SKIP() << "resident memory is read from /proc/self/statm, which this system lacks";
    if (kSanitized)
        GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine on purpose";
    prepareServiceProcess();
    TestServer server;
    // A valid request and 80,000 keys the service does not read: just under 1 MB, and what
    // costs the parser most memory for its size.
    std::string keys;
    for (int i = 0; i < 80'000; ++i)
        keys += ",\"k" + std::to_string(100'000 + i) + "\":0";
    std::string big = generator::test::presetRequest(0);
    big.insert(big.rfind('}'), keys);
    ASSERT_LT(big.size(), kMaxRequestBytes);
    const std::string request = "POST /zr540/queryHeaderFile HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                                "Content-Length: " + std::to_string(big.size()) + "\r\n\r\n" + big;

    ASSERT_EQ(server.post("queryHeaderFile", generator::test::presetRequest(0)).status, 200);
    const std::size_t idle = residentBytes();
    std::vector<std::string> answers(64);
    {
        std::vector<std::jthread> clients;
        for (std::string& answer : answers)
            clients.emplace_back([&] {
                RawConnection connection(server.port());
                connection.send(request);
                answer = connection.receive(60s).substr(0, 12);
            });
    }
    for (const std::string& answer : answers)
        EXPECT_EQ(answer, "HTTP/1.1 200");
    // The last answer is written just before the memory is given back: wait for that, not for a time.
    const std::size_t bound = idle + 16 * 1024 * 1024;
    std::size_t after = residentBytes();
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;
         after >= bound && std::chrono::steady_clock::now() < deadline; after = residentBytes())
        std::this_thread::sleep_for(10ms);
    EXPECT_LT(after, bound) << "idle " << idle / 1024 << " KiB, after the burst " << after / 1024
                                               << " KiB";
}

} // namespace
} // namespace zr::genservice::test
