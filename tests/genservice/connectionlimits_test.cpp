// Clients that do not behave: bodies sent in chunks past the limit, heads with endless
// headers, and connections that send a byte now and then. None of them may stop the service
// from answering a valid request at once.
#include "genservice/genserver.h"
#include "tests/generator/support/requests.h"
#include "tests/genservice/support/testserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace zr::genservice::test {
namespace {

using namespace std::chrono_literals;
using generator::test::presetRequest;

std::string headOf(const std::string& extraHeaders)
{
    return "POST /zr540/queryHeaderFile HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
           extraHeaders;
}

std::string chunked(const std::string& body, std::size_t piece)
{
    std::string framed;
    for (std::size_t at = 0; at < body.size(); at += piece) {
        const std::string part = body.substr(at, piece);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", part.size());
        framed += size + part + "\r\n";
    }
    return framed + "0\r\n\r\n";
}

TEST(ConnectionLimits, AChunkedBodyIsHeldToTheSameLimitAsADeclaredOne)
{
    TestServer server;
    // A valid request, padded past the limit with white space.
    const std::string big = presetRequest(0) + std::string(kMaxRequestBytes + 64 * 1024, ' ');
    const std::string small = presetRequest(0) + std::string(1000, ' ');

    RawConnection over(server.port());
    over.send(headOf("Transfer-Encoding: chunked\r\n\r\n") + chunked(big, 64 * 1024));
    const std::string refused = over.receive(10s);
    EXPECT_TRUE(refused.starts_with("HTTP/1.1 413")) << refused.substr(0, 200);
    EXPECT_NE(refused.find("larger than 1048576 bytes"), std::string::npos) << refused;

    RawConnection under(server.port());
    under.send(headOf("Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n") + chunked(small, 1000));
    const std::string accepted = under.receive(10s);
    EXPECT_TRUE(accepted.starts_with("HTTP/1.1 200")) << accepted.substr(0, 200);
    EXPECT_EQ(server.post("queryHeaderFile", presetRequest(0)).status, 200);
}

TEST(ConnectionLimits, AHeadWithTooManyHeadersIsRefused)
{
    TestServer server;
    std::string padding;
    for (int i = 0; i < 1000; ++i)
        padding += "X-Padding-" + std::to_string(i) + ": 1\r\n";
    const std::string body = presetRequest(0);

    RawConnection connection(server.port());
    connection.send(headOf(padding + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n") + body);
    const std::string answer = connection.receive(10s);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 400")) << answer.substr(0, 200);
    EXPECT_EQ(server.post("queryHeaderFile", presetRequest(0)).status, 200);
}

TEST(ConnectionLimits, AValidRequestIsAnsweredAtOnceWhileSlowSendersAreConnected)
{
    TestServer server;
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(slow.back()->isOpen());
        slow.back()->send("P");
    }
    for (int round = 0; round < 3; ++round) {
        for (auto& connection : slow)
            connection->send("O");
        // The client gives up after 3 s; the service's own time-outs are longer than that.
        httplib::Client client("127.0.0.1", server.port());
        client.set_read_timeout(3, 0);
        const auto answer = client.Post("/zr540/queryHeaderFile", presetRequest(0), "application/json");
        ASSERT_TRUE(answer) << "no answer in round " << round;
        EXPECT_EQ(answer->status, 200);
    }
}

TEST(ConnectionLimits, AThousandSlowSendersHoldNoThreadAValidRequestNeeds)
{
    // The time-outs are set far beyond the client's patience: only a service that serves
    // the valid request beside the slow ones, and not after them, answers in time.
    prepareServiceProcess();
    ConnectionLimits limits;
    limits.requestDeadline = 60s;
    TestServer server(limits);
    const std::string body = presetRequest(0);
    // Silent, a head cut short, a declared body cut short, a chunked body cut short.
    const std::string starts[] = {"", "POST /zr540/queryH",
                                  headOf("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n") + "{",
                                  headOf("Transfer-Encoding: chunked\r\n\r\n") + "10\r\n{\"a\""};
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 1000; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server.port()));
        if (!slow.back()->isOpen())
            GTEST_SKIP() << "this system lets the test open only " << i << " connections";
        slow.back()->send(starts[i % 4]);
    }
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 1000; i += 2)
            slow[i]->send(i % 4 == 0 ? "" : " ");
        // A bare connection: the library's client waits with select(), which cannot watch a
        // socket numbered past 1023.
        RawConnection client(server.port());
        ASSERT_TRUE(client.send(headOf("Connection: close\r\nContent-Length: " + std::to_string(body.size())
                                       + "\r\n\r\n") + body));
        const std::string answer = client.receive(10s);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer.substr(0, 200);
        EXPECT_NE(answer.find("#define"), std::string::npos);
    }
}

// The service's log once it holds `count` lines, or after 5 s.
std::string logOfLines(const TestServer& server, std::size_t count)
{
    std::string log;
    for (int i = 0; i < 500; ++i) {
        log = server.log();
        if (static_cast<std::size_t>(std::count(log.begin(), log.end(), '\n')) >= count)
            break;
        std::this_thread::sleep_for(10ms);
    }
    return log;
}

std::size_t linesWith(const std::string& log, const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++count;
    return count;
}

TEST(ConnectionLimits, TheWorkOfAClientThatHasGoneStopsAndTheServiceGoesOn)
{
    TestServer server;
    const std::string body = presetRequest(0);
    const std::string request = headOf("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n") + body;
    // Clients that leave the moment their request is out: nothing is generated for them,
    // which the log shows as 499.
    for (int i = 0; i < 5; ++i)
        RawConnection(server.port()).sendAndLeave(request);
    // One that leaves halfway through its body: the body cannot be read.
    RawConnection(server.port()).sendAndLeave(request.substr(0, request.size() - body.size() / 2));

    const std::string log = logOfLines(server, 6);
    EXPECT_EQ(linesWith(log, "POST /zr540/queryHeaderFile 499"), 5u) << log;
    EXPECT_EQ(linesWith(log, "POST /zr540/queryHeaderFile 400"), 1u) << log;
    EXPECT_EQ(server.post("queryHeaderFile", presetRequest(0)).status, 200);
}

TEST(ConnectionLimits, WorkPastItsDeadlineIsStoppedWith503)
{
    ConnectionLimits limits;
    limits.workDeadline = 0ms;
    TestServer server(limits);
    for (const char* endpoint : {"queryHeaderFile", "downloadKeilProject"}) {
        SCOPED_TRACE(endpoint);
        const Answer answer = server.post(endpoint, presetRequest(0));
        EXPECT_EQ(answer.status, 503);
        EXPECT_TRUE(answer.body.starts_with("/*\n * zr540-gen-service: request stopped")) << answer.body;
        EXPECT_NE(answer.body.find("request: not answered within 0 ms"), std::string::npos) << answer.body;
    }
}

TEST(ConnectionLimits, ARequestThatIsNotWholeByTheDeadlineEndsItsConnection)
{
    ConnectionLimits limits;
    limits.requestDeadline = 1s;
    TestServer server(limits);
    RawConnection connection(server.port());
    const std::string head = headOf("Content-Length: 10\r\n\r\n");
    const auto start = std::chrono::steady_clock::now();
    bool closed = false;
    // One byte every 100 ms keeps every single read well inside any per-read time-out.
    for (std::size_t i = 0; i < head.size() + 10 && !closed; ++i) {
        connection.send(std::string(1, i < head.size() ? head[i] : ' '));
        closed = connection.closedByService(100ms);
    }
    EXPECT_TRUE(closed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

} // namespace
} // namespace zr::genservice::test
