// The register table: every bit of a register belongs to one field, the configured
// registers say how each field is formed, and the writes follow the table.
#include "generator/internal/driversources.h"
#include "generator/registermap.h"
#include "generator/registertable.h"
#include "generator/requestparser.h"
#include "tests/generator/support/requests.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace zr::generator::test {
namespace {

// The walk goes from the highest bit down, carrying the bit at which the following field has to
// start, so one pass over a register finds gaps, overlaps and a wrong order.
TEST(RegisterTableTest, EveryBitBelongsToExactlyOneFieldHighestFirst)
{
    for (const RegisterInfo& reg : registerTable()) {
        SCOPED_TRACE(std::string(reg.name));
        ASSERT_FALSE(reg.fields.empty());
        // In an 8-bit register `next` starts at 7; a field 7:6 moves it to 5, and a last field
        // ending at bit 0 leaves -1.
        int next = reg.bitCount() - 1;
        for (const BitField& field : reg.fields) {
            SCOPED_TRACE(std::string(field.name));
            EXPECT_EQ(field.high, next) << "a gap or an overlap above this field";
            EXPECT_GE(field.high, field.low);
            next = field.low - 1;
            if (field.isReserved()) {
                EXPECT_TRUE(field.sources.empty());
                EXPECT_EQ(field.valueOf, nullptr);
            } else {
                EXPECT_FALSE(field.formed.empty());
                // A configured register forms every field from the settings; the others
                // are set by the chip at run time.
                EXPECT_EQ(field.valueOf != nullptr, reg.configured);
            }
        }
        EXPECT_EQ(next, -1) << "bits below the last field";
        // Exactly the configured registers of one byte carry a meaningOf; a wider one, or one the
        // chip sets, has none.
        EXPECT_EQ(reg.meaningOf != nullptr, reg.configured && reg.size == 1);
    }
}

TEST(RegisterTableTest, NamesAndAddressesAreUniqueAndFound)
{
    std::set<std::string_view> names;
    std::set<int> addresses;
    for (const RegisterInfo& reg : registerTable()) {
        EXPECT_TRUE(names.insert(reg.name).second) << reg.name;
        EXPECT_TRUE(addresses.insert(reg.address).second) << reg.name;
        // The addresses are compared, so the lookup has to return the table's own entry, not an
        // equal copy.
        EXPECT_EQ(findRegister(reg.name), &reg);
        // Field names have to differ within one register only, hence a new set for each; reserved
        // fields may repeat their name.
        std::set<std::string_view> fieldNames;
        for (const BitField& field : reg.fields)
            EXPECT_TRUE(field.isReserved() || fieldNames.insert(field.name).second) << reg.name << " " << field.name;
    }
    EXPECT_EQ(findRegister("NO_SUCH"), nullptr);
}

TEST(RegisterTableTest, BitsAreWrittenAsTheDocumentWritesThem)
{
    const RegisterInfo* setup = findRegister("RF_SETUP");
    ASSERT_NE(setup, nullptr);
    // A range is written high:low, a one-bit field as its bit number alone.
    EXPECT_EQ(setup->fields.front().bitsText(), "7:6");
    const RegisterInfo* packet = findRegister("PKT_CTRL");
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet->fields[4].name, "CRC_SKIP_ADDR");
    EXPECT_EQ(packet->fields[4].bitsText(), "2");
    EXPECT_EQ(findRegister("TX_ADDR")->fields.front().bitsText(), "39:32");
}

TEST(RegisterTableTest, TheWritesAreTheTableValuesOfEveryConfiguredRegister)
{
    for (int preset = 0; preset < kPresetCount; ++preset) {
        SCOPED_TRACE(preset);
        const auto settings = parseGenerationRequest(presetRequest(preset));
        ASSERT_TRUE(settings) << settings.error();
        // Collects the names of both kinds of write, so that the last loop can compare them with
        // the whole table.
        std::set<std::string_view> written;
        for (const RegisterWrite& w : initWritesOf(*settings)) {
            written.insert(w.name);
            EXPECT_EQ(static_cast<std::uint64_t>(w.value), registerValueOf(*findRegister(w.name), *settings));
        }
        for (const AddressWrite& w : addressWritesOf(*settings)) {
            written.insert(w.name);
            // The first byte ends up highest: five bytes 1, 2, 3, 4, 5 give 0x0102030405.
            std::uint64_t value = 0;
            for (int byte : w.bytes)
                value = value << 8 | static_cast<std::uint64_t>(byte);
            EXPECT_EQ(value, registerValueOf(*findRegister(w.name), *settings));
        }
        // This catches both directions: a configured register that is not written, and a write to
        // one that is not configured.
        for (const RegisterInfo& reg : registerTable())
            EXPECT_EQ(written.count(reg.name), reg.configured ? 1u : 0u) << reg.name;
    }
}

// The driver reaches the chip only through the names the header writes from the table: a
// register, or a one-bit field of STATUS or COMMAND.
TEST(RegisterTableTest, TheDriverUsesOnlyRegistersAndBitsOfTheTable)
{
    const std::string driver(driverSource());
    // Group 1 is the kind and group 2 the rest of the name: ZR540_REG_TX_ADDR gives REG and
    // TX_ADDR.
    const std::regex name(R"(ZR540_(REG|STATUS|CMD)_([A-Z0-9_]+))");
    int seen = 0;
    for (auto it = std::sregex_iterator(driver.begin(), driver.end(), name); it != std::sregex_iterator(); ++it) {
        const std::string kind = (*it)[1];
        const std::string what = (*it)[2];
        ++seen;
        if (kind == "REG") {
            EXPECT_NE(findRegister(what), nullptr) << what;
            continue;
        }
        // CLEAR_ALL is let through without a lookup, as it is not held to be a single bit of the
        // register.
        if (kind == "STATUS" && what == "CLEAR_ALL")
            continue;
        const RegisterInfo* reg = findRegister(kind == "STATUS" ? "STATUS" : "COMMAND");
        ASSERT_NE(reg, nullptr);
        const bool found = std::any_of(reg->fields.begin(), reg->fields.end(),
                                       [&](const BitField& f) { return f.name == what && f.width() == 1; });
        EXPECT_TRUE(found) << kind << " " << what;
    }
    // Guards the loop itself: if the pattern stopped matching the driver's text, no check above
    // would run and they could not fail.
    EXPECT_GT(seen, 10);
    // Its address bursts are as long as the table's address registers.
    EXPECT_EQ(findRegister("TX_ADDR")->size, 5);
    EXPECT_NE(driver.find("zr540_write_burst(ZR540_REG_TX_ADDR, zr540_tx_addr, 5u);"), std::string::npos);
}

} // namespace
} // namespace zr::generator::test
