#pragma once
// A generation service on an ephemeral loopback port for the length of one test.
#include "genserver.h"

#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>

namespace zr::genservice::test {

struct Answer {
    int status = 0;
    std::string contentType;
    std::string body;
};

class TestServer final {
public:
    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return m_port; }
    // POSTs `body` as application/json to /zr540/<endpoint>; status 0 when no answer came.
    Answer post(const std::string& endpoint, const std::string& body);
    Answer get(const std::string& path);
    // The log written so far (one line per request).
    std::string log() const;

private:
    mutable std::mutex m_logMutex;
    std::string m_log;
    GenServer m_server;
    int m_port = -1;
    std::thread m_thread;
};

} // namespace zr::genservice::test
