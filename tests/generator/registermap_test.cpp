// The register map: the written-down map and the code agree, and each request field
// lands in its bits.
#include "config/observedconfig.h"
#include "generator/registermap.h"
#include "generator/requestparser.h"
#include "tests/generator/support/requests.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace zr::generator::test {
namespace {

using config::ObservedConfig;
namespace key = zr::config::key;

// Parses the request and collects the initialisation writes by register name. A refused request
// records a failure and gives an empty map. Two writes to one register would leave only the later
// value here; another test checks that this does not happen.
std::map<std::string, int> valuesOf(const std::string& request)
{
    const auto settings = parseGenerationRequest(request);
    EXPECT_TRUE(settings) << settings.error();
    std::map<std::string, int> values;
    if (settings) {
        for (const RegisterWrite& w : initWritesOf(*settings))
            values[std::string(w.name)] = w.value;
    }
    return values;
}

TEST(RegisterMapTest, TheDocumentListsEveryRegisterAtItsAddress)
{
    const char* data = std::getenv("ZR_TEST_DATA");
    ASSERT_NE(data, nullptr);
    std::ifstream in(std::string(data) + "/../../docs/register-map.md");
    ASSERT_TRUE(in) << "docs/register-map.md not found";
    std::map<std::string, std::pair<int, int>> documented;
    // Takes the name, the address as two hex digits and the size of 1 or 5 bytes: "| NAME | 0x1F |
    // 1 |" is stored as {31, 1}. Rows of the bit field table do not match, because their second
    // column holds bits such as 7:4.
    const std::regex row(R"(^\| ([A-Z0-9_]+) \| 0x([0-9A-F]{2}) \| ([15]) \|)");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, row))
            documented[m[1]] = {std::stoi(m[2], nullptr, 16), std::stoi(m[3])};
    }
    std::set<int> addresses;
    for (const RegisterInfo& reg : registerTable()) {
        // insert reports false in second when the address is already in the set, which exposes two
        // registers at one address.
        EXPECT_TRUE(addresses.insert(reg.address).second) << reg.name << " shares its address";
        const auto it = documented.find(std::string(reg.name));
        // Has to be fatal, since the next line reads through the iterator.
        ASSERT_NE(it, documented.end()) << reg.name << " is not documented";
        EXPECT_EQ(it->second, std::make_pair(reg.address, reg.size)) << reg.name;
    }
    // The loop shows that each register of the table is documented; equal sizes add the other
    // direction, so a documented register that the table lacks is noticed too.
    EXPECT_EQ(documented.size(), registerTable().size());
}

TEST(RegisterMapTest, InitialisationWritesEachRegisterOnceAndPowersUpLast)
{
    const auto settings = parseGenerationRequest(presetRequest(0));
    ASSERT_TRUE(settings);
    const auto writes = initWritesOf(*settings);
    std::set<int> seen;
    for (const RegisterWrite& w : writes)
        EXPECT_TRUE(seen.insert(w.address).second) << w.name << " written twice";
    // Stops here on an empty list, because back() on an empty vector is undefined.
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().name, "CONFIG");
    // Looks at bit 0 alone, as the other bits of CONFIG vary with the configuration.
    EXPECT_EQ(writes.back().value & 1, 1) << "PWR_UP";
}

TEST(RegisterMapTest, RequestFieldsLandInTheirBits)
{
    // Each case lists only the registers it is about, and the others are not compared. Numbers
    // wider than a byte are split over two registers: 802 is 0x322, so the low one holds 0x22 and
    // the high one 0x03. EN_RXADDR has one bit per pipe, so 0x3F means pipes 0 to 5.
    const struct {
        const char* what;
        int preset;
        std::function<void(ObservedConfig&)> edit;
        std::map<std::string, int> expected;
    } cases[] = {
        {"preset 1: K3M transmitter", 0, nullptr,
         {{"RF_CH", 2}, {"RF_SETUP", 0x0C}, {"PKT_CTRL", 0x2A}, {"CONFIG", 0x01}, {"EN_RXADDR", 0x01},
          {"AUTO_DELAY", 1}, {"TRX_MODE", 0x02}}},
        {"preset 4: enhance receiver", 3, nullptr,
         {{"CONFIG", 0x03}, {"ENH_CTRL", 0x03}, {"TRX_DELAY_L", 281 & 0xFF}, {"TRX_DELAY_H", 281 >> 8},
          {"TRX_MODE", 0x00}}},
        {"preset 3: enhance transmitter, 16-bit timeout", 2, nullptr,
         {{"RX_TIMEOUT_L", 802 & 0xFF}, {"RX_TIMEOUT_H", 802 >> 8}, {"CONFIG", 0x01}}},
        {"preset 6: VX2 at the top channel", 5, nullptr, {{"RF_CH", 80}, {"CONFIG", 0x09}}},
        {"every bound at its top", 0,
         [](ObservedConfig& c) {
             // RF_CH holds the distance from 2400 MHz, so 2485 is expected as 85.
             c.set(key::channel, 2485);
             c.set(key::txPower, 9);
             c.set(key::dataRate, 2);
             c.set(key::crc, 3);
             c.set(key::autoDelayUs, 4000);
             c.set(key::autoMaxCnt, 15);
             c.set(key::txLen, 128);
             c.set(key::txAddrWidth, 2);
         },
         {{"RF_CH", 85}, {"RF_SETUP", 0x26}, {"PKT_CTRL", 0x2B}, {"AUTO_DELAY", 16}, {"RETR_CTRL", 15},
          {"TX_PL_LEN", 128}, {"ADDR_WIDTH", 0x52}}},
        {"multi-pipe on: every pipe the editor selected listens", 0,
         [](ObservedConfig& c) { c.set(key::enMultiPipe, 1); }, {{"EN_RXADDR", 0x3F}}},
        {"little endian and both address skips", 5,
         [](ObservedConfig& c) {
             c.set(key::endian, 0);
             c.set(key::crcSkipAddr, 1);
             c.set(key::scrSkipAddr, 1);
             c.set(key::enWhite, 0);
         },
         {{"PKT_CTRL", 0x16}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto values = valuesOf(editedRequest(c.preset, c.edit));
        // at() throws for a register that initialisation does not write, so a missing one fails
        // the test and is not taken for 0.
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(values.at(name), value) << name;
    }
}

TEST(RegisterMapTest, AddressesComeFromTheNumericListsMostSignificantFirst)
{
    // Edits the JSON itself because the test sets the numeric lists and the pipe flags directly.
    const std::string request = changed(presetRequest(0), [](nlohmann::ordered_json& d) {
        d["txAddr0"] = "";
        d["txAddr"] = {0xCC, 1, 2, 3, 4};
        // Each rxAddr entry holds the pipe's flag first and its list of bytes second: this sets
        // the bytes of pipe 0, and [3][0] below sets the flag of pipe 3.
        d["rxAddr"][0][1] = {9, 8, 7, 6, 5};
        d["enMultiPipe"] = 0;
        d["rxAddr"][3][0] = true;
    });
    const auto settings = parseGenerationRequest(request);
    ASSERT_TRUE(settings) << settings.error();
    const auto addresses = addressWritesOf(*settings);
    // One transmit address and six receive pipes make seven; pipe n stands at index n + 1, so pipe
    // 5 is at index 6. The check is fatal because fixed positions are read next.
    ASSERT_EQ(addresses.size(), 7u);
    EXPECT_EQ(addresses[0].name, "TX_ADDR");
    EXPECT_EQ(addresses[0].bytes, (std::array<int, 5> {0xCC, 1, 2, 3, 4}));
    EXPECT_EQ(addresses[1].name, "RX_ADDR_P0");
    EXPECT_EQ(addresses[1].bytes, (std::array<int, 5> {9, 8, 7, 6, 5}));
    EXPECT_EQ(addresses[6].name, "RX_ADDR_P5");
    // A pipe flagged on does not listen while multi-pipe reception is off.
    EXPECT_EQ(valuesOf(request).at("EN_RXADDR"), 0x01);
}

} // namespace
} // namespace zr::generator::test
