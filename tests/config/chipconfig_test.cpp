/*
 * Checks the configuration record and the small conversions around it: which fields a default
 * record holds and in what order, how an emptied number reads, how bytes turn into hex text and
 * back, and how option values find their labels. Each test starts from its own default record or
 * from literal values, so the tests share no state and can run in any order.
 */
#include "config/chipconfig.h"
#include "config/hexbyte.h"
#include "config/optiontables.h"

#include <gtest/gtest.h>

using namespace zr::config;

TEST(ChipConfig, DefaultsHoldEveryFieldWithoutTheLateKeys)
{
    const auto c = ChipConfig::withDefaults();
    EXPECT_EQ(c.number(key::channel), 2410);
    EXPECT_EQ(c.number(key::endian), 1);
    EXPECT_EQ(c.number(key::enTxNoAck), 1);
    EXPECT_EQ(c.number(key::autoDelayUs), 250);
    EXPECT_EQ(c.number(key::rxMode), 2);
    EXPECT_EQ(c.number(key::whilteListLen), 1);
    EXPECT_EQ(c.text(key::whiteInit), formatHexByte(kWhiteningSeed));
    EXPECT_EQ(c.text(key::bleHead0), "00");
    EXPECT_EQ(c.text(key::txAddr4), "CC");
    // These four keys are absent from a default record until something sets them, so code that
    // reads them has to ask has() first.
    for (const FieldKey late : {key::trxMode, key::isDef, key::channelName, key::txAddr})
        EXPECT_FALSE(c.has(late)) << late.name();
    // Six pipes, each an on/off flag with five address bytes. 204 is hex CC, and only the first
    // pipe starts switched on.
    EXPECT_EQ(c.value(key::rxAddr).dump(),
              "[[true,[204,204,204,204,204]],[false,[204,204,204,204,204]],[false,[204,204,204,204,204]],"
              "[false,[204,204,204,204,204]],[false,[204,204,204,204,204]],[false,[204,204,204,204,204]]]");
}

TEST(ChipConfig, LateKeysTakeTheirPlaceInTheRecordOrder)
{
    // The late keys are set in the reverse of the order expected below, so a record that merely
    // appended them would fail.
    auto c = ChipConfig::withDefaults();
    c.set(key::txAddr, nlohmann::json::array({1, 2, 3, 4, 5}));
    c.set(key::channelName, "2402MHz");
    c.set(key::isDef, true);
    c.set(key::trxMode, 1);
    std::vector<std::string> tail;
    // The last five fields are the four late keys and rxAddr, which stands before them by default.
    for (auto it = c.fields().end() - 5; it != c.fields().end(); ++it)
        tail.push_back(it->first);
    EXPECT_EQ(tail, (std::vector<std::string> {"rxAddr", "trxMode", "is_def", "channel_name", "txAddr"}));
    EXPECT_EQ(c.fields().front().first, "endian");
    const auto json = c.toJson().dump();
    EXPECT_LT(json.find("\"whilteListOffset\""), json.find("\"spiClk\""));
}

TEST(ChipConfig, EmptiedNumberHasNoValueAndIsNullInJson)
{
    auto c = ChipConfig::withDefaults();
    // A null keeps the field in the record but takes its number away: number() gives nullopt,
    // numberOr() its fallback, and the JSON still shows the key.
    c.set(key::txPower, nullptr);
    EXPECT_EQ(c.number(key::txPower), std::nullopt);
    EXPECT_EQ(c.numberOr(key::txPower, 0), 0);
    EXPECT_NE(c.toJson().dump().find("\"txPower\":null"), std::string::npos);
}

TEST(HexByte, ReadsAndWritesBytes)
{
    // One or two hex digits in either case are a byte. Empty text, a letter beyond F and three
    // digits are not.
    struct Row { const char* text; std::optional<int> value; };
    for (const Row& row : {Row {"CC", 204}, Row {"A", 10}, Row {"0a", 10}, Row {"ff", 255}, Row {"0", 0},
                           Row {"", std::nullopt}, Row {"G1", std::nullopt}, Row {"123", std::nullopt}})
        EXPECT_EQ(parseHexByte(row.text), row.value) << row.text;
    // An empty address byte counts as CC, although parseHexByte finds no value in the same text.
    EXPECT_EQ(addressByteOf(""), 204);
    EXPECT_EQ(formatHexByte(204), "CC");
    // No leading zero is written, so `0a` read and written again becomes `A`.
    EXPECT_EQ(formatHexByte(10), "A");
    EXPECT_EQ(formatHexByte(0), "0");
    // Characters that are not hex digits are dropped first and the rest is cut to two: `0x1g2`
    // leaves `012`, then `01`.
    EXPECT_EQ(filterHexByteText("0x1g2"), "01");
    EXPECT_EQ(filterHexByteText("af"), "AF");
    EXPECT_EQ(filterHexByteText("g- "), "");
}

TEST(OptionTables, LabelLookupGivesTheFirstMatchOrEmpty)
{
    EXPECT_EQ(labelOf(chipModeOptions, 1), "VX1");
    EXPECT_EQ(labelOf(spiClkOptions, 8), "8MHz");
    EXPECT_EQ(labelOf(crcOptions, 2), "2bytes");
    EXPECT_EQ(labelOf(lengthFilterOptions, 0), "不过滤");
    // A value without an entry gives an empty label, not the nearest one.
    EXPECT_EQ(labelOf(spiClkOptions, 3), "");
    EXPECT_EQ(labelOf(trxModeOptions, -1), "");
}
