// The endpoints over real HTTP on 127.0.0.1: every preset's header and projects, the
// same bytes for the same configuration, and clear 400 answers for bad input.
#include "generator/headerwriter.h"
#include "generator/projectfiles.h"
#include "generator/requestparser.h"
#include "tests/generator/support/requests.h"
#include "tests/genservice/support/testserver.h"
#include "host/unzip/unziparchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace zr::genservice::test {
namespace {

using namespace generator;
using namespace generator::test;

namespace fs = std::filesystem;

// Headers and rejections alike are sent with this type; the tests compare it whole, charset
// included.
constexpr const char* kText = "text/plain; charset=utf-8";

// Bytes are read unchanged, as the comparisons are byte for byte; a file that cannot be opened
// gives an empty text, not an exception.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder for one unpacked project, made by the constructor and deleted with all its contents by
// the destructor. The process id keeps test programs running side by side apart, and the counter
// keeps the folders of one process apart, such as the two a preset needs.
class TempDir {
public:
    TempDir()
    {
        m_path = fs::temp_directory_path()
            / ("zr-genservice-" + std::to_string(::getpid()) + "-" + std::to_string(s_counter++));
        // A folder of this name may be left from an ended process that had the same id; its files
        // must not be taken for unpacked ones.
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempDir() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }

private:
    static inline int s_counter = 0;
    fs::path m_path;
};

// Unpacks the answer the way the tool does: written as temp.zip into the chosen folder
// and extracted there by the tool's own unzip command.
void unpack(const std::string& zipBytes, const fs::path& dir)
{
    const fs::path zip = dir / "temp.zip";
    std::ofstream(zip, std::ios::binary) << zipBytes;
    std::ostringstream out, err;
    const auto unpacked = host::unzipArchive(zip.string(), dir.string(), out, err);
    // ASSERT leaves just this helper, so the calling test goes on; the unzip command's own output
    // is shown with the error.
    ASSERT_TRUE(unpacked.has_value()) << unpacked.error() << "\n" << out.str() << err.str();
}

// A rejection reads as exactly one C comment that names the field and the problem.
void expectRejection(const Answer& answer, const std::string& field, const std::string& problem)
{
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.contentType, kText);
    ASSERT_TRUE(answer.body.starts_with("/*")) << answer.body;
    EXPECT_TRUE(answer.body.ends_with("*/\n")) << answer.body;
    // The closing sign and the line break are the last three characters, so the first closing sign
    // has to be that one: in an 8-byte body it must be found at 5.
    EXPECT_EQ(answer.body.find("*/"), answer.body.size() - 3) << "comment ends early:\n" << answer.body;
    // The search starts at 1 to pass over the opening sign at 0.
    EXPECT_EQ(answer.body.find("/*", 1), std::string::npos) << "nested comment:\n" << answer.body;
    // A part of the text is enough, so a case can give just the start of a problem, as "2486 is
    // out of range", and one answer can be checked for several fields.
    EXPECT_NE(answer.body.find(field + ": " + problem), std::string::npos)
        << "expected \"" << field << ": " << problem << "\" in\n" << answer.body;
}

// request with text put in right after the first occurrence of marker.
std::string withInserted(std::string request, const std::string& marker, const std::string& text)
{
    const std::size_t at = request.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return request.insert(at + marker.size(), text);
}

// request with 100,000 distinct keys the service does not read added at its end, ten bytes
// each: just under the 1 MiB limit.
std::string withManyUnreadKeys(const std::string& request)
{
    // The closing brace is cut off and put back at the end. The members take 100,000 times 10
    // bytes, so 48,576 of the 1,048,576 bytes remain for the request itself.
    std::string body = request.substr(0, request.rfind('}'));
    char member[16];
    for (int i = 0; i < 100'000; ++i) {
        // Five hex digits keep the keys distinct and of one length: the last, 99,999, is 1869f.
        std::snprintf(member, sizeof member, ",\"%05x\":0", i);
        body += member;
    }
    return body + "}";
}

// GoogleTest makes a new fixture object for each test, so each has its own server, whose log holds
// just that test's requests; the logging test counts lines on that ground.
class EndpointsTest : public ::testing::Test {
protected:
    TestServer m_server;
};

// The expected bytes come from the generator, called directly on the same parsed request, so the
// test shows that the service passes them on unchanged over HTTP.
TEST_F(EndpointsTest, EveryPresetGivesItsHeaderAndAProjectThatUnpacks)
{
    for (int preset = 0; preset < kPresetCount; ++preset) {
        SCOPED_TRACE("preset " + std::to_string(preset + 1));
        const std::string request = presetRequest(preset);
        const auto settings = parseGenerationRequest(request);
        ASSERT_TRUE(settings) << settings.error();

        const Answer header = m_server.post("queryHeaderFile", request);
        EXPECT_EQ(header.status, 200) << header.body;
        EXPECT_EQ(header.contentType, kText);
        EXPECT_EQ(header.body, writeHeader(*settings));
        // The role and channel of the preset reach the registers.
        const int channelCode = settings->channel - 2400;
        // The closing colon and space keep a short code from matching a longer one: channel 2402
        // looks for "CH=2: ", which "CH=24: " does not contain.
        EXPECT_NE(header.body.find("CH=" + std::to_string(channelCode) + ": "), std::string::npos);
        EXPECT_NE(header.body.find(settings->isTransmitter() ? "PRIM_RX=0" : "PRIM_RX=1"), std::string::npos);

        const Answer project = m_server.post("downloadKeilProject", request);
        EXPECT_EQ(project.status, 200) << project.body;
        EXPECT_EQ(project.contentType, "application/zip");
        TempDir dir;
        unpack(project.body, dir.path());
        EXPECT_FALSE(fs::exists(dir.path() / "temp.zip"));
        for (const ProjectFile& file : projectFilesOf(*settings))
            EXPECT_EQ(readFile(dir.path() / file.path), file.content) << file.path;
        EXPECT_EQ(readFile(dir.path() / "Driver/easy_reg.h"), header.body);
        EXPECT_TRUE(fs::exists(dir.path() / "Project/ZR540_Demo.uvprojx"));

        const Answer cmake = m_server.post("downloadCMakeProject", request);
        EXPECT_EQ(cmake.status, 200) << cmake.body;
        EXPECT_EQ(cmake.contentType, "application/zip");
        // A second folder, so that a file missing from this project cannot be covered by one the
        // Keil project left.
        TempDir cmakeDir;
        unpack(cmake.body, cmakeDir.path());
        // The format is named here; the call without one above gives the files of the Keil
        // project.
        for (const ProjectFile& file : projectFilesOf(*settings, ProjectFormat::CMake))
            EXPECT_EQ(readFile(cmakeDir.path() / file.path), file.content) << file.path;
        EXPECT_EQ(readFile(cmakeDir.path() / "Driver/easy_reg.h"), header.body);
        EXPECT_TRUE(fs::exists(cmakeDir.path() / "CMakeLists.txt"));
    }
}

TEST_F(EndpointsTest, TheFirstExportFixtureIsAccepted)
{
    const Answer header = m_server.post("queryHeaderFile", firstExportRequest());
    EXPECT_EQ(header.status, 200) << header.body;
    // The run of spaces belongs to the search text, so the column layout of the header is checked
    // with the value.
    EXPECT_NE(header.body.find("#define ZR540_VAL_RF_CH              0x02u"), std::string::npos) << header.body;
}

TEST_F(EndpointsTest, TheSameConfigurationGivesTheSameBytes)
{
    const std::string request = presetRequest(2);
    // Key order, display texts and the test flag do not change the configuration.
    const std::string reordered = changed(request, [](nlohmann::ordered_json& doc) {
        // ordered_json writes its keys in the order they were put in, so copying the members out
        // and adding them from the back gives the same document in reverse order.
        std::vector<std::pair<std::string, nlohmann::ordered_json>> items;
        for (const auto& [key, value] : doc.items())
            items.emplace_back(key, value);
        nlohmann::ordered_json reversed = nlohmann::ordered_json::object();
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            reversed[it->first] = it->second;
        reversed.erase("channel_name");
        reversed["isTest"] = false;
        doc = reversed;
    });
    // If the change had left the text as it was, equal answers would prove nothing.
    ASSERT_NE(reordered, request);

    const Answer header1 = m_server.post("queryHeaderFile", request);
    const Answer header2 = m_server.post("queryHeaderFile", reordered);
    const Answer project1 = m_server.post("downloadKeilProject", request);
    const Answer project2 = m_server.post("downloadKeilProject", reordered);
    // Two equal error answers would also pass the comparisons below, so success is checked first.
    ASSERT_EQ(header1.status, 200);
    ASSERT_EQ(project1.status, 200);
    EXPECT_EQ(header1.body, header2.body);
    EXPECT_EQ(project1.body, project2.body);

    // ... while a changed setting changes the answer.
    const Answer other = m_server.post("queryHeaderFile", changed(request, [](auto& doc) { doc["channel"] = 2403; }));
    EXPECT_NE(other.body, header1.body);
}

TEST_F(EndpointsTest, WhatTheFormCanSendIsAccepted)
{
    const std::string base = presetRequest(0);
    // Each case changes a fresh copy of the request; `what` is printed when the service does not
    // answer 200.
    const struct {
        const char* what;
        std::function<void(nlohmann::ordered_json&)> change;
    } cases[] = {
        {"emptied address texts, carried as 204 in the lists",
         [](auto& doc) {
             // Just the text keys are emptied; the numbers in the txAddr and rxAddr lists stay as
             // the request had them.
             doc["txAddr0"] = "";
             doc["rxAddr4"] = "";
         }},
        {"one-digit and lower-case address texts",
         [](auto& doc) {
             doc["txAddr1"] = "A";
             doc["rxAddr2"] = "0f";
         }},
        {"a length typed in normal mode and kept in enhance", [](auto& doc) {
             doc["workMode"] = 1;
             doc["txLen"] = 100;
         }},
        {"a whole number written with a fraction", [](auto& doc) { doc["channel"] = 2402.0; }},
        {"keys the service does not read", [](auto& doc) { doc["somethingNew"] = {1, 2}; }},
        {"bounds of the form", [](auto& doc) {
             // These sit at the ends of their ranges, txAddrWidth at the lower one. 4000 is also
             // 16 times 250, as the step of autoDelayUs demands.
             doc["channel"] = 2485;
             doc["txPower"] = 9;
             doc["autoDelayUs"] = 4000;
             doc["autoMaxCnt"] = 15;
             doc["txAddrWidth"] = 2;
             doc["rxTimeoutUs"] = 65535;
             doc["tRxDelayTimeUs"] = 32767;
         }},
    };
    for (const auto& c : cases) {
        const Answer answer = m_server.post("queryHeaderFile", changed(base, c.change));
        EXPECT_EQ(answer.status, 200) << c.what << "\n" << answer.body;
    }
}

TEST_F(EndpointsTest, BadInputIsAnsweredWith400NamingTheField)
{
    // Each case spoils one thing in an otherwise accepted request, or replaces the body whole;
    // `field` and `problem`, joined by a colon, are the text looked for in the answer.
    const std::string base = presetRequest(0);
    const struct {
        std::string body;
        std::string field;
        std::string problem;
    } cases[] = {
        {"{\"channel\": 24", "request body", "not valid JSON"},
        {"\x01\x02garbage", "request body", "not valid JSON"},
        {"", "request body", "not valid JSON"},
        {"[1, 2]", "request body", "expected a JSON object, got a list"},
        {changed(base, [](auto& d) { d.erase("channel"); }), "channel", "missing"},
        {changed(base, [](auto& d) { d["channel"] = "2402"; }), "channel", "expected a number, got a text (\"2402\")"},
        {changed(base, [](auto& d) { d["channel"] = 2399; }), "channel", "2399 is out of range, expected 2400 to 2485"},
        {changed(base, [](auto& d) { d["channel"] = 2486; }), "channel", "2486 is out of range"},
        {changed(base, [](auto& d) { d["channel"] = nullptr; }), "channel", "has no value"},
        {changed(base, [](auto& d) { d["channel"] = 2402.5; }), "channel", "2402.5 is not a whole number"},
        {changed(base, [](auto& d) { d["channel"] = 1e30; }), "channel", "1e+30 is out of range"},
        {changed(base, [](auto& d) { d["txAddrWidth"] = 1; }), "txAddrWidth", "1 is out of range, expected 2 to 5"},
        {changed(base, [](auto& d) { d["rxAddrWidth"] = 6; }), "rxAddrWidth", "6 is out of range, expected 2 to 5"},
        {changed(base, [](auto& d) { d["txLen"] = 129; }), "txLen", "129 is out of range, expected 0 to 128"},
        {changed(base, [](auto& d) { d["autoDelayUs"] = 300; }), "autoDelayUs", "300 is not a multiple of 250"},
        {changed(base, [](auto& d) { d["chipMode"] = 3; }), "chipMode", "3 is not a valid choice"},
        {changed(base, [](auto& d) { d["spiClk"] = 3; }), "spiClk", "3 is not a valid choice"},
        {changed(base, [](auto& d) { d["enWhite"] = true; }), "enWhite", "expected a number, got a boolean"},
        {changed(base, [](auto& d) { d["whiteInit"] = 256; }), "whiteInit", "256 is out of range"},
        {changed(base, [](auto& d) { d["txAddr0"] = "1FF"; }), "txAddr0", "\"1FF\" is not a byte"},
        {changed(base, [](auto& d) { d["rxAddr3"] = "G"; }), "rxAddr3", "\"G\" is not a byte"},
        {changed(base, [](auto& d) { d["bleHead0"] = 0; }), "bleHead0", "expected a hex byte text, got a number"},
        // A value that would close or open a comment stays inside the answer's one comment.
        {changed(base, [](auto& d) { d["txAddr2"] = "*/"; }), "txAddr2", "\"* /\" is not a byte"},
        {changed(base, [](auto& d) { d["txAddr3"] = "/*"; }), "txAddr3", "\"/ *\" is not a byte"},
        {changed(base, [](auto& d) { d["txAddr"] = {1, 2, 3}; }), "txAddr", "expected a list of 5 bytes"},
        {changed(base, [](auto& d) { d["txAddr"][4] = 256; }), "txAddr[4]", "256 is not a byte"},
        {changed(base, [](auto& d) { d["rxAddr"].erase(5); }), "rxAddr", "expected a list of 6 pipe entries"},
        {changed(base, [](auto& d) { d["rxAddr"][2] = {1, {1, 2, 3, 4, 5}}; }), "rxAddr[2]",
         "expected [enabled, [5 bytes]]"},
        {changed(base, [](auto& d) { d["rxAddr"][1][1][0] = -1; }), "rxAddr[1][0]", "-1 is not a byte"},
        // Numbers beyond a double and nesting deep enough to exhaust the stack of anything
        // that walks the document.
        {"{\"txPower\":1e400," + base.substr(1), "txPower", "a number too large to read"},
        {withInserted(base, "\"rxAddr\":[", "-1e999,"), "rxAddr", "a number too large to read"},
        {"{\"channel\":2402,\"txAddr\":" + std::string(100000, '[') + std::string(100000, ']') + "}", "request body",
         "nested deeper than 16 levels"},
        {"[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]", "request body", "nested deeper than 16 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field + ": " + c.problem);
        // Both endpoints get each body: a project request that is refused is answered with the
        // same kind of text, not with a zip.
        expectRejection(m_server.post("queryHeaderFile", c.body), c.field, c.problem);
        expectRejection(m_server.post("downloadKeilProject", c.body), c.field, c.problem);
    }
}

TEST_F(EndpointsTest, HeaderBytesSentAsNullAreAnsweredAsAnEmptyTextIs)
{
    const std::string base = presetRequest(0);
    const struct {
        const char* field;
        // The tested byte falls back to 0xCC while the other stays 0x00, so the pair shows which
        // of the two was filled in.
        const char* headerBytes;
    } cases[] = {{"bleHead0", "2: 0xCC 0x00"}, {"bleHead1", "2: 0x00 0xCC"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string asNull = changed(base, [&](auto& d) { d[c.field] = nullptr; });
        const std::string asEmpty = changed(base, [&](auto& d) { d[c.field] = ""; });
        const Answer header = m_server.post("queryHeaderFile", asNull);
        EXPECT_EQ(header.status, 200) << header.body;
        EXPECT_EQ(header.body, m_server.post("queryHeaderFile", asEmpty).body);
        EXPECT_NE(header.body.find(c.headerBytes), std::string::npos) << header.body;
        const Answer project = m_server.post("downloadKeilProject", asNull);
        EXPECT_EQ(project.status, 200) << project.body;
        EXPECT_EQ(project.body, m_server.post("downloadKeilProject", asEmpty).body);
    }
}

TEST_F(EndpointsTest, AMebibyteOfDistinctKeysIsAnsweredWithinTheDeadline)
{
    const std::string request = presetRequest(1);
    const std::string body = withManyUnreadKeys(request);
    // The size has to lie between the two bounds: a smaller body would test little, and one over
    // the limit would be refused for its size, whatever its keys.
    ASSERT_GT(body.size(), 1'000'000u);
    ASSERT_LE(body.size(), kMaxRequestBytes);
    // A request whose work outlives the deadline is answered 503; the client waits 30 s.
    for (const char* endpoint : {"queryHeaderFile", "downloadKeilProject"}) {
        SCOPED_TRACE(endpoint);
        const Answer answer = m_server.post(endpoint, body);
        EXPECT_EQ(answer.status, 200) << answer.body;
        // The same request without the added keys has to give the same bytes, so they leave no
        // trace in the result.
        EXPECT_EQ(answer.body, m_server.post(endpoint, request).body);
    }
}

TEST_F(EndpointsTest, EveryProblemOfARequestIsListed)
{
    const std::string body = changed(presetRequest(0), [](auto& d) {
        d["channel"] = 9999;
        d.erase("crc");
    });
    const Answer answer = m_server.post("queryHeaderFile", body);
    expectRejection(answer, "channel", "9999 is out of range");
    // Both checks look at one answer, and each also demands that it is a single comment, so the
    // problems must be listed inside the same one.
    expectRejection(answer, "crc", "missing");
}

TEST_F(EndpointsTest, AnOversizedBodyIsRefusedAndTheServiceGoesOn)
{
    // One byte over the limit of 1,048,576.
    const std::string body(1024 * 1024 + 1, ' ');
    const Answer refused = m_server.post("queryHeaderFile", body);
    EXPECT_EQ(refused.status, 413);
    EXPECT_TRUE(refused.body.starts_with("/*")) << refused.body;
    // Exactly 1 MiB is still read (and rejected only for its content).
    EXPECT_EQ(m_server.post("queryHeaderFile", std::string(1024 * 1024, ' ')).status, 400);
    EXPECT_EQ(m_server.post("queryHeaderFile", presetRequest(0)).status, 200);
}

TEST_F(EndpointsTest, MangledRequestsNeverBringTheServiceDown)
{
    const std::string request = presetRequest(3);
    // A fixed seed gives the same bodies in each run, so a failure can be repeated.
    std::mt19937 random(540);
    std::vector<std::string> bodies;
    // Cuts the request at 0, 37, 74 and so on, which starts with an empty body and ends short of
    // the full one.
    for (std::size_t cut = 0; cut < request.size(); cut += 37)
        bodies.push_back(request.substr(0, cut));
    for (int i = 0; i < 150; ++i) {
        std::string body = request;
        // Three bytes are overwritten per body; the same place may be drawn twice, and the new
        // byte may equal the old.
        for (int flips = 0; flips < 3; ++flips)
            body[random() % body.size()] = static_cast<char>(random() % 256);
        bodies.push_back(body);
    }
    for (const std::string& body : bodies) {
        const Answer answer = m_server.post(bodies.size() % 2 ? "queryHeaderFile" : "downloadKeilProject", body);
        // 200 is allowed because a changed byte can leave the request valid, for example in a
        // display text.
        ASSERT_TRUE(answer.status == 200 || answer.status == 400) << answer.status << " for " << body;
    }
    EXPECT_EQ(m_server.get("/zr540/hello").body, "hello\n");
}

TEST_F(EndpointsTest, UnknownPathsAndMethodsGetAReadableAnswer)
{
    const Answer unknown = m_server.post("queryFooterFile", presetRequest(0));
    EXPECT_EQ(unknown.status, 404);
    EXPECT_NE(unknown.body.find("POST /zr540/queryHeaderFile"), std::string::npos) << unknown.body;
    // The path exists for POST; asked for with GET it counts as unknown, so the status is 404.
    EXPECT_EQ(m_server.get("/zr540/queryHeaderFile").status, 404);
}

TEST_F(EndpointsTest, EachRequestIsLoggedOnOneLine)
{
    m_server.post("queryHeaderFile", presetRequest(0));
    m_server.post("queryHeaderFile", "not json");
    m_server.get("/zr540/hello");
    // The line is written once the answer is out, by the thread that served the connection,
    // so the lines may come in any order and a moment late.
    std::string log;
    // Up to 500 tries 10 ms apart, so about 5 s of waiting; if the lines do not come, the size
    // check below fails and prints the log.
    for (int i = 0; i < 500; ++i) {
        log = m_server.log();
        // Line breaks are counted, so a line still without its end is not taken as written.
        if (std::count(log.begin(), log.end(), '\n') >= 3)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::istringstream lines(log);
    std::vector<std::string> seen;
    for (std::string line; std::getline(lines, line);)
        seen.push_back(line);
    ASSERT_EQ(seen.size(), 3u) << log;
    // With three lines in all and each text found in exactly one of them, every request has its
    // own line.
    for (const char* expected : {"POST /zr540/queryHeaderFile 200", "POST /zr540/queryHeaderFile 400", "GET /zr540/hello 200"})
        EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                                [&](const std::string& line) { return line.find(expected) != std::string::npos; }),
                  1)
            << expected << "\n" << log;
}

} // namespace
} // namespace zr::genservice::test
