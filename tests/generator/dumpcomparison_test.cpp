// A register dump against a configuration, and a dump turned back into one.
#include "generator/dumpcomparison.h"

#include "config/generationrequest.h"
#include "generator/requestparser.h"
#include "tests/generator/support/requests.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

namespace zr::generator {
namespace {

// The index counts from 0, so presetSettings(0) is what the texts call preset 1 or the first
// preset.
RadioSettings presetSettings(int index)
{
    const auto settings = parseGenerationRequest(test::presetRequest(index));
    EXPECT_TRUE(settings);
    return settings ? *settings : RadioSettings {};
}

// What zr540_dump prints for the settings, with `change` applied to each register's value
// (nothing leaves the register out), and STATUS last.
std::string dumpOf(const RadioSettings& settings,
                   const std::function<std::optional<std::uint64_t>(std::string_view, std::uint64_t)>& change =
                       [](std::string_view, std::uint64_t v) { return std::optional(v); })
{
    std::string text;
    for (const RegisterInfo& reg : registerTable()) {
        if (!reg.configured)
            continue;
        // The width is two hex digits per byte: a register of one byte prints as 0x30, one of five
        // bytes with ten digits, leading zeros kept.
        if (const auto value = change(reg.name, registerValueOf(reg, settings)))
            text += fmt::format("ZR540 0x{:02X} {} 0x{:0{}X}\n", reg.address, reg.name, *value, reg.size * 2);
    }
    // STATUS is not a configured register, so the loop leaves it out and it is added by hand with
    // a fixed value.
    return text + "ZR540 0x30 STATUS 0x0E\n";
}

// A dump that cannot be read fails the test here, and the empty dump returned lets the caller go
// on without touching a missing value.
RegisterDump read(const std::string& text)
{
    auto dump = readRegisterDump(text, "board.txt");
    EXPECT_TRUE(dump) << dump.error().text();
    return dump ? *dump : RegisterDump {};
}

// Damages a dump of preset 1 in three ways: one value replaced, bits flipped in another, one
// register left out. The comparison must report each in its own way and leave the other registers
// in agreement.
TEST(DumpComparison, NamesEachDifferingFieldAndComparesNoRegisterTheDumpLacks)
{
    const RadioSettings settings = presetSettings(0);
    const RegisterDump dump = read(dumpOf(settings, [](std::string_view reg, std::uint64_t v) -> std::optional<std::uint64_t> {
        // The channel is 2400 MHz plus the register's value, so 48 reads as 2448 MHz, while the
        // preset's 2402 MHz is a value of 2.
        if (reg == "RF_CH")
            return 48; // 2448 MHz
        // Flipping bits 0 and 2 makes both fields differ whatever value the preset has; writing a
        // fixed value might happen to match it.
        if (reg == "RF_SETUP")
            return v ^ 0x05; // DR and a bit of PWR
        if (reg == "RX_ADDR_P5")
            return std::nullopt;
        return v;
    }));
    const DumpComparison comparison = compareDump(dump, settings);
    // 2, 27 and 1 add up to the 30 configured registers. STATUS is in the dump but in none of
    // these counts.
    EXPECT_EQ(comparison.summary(), "2 registers differ in 3 bit fields, 27 agree, 1 is not in the dump");

    std::vector<std::string> lines;
    for (const DumpRegisterComparison& row : comparison.registers) {
        for (const DumpFieldDifference& d : row.fields)
            lines.push_back(fmt::format("line {}: {} ({}): {}", row.line, d.name, d.source, d.meaning));
    }
    EXPECT_EQ(lines, (std::vector<std::string> {
                         "line 2: RF_CH.CH (Channel): CH = 48, 2448 MHz; the configuration says 2402 MHz",
                         "line 3: RF_SETUP.PWR (TxPower): PWR = 2, 2 dBm; the configuration says 3 dBm",
                         "line 3: RF_SETUP.DR (DataRate): DR = 1, 2M; the configuration says 1M",
                     }));

    // Copies the row of the named register, or gives nothing when the comparison has no such row,
    // so a missing row can be told from a row with the wrong state.
    const auto stateOf = [&](std::string_view name) {
        const auto it = std::ranges::find(comparison.registers, name, [](const auto& r) { return r.info->name; });
        return it == comparison.registers.end() ? std::optional<DumpRegisterComparison>() : *it;
    };
    const auto missing = stateOf("RX_ADDR_P5");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->state, DumpState::NotInDump);
    EXPECT_FALSE(missing->chip);
    // Read-only and run-time registers are shown, never compared.
    const auto status = stateOf("STATUS");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->state, DumpState::NotCompared);
    EXPECT_EQ(status->chip, 0x0Eu);
    EXPECT_EQ(stateOf("CONFIG")->state, DumpState::Agrees);
}

// Every preset dumped reads back as a configuration that writes the same registers.
TEST(DumpImport, EveryPresetReadsBackToTheSameRegisters)
{
    for (int preset = 0; preset < test::kPresetCount; ++preset) {
        SCOPED_TRACE(preset + 1);
        // The round trip goes from settings to dump text, to an imported document, to a request
        // and back to settings. Both ends are compared as registers and not as documents, because
        // some settings, such as the SPI clock, leave no trace in a dump.
        const RadioSettings settings = presetSettings(preset);
        const auto imported = importDump(read(dumpOf(settings)), "board.txt");
        ASSERT_TRUE(imported) << imported.error().text();
        const auto again = parseGenerationRequest(config::generationRequestOf(imported->document));
        ASSERT_TRUE(again) << again.error();
        // 30 is the full number of configured registers, so none was skipped on the way.
        EXPECT_EQ(compareDump(read(dumpOf(*again)), settings).summary(), "no register differs, 30 agree");
        // The SPI clock is in no register, so it always comes from the first preset.
        EXPECT_TRUE(std::ranges::any_of(imported->warnings, [](const DumpProblem& w) {
            return w.text() == "SPI clock: no register holds the SPI clock; spiClk keeps 1 of the first preset";
        }));
    }
}

TEST(DumpImport, TellsWhatTheRegistersCannotTell)
{
    // Preset 1: K3M, multi-pipe reception off.
    const auto imported = importDump(read(dumpOf(presetSettings(0))), "board.txt");
    ASSERT_TRUE(imported) << imported.error().text();
    // EN_RXADDR appears twice because its clear bits leave two separate settings open: the
    // multi-pipe switch and the selection of pipes in the address editor. Each warning names the
    // value that was kept, and the SPI clock's has no line because no register stands behind it.
    EXPECT_EQ(dumpProblemLines("board.txt", imported->warnings),
              "board.txt: line 5: WHITE_INIT: chip mode K3M always whitens with the seed 0x7F, so the dump does not "
              "tell the configuration's own seed; whiteInit keeps \"7F\" of the first preset\n"
              "board.txt: line 9: EN_RXADDR: no pipe 1 to 5 listens, so the dump does not tell whether multi-pipe "
              "reception is on; enMultiPipe keeps 0 of the first preset\n"
              "board.txt: SPI clock: no register holds the SPI clock; spiClk keeps 1 of the first preset\n"
              "board.txt: line 9: EN_RXADDR: multi-pipe reception is off, so the dump does not tell which of pipes 1 "
              "to 5 the address editor had selected; all five are, as in the first preset");
}

TEST(DumpImport, RefusesRegistersNoConfigurationWrites)
{
    const RadioSettings settings = presetSettings(0);
    // Gives the refusal's text, or "imported" if the import goes through, so that a missing
    // refusal shows up as a plain text difference. Each case below changes a single register of an
    // otherwise valid dump.
    const auto refusal = [&](const std::function<std::optional<std::uint64_t>(std::string_view, std::uint64_t)>& change) {
        const auto imported = importDump(read(dumpOf(settings, change)), "board.txt");
        return imported ? std::string("imported") : imported.error().text();
    };
    // An import cannot do without a register, whereas compareDump() above merely counts one as not
    // in the dump.
    EXPECT_EQ(refusal([](std::string_view reg, std::uint64_t v) {
                  return reg == "RF_CH" ? std::nullopt : std::optional(v);
              }),
              "board.txt: lacks RF_CH: a configuration needs every register zr540_init() writes");
    // The preset writes 0x01. Setting bit 7 makes it 0x81, whose upper four bits read 8.
    EXPECT_EQ(refusal([](std::string_view reg, std::uint64_t v) { return reg == "CONFIG" ? v | 0x80 : v; }),
              "board.txt: line 1: CONFIG: 0x81 is no value a configuration writes: reserved bits 7:4 = 8; the "
              "configuration writes 0");
    EXPECT_EQ(refusal([](std::string_view reg, std::uint64_t v) { return reg == "EN_RXADDR" ? v & ~1ULL : v; }),
              "board.txt: line 9: EN_RXADDR: bit 0 is clear, but pipe 0 always listens");
    // 0x7F is 127, and 2400 + 127 = 2527. The highest channel, 2485, is a register value of 85.
    EXPECT_EQ(refusal([](std::string_view reg, std::uint64_t v) { return reg == "RF_CH" ? 0x7F : v; }),
              "board.txt: line 2: RF_CH: channel: 2527 is out of range, expected 2400 to 2485");
    // 0x100 flips bit 8, the lowest bit of the shared part Addr[39:8], so its last hex digit turns
    // from C to D. A change in the lowest byte would not break this rule, since the shared part
    // starts above it.
    EXPECT_EQ(refusal([](std::string_view reg, std::uint64_t v) { return reg == "RX_ADDR_P3" ? v ^ 0x100 : v; }),
              "board.txt: line 28: RX_ADDR_P3: pipes 1 to 5 share Addr[39:8], but pipe 3 has 0xCCCCCCCD where pipe 1 "
              "has 0xCCCCCCCC");
}

} // namespace
} // namespace zr::generator
