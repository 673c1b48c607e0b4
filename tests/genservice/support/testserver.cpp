#include "testserver.h"

#include <gtest/gtest.h>

#include <chrono>

namespace zr::genservice::test {

namespace {

Answer answerOf(const httplib::Result& result)
{
    if (!result)
        return {};
    return {result->status, result->get_header_value("Content-Type"), result->body};
}

} // namespace

TestServer::TestServer()
    : m_server([this](std::string_view line) {
          const std::lock_guard lock(m_logMutex);
          m_log += line;
      })
{
    m_port = m_server.bindToAnyPort("127.0.0.1");
    EXPECT_GT(m_port, 0) << "no free loopback port";
    m_thread = std::thread([this] { m_server.serve(); });
    for (int i = 0; i < 200 && !m_server.isRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TestServer::~TestServer()
{
    m_server.stop();
    if (m_thread.joinable())
        m_thread.join();
}

Answer TestServer::post(const std::string& endpoint, const std::string& body)
{
    httplib::Client client("127.0.0.1", m_port);
    client.set_read_timeout(30, 0);
    return answerOf(client.Post(("/zr540/" + endpoint).c_str(), body, "application/json"));
}

Answer TestServer::get(const std::string& path)
{
    httplib::Client client("127.0.0.1", m_port);
    return answerOf(client.Get(path.c_str()));
}

std::string TestServer::log() const
{
    const std::lock_guard lock(m_logMutex);
    return m_log;
}

} // namespace zr::genservice::test
