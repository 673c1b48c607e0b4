/*
 * Runs an httplib server on a thread of its own and lets the test decide its answers. The POST
 * handler records each request, takes the next scripted answer for its endpoint and sends it whole
 * or cut short. The handler runs on the server's threads while script() and received() are called
 * from the test's, so m_mutex guards both the queues and the record. The constructor binds, starts
 * the thread and waits for the server to run, in that order, so baseUrl() can be requested once it
 * returns.
 */
#include "tests/flows/support/localserver.h"

#include <httplib.h>

#include <QTcpServer>
#include <chrono>

namespace zr::test {

LocalServer::LocalServer(int port) : m_server(std::make_unique<httplib::Server>())
{
    m_server->Post(R"(/zr540/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
        ReceivedRequest seen {request.matches[1], request.method, {}, request.body};
        // The headers are a multimap, so a Content-Type sent twice shows up as two entries instead
        // of one hiding the other.
        const auto types = request.headers.equal_range("Content-Type");
        for (auto it = types.first; it != types.second; ++it)
            seen.contentTypes.push_back(it->second);
        std::lock_guard lock(m_mutex);
        m_received.push_back(seen);
        // An endpoint without a script gets an empty queue here and answers 404, but its request
        // is already recorded.
        auto& queue = m_scripts[seen.endpoint];
        if (queue.empty()) {
            response.status = 404;
            return;
        }
        // A copy, because the erase below would leave a reference to the front dangling.
        const ScriptedAnswer answer = queue.front();
        // With answers A and B scripted, three requests get A, B and B.
        if (queue.size() > 1)
            queue.erase(queue.begin());
        response.status = answer.status;
        if (!answer.cutAfter) {
            response.set_content(answer.body, answer.contentType.c_str());
            return;
        }
        // A provider that stops early makes the server drop the connection.
        response.set_content_provider(
            answer.body.size(), answer.contentType,
            [body = answer.body, cut = *answer.cutAfter](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // With a cut of 3 in a body of 10 bytes, bytes 0 to 2 go out although 10 were
                // announced.
                if (offset < cut)
                    sink.write(body.data() + offset, cut - offset);
                return false;
            });
    });
    // One request per connection: a connection left open would hold the server's stop for
    // the whole keep-alive time.
    m_server->set_keep_alive_max_count(1);
    if (port == 0)
        m_port = m_server->bind_to_any_port("127.0.0.1");
    else if (m_server->bind_to_port("127.0.0.1", port))
        m_port = port;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalServer::~LocalServer()
{
    // stop() makes the listening call return, without which join() would wait forever.
    m_server->stop();
    m_thread.join();
}

QString LocalServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/zr540/").arg(m_port);
}

void LocalServer::script(const std::string& endpoint, std::vector<ScriptedAnswer> answers)
{
    std::lock_guard lock(m_mutex);
    // Replaces what is left of an earlier script instead of adding to it.
    m_scripts[endpoint] = std::move(answers);
}

std::vector<ReceivedRequest> LocalServer::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

int closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace zr::test
