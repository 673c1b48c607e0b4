// Every bit of every configured register is explained: by a field whose value is what the
// configuration put there, or by a reserved field that is 0.
#include "config/observedconfig.h"
#include "generator/registervalues.h"
#include "generator/requestparser.h"
#include "tests/generator/support/requests.h"

#include <gtest/gtest.h>

namespace zr::generator::test {
namespace {

namespace key = zr::config::key;
using config::ObservedConfig;

// A refused request is reported as a failure but does not end the test; the caller then goes on
// with default settings.
RadioSettings settingsOf(const std::string& request)
{
    const auto settings = parseGenerationRequest(request);
    EXPECT_TRUE(settings) << settings.error();
    return settings.value_or(RadioSettings {});
}

// Builds two numbers while walking the fields of a register: the bits claimed so far, and the
// register value put together again from the field values.
void expectEveryBitExplained(const RadioSettings& settings)
{
    for (const DecodedRegister& reg : registerValuesOf(settings)) {
        SCOPED_TRACE(std::string(reg.name));
        std::uint64_t covered = 0;
        std::uint64_t rebuilt = 0;
        for (const DecodedField& field : reg.fields) {
            SCOPED_TRACE(std::string(field.name));
            // For a field 7:6 the width is 2 and low is 6: (1 << 2) - 1 is 3, shifted to 0xC0.
            const std::uint64_t mask = ((1ULL << field.field->width()) - 1) << field.field->low;
            EXPECT_EQ(covered & mask, 0u) << "bits in two fields";
            covered |= mask;
            rebuilt |= field.value << field.field->low;
            if (field.field->isReserved()) {
                EXPECT_EQ(field.value, 0u) << "a reserved bit is set";
            } else {
                // Nothing of the configured value was cut off to fit the bits.
                EXPECT_EQ(field.value, field.field->valueOf(settings));
            }
        }
        const int bits = reg.info->bitCount();
        // The shift is done in 64 bits because TX_ADDR has 40; for 8 bits the expected mask is
        // 0xFF.
        EXPECT_EQ(covered, (1ULL << bits) - 1) << "bits of no field";
        EXPECT_EQ(rebuilt, reg.value);
    }
}

TEST(RegisterValuesTest, NoBitOfAnyPresetIsUnexplained)
{
    for (int preset = 0; preset < kPresetCount; ++preset) {
        SCOPED_TRACE(preset);
        expectEveryBitExplained(settingsOf(presetRequest(preset)));
    }
}

TEST(RegisterValuesTest, NoBitIsUnexplainedAtTheBoundsEither)
{
    // The first edit takes the channel to 2485, the second to 2400, which the register holds as 85
    // and 0; other keys are moved along with it.
    const std::function<void(ObservedConfig&)> edits[] = {
        [](ObservedConfig& c) {
            c.set(key::channel, 2485);
            c.set(key::txPower, 9);
            c.set(key::crc, 3);
            c.set(key::txLen, 128);
            c.set(key::autoMaxCnt, 15);
            c.set(key::autoDelayUs, 4000);
            c.set(key::enMultiPipe, 1);
        },
        [](ObservedConfig& c) {
            c.set(key::channel, 2400);
            c.set(key::txLen, 0);
            c.set(key::txAddrWidth, 2);
            c.set(key::whilteListOffset, 255);
            c.set(key::whilteListLen, 15);
            c.set(key::whilteListMatchMode, 3);
        },
    };
    for (int preset : {2, 3}) {
        for (const auto& edit : edits)
            expectEveryBitExplained(settingsOf(editedRequest(preset, edit)));
    }
    // These two values are set directly on the settings, without a request, over the defaults of
    // the other members.
    RadioSettings top;
    top.rxTimeoutUs = 65535;
    top.tRxDelayTimeUs = 32767;
    expectEveryBitExplained(top);
}

TEST(RegisterValuesTest, FieldsShowTheirValueBitsAndTheFormsCaption)
{
    const auto registers = registerValuesOf(settingsOf(presetRequest(0)));
    ASSERT_EQ(registers.size(), 30u);
    // The position is fixed here and for TX_ADDR below, so a change in the order of the registers
    // fails too.
    const DecodedRegister& channel = registers[1];
    EXPECT_EQ(channel.name, "RF_CH");
    EXPECT_EQ(channel.hexText(), "0x02");
    // The digits stand in groups of four.
    EXPECT_EQ(channel.binaryText(), "0000 0010");
    ASSERT_EQ(channel.fields.size(), 2u);
    EXPECT_EQ(channel.fields[0].name, "reserved");
    EXPECT_EQ(channel.fields[0].source, "");
    EXPECT_EQ(channel.fields[1].bits, "6:0");
    EXPECT_EQ(channel.fields[1].value, 2u);
    EXPECT_EQ(channel.fields[1].source, "Channel");

    const auto pipes = std::find_if(registers.begin(), registers.end(),
                                    [](const DecodedRegister& r) { return r.name == "EN_RXADDR"; });
    ASSERT_NE(pipes, registers.end());
    EXPECT_EQ(pipes->fields[1].name, "EN_P5");
    // A field formed from two settings names both, in one text with a comma.
    EXPECT_EQ(pipes->fields[1].source, "rxAddr, EnMultiPipe");

    EXPECT_EQ(registers[23].name, "TX_ADDR");
    // TX_ADDR has 40 bits: 0x and ten hex digits make 12 characters, and ten groups of four binary
    // digits need nine spaces between them.
    EXPECT_EQ(registers[23].hexText().size(), 12u);
    EXPECT_EQ(registers[23].binaryText().size(), 40u + 9u);
}

} // namespace
} // namespace zr::generator::test
