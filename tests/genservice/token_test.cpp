// The shared token: a service started with one answers only requests that carry it, the
// health check aside, and takes it only from a file nobody but its owner may read.
#include "genservice/genserver.h"
#include "genservice/tokenfile.h"
#include "tests/generator/support/requests.h"
#include "tests/genservice/support/testserver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zr::genservice::test {
namespace {

namespace fs = std::filesystem;

// The row "the token cut short" below spells this out without its last character, so a change here
// needs the same change there.
constexpr const char* kToken = "s3cret-Token_0123456789";

TEST(Token, OnlyRequestsThatCarryTheTokenAreServedButTheHealthCheck)
{
    TestServer server({}, kToken);
    const std::string request = generator::test::presetRequest(0);
    // An authorization of nullopt sends no header at all. The wrong tokens include the right one
    // with a character added and with its last character missing, so a comparison that stops at
    // the shorter length would fail here.
    const struct {
        const char* name;
        const char* method;
        const char* path;
        std::optional<std::string> authorization;
        int status;
    } rows[] = {
        {"no token", "POST", "/zr540/queryHeaderFile", std::nullopt, 401},
        {"a wrong token", "POST", "/zr540/queryHeaderFile", "Bearer wrong", 401},
        {"the token and more", "POST", "/zr540/queryHeaderFile", std::string("Bearer ") + kToken + "x", 401},
        {"the token cut short", "POST", "/zr540/queryHeaderFile", std::string("Bearer s3cret-Token_012345678"), 401},
        {"the token under another scheme", "POST", "/zr540/queryHeaderFile", std::string("Basic ") + kToken, 401},
        {"no token for a project", "POST", "/zr540/downloadKeilProject", std::nullopt, 401},
        {"no token for an unknown path", "GET", "/zr540/other", std::nullopt, 401},
        {"the token", "POST", "/zr540/queryHeaderFile", std::string("Bearer ") + kToken, 200},
        {"the token, the scheme in lower case", "POST", "/zr540/downloadKeilProject",
         std::string("bearer ") + kToken, 200},
        {"the health check without a token", "GET", "/zr540/hello", std::nullopt, 200},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        httplib::Client client("127.0.0.1", server.port());
        httplib::Headers headers;
        if (row.authorization)
            headers.emplace("Authorization", *row.authorization);
        // The body goes only with POST. The refused POST rows offer it whole as well, which is
        // what gives the in=0 in the log check below its meaning.
        const auto answer = std::string(row.method) == "GET"
            ? client.Get(row.path, headers)
            : client.Post(row.path, headers, request, "application/json");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, row.status);
        if (row.status == 401) {
            EXPECT_EQ(answer->get_header_value("WWW-Authenticate"), "Bearer realm=\"zr540-gen-service\"");
            EXPECT_NE(answer->body.find("authorization: "), std::string::npos) << answer->body;
        }
    }
    EXPECT_NE(server.log().find("POST /zr540/queryHeaderFile 401 in=0"), std::string::npos)
        << "a refused body is not read:\n" << server.log();
}

TEST(Token, TheComparisonLooksAtWholeTokens)
{
    // Against "abc" the refused tokens are empty, a prefix, a longer token, one with its last
    // character changed, one with its case changed and a suffix: each defeats a different shortcut
    // in comparing.
    EXPECT_TRUE(isSameToken("abc", "abc"));
    for (const char* offered : {"", "ab", "abcd", "abd", "Abc", "bc"})
        EXPECT_FALSE(isSameToken(offered, "abc")) << offered;
}

class TokenFile : public ::testing::Test {
protected:
    fs::path write(const std::string& text, int mode)
    {
        const fs::path path = m_folder / "token";
        // A row before may have left the file with mode 0400, which its owner cannot open for
        // writing; a new file takes its place.
        fs::remove(path);
        // Binary, so that a line end reaches the disk as the row spells it: in text mode Windows
        // would turn "\n" into "\r\n". The temporary stream closes at the end of the statement, so
        // the mode is set on a finished file.
        std::ofstream(path, std::ios::binary) << text;
#ifndef _WIN32
        ::chmod(path.c_str(), static_cast<mode_t>(mode));
#else
        (void)mode;
#endif
        return path;
    }

    void TearDown() override { fs::remove_all(m_folder); }

    // Built with the fixture, when GoogleTest already knows which test is running. The name is a
    // hash of the test's name, so tests of different names do not share a folder.
    fs::path m_folder = [] {
        const fs::path folder = fs::temp_directory_path()
            / ("zr-token-" + std::to_string(std::hash<std::string>()(
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())));
        fs::create_directories(folder);
        return folder;
    }();
};

TEST_F(TokenFile, IsTakenOnlyWhenItsOwnerAloneMayReadItAndItHoldsOneToken)
{
    // Modes are octal: 0640 adds reading for the group, 0602 writing for others. The row of 5000
    // letters is otherwise a valid token, one visible line, so only the limit of 4096 bytes can
    // refuse it.
    const struct {
        const char* name;
        std::string text;
        int mode;
        // The token, or the end of the refusal after the file's name.
        std::string token;
        std::string refusal;
        // Set on the rows whose refusal comes from the mode alone; with 0600 their text would be
        // accepted.
        bool permissionsMatter = false;
    } rows[] = {
        {"a token and its line end", std::string(kToken) + "\n", 0600, kToken, ""},
        {"a token with a CRLF", std::string(kToken) + "\r\n", 0400, kToken, ""},
        {"readable by everyone", std::string(kToken) + "\n", 0644, "", ": others than its owner may read or write it (mode 0644); chmod 600 it", true},
        {"readable by its group", std::string(kToken) + "\n", 0640, "", ": others than its owner may read or write it (mode 0640); chmod 600 it", true},
        {"writable by others", std::string(kToken) + "\n", 0602, "", ": others than its owner may read or write it (mode 0602); chmod 600 it", true},
        {"empty", "\n", 0600, "", ": holds no token"},
        {"two words", "two words\n", 0600, "", ": the token must be one line of visible ASCII characters, without spaces"},
        {"two lines", "one\ntwo\n", 0600, "", ": the token must be one line of visible ASCII characters, without spaces"},
        {"over 4 KiB", std::string(5000, 'a'), 0600, "", ": larger than 4096 bytes"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
#ifdef _WIN32
        if (row.permissionsMatter)
            continue; // Windows keeps access lists, not these permissions: the folder decides.
#endif
        const fs::path path = write(row.text, row.mode);
        const auto token = readTokenFile(path.string());
        // An empty refusal marks a row that is accepted; the token must come back without its line
        // end, be it LF or CRLF.
        if (row.refusal.empty()) {
            ASSERT_TRUE(token) << token.error();
            EXPECT_EQ(*token, row.token);
        } else {
            ASSERT_FALSE(token);
            EXPECT_EQ(token.error(), path.string() + row.refusal);
        }
    }
    // Some systems let a folder be opened for reading, so it needs a refusal of its own. A missing
    // file is an error too, not an empty token.
    const auto folder = readTokenFile(m_folder.string());
    ASSERT_FALSE(folder);
    EXPECT_NE(folder.error().find("not a regular file"), std::string::npos) << folder.error();
    EXPECT_FALSE(readTokenFile((m_folder / "missing").string()));
}

} // namespace
} // namespace zr::genservice::test
