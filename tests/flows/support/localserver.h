#pragma once
// A generation service stand-in on 127.0.0.1 with an ephemeral port, served from its own
// thread. Each endpoint answers from a queue of scripted answers (the last one repeats),
// any status and body, or a body cut off mid-way; every request is recorded.
#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace zr::test {

struct ScriptedAnswer {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    // The connection is cut after this many bytes of the body, its whole length announced.
    std::optional<std::size_t> cutAfter;
};

struct ReceivedRequest {
    std::string endpoint;
    std::string method;
    std::vector<std::string> contentTypes; // every Content-Type header, in order
    std::string body;
};

class LocalServer final {
public:
    // On an ephemeral port, or on `port` when one is given.
    explicit LocalServer(int port = 0);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int port() const { return m_port; }
    QString baseUrl() const;

    void script(const std::string& endpoint, std::vector<ScriptedAnswer> answers);
    std::vector<ReceivedRequest> received() const;

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<ScriptedAnswer>> m_scripts;
    std::vector<ReceivedRequest> m_received;
};

// A port on 127.0.0.1 that nothing listens on.
int closedPort();

} // namespace zr::test
