// The generated driver against the chip model: for every preset and random configurations
// on the host, and for one configuration per data rate and chip mode on an emulated
// Cortex-M0. Each run is one program holding the drivers of all its configurations; it
// checks the registers against the header, the order of the writes, a send, a receive
// and a send the chip does not see acknowledged (tests/chipmodel/model/driverchecks.c).
#include "tests/generator/support/ccompiler.h"
#include "tests/chipmodel/support/modelprogram.h"
#include "config/observedconfig.h"
#include "config/optiontables.h"
#include "tests/chipmodel/support/randomrequests.h"
#include "generator/dumpcomparison.h"
#include "generator/requestparser.h"
#include "tests/generator/support/requests.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace zr::chipmodel::test {
namespace {

namespace fs = std::filesystem;
namespace key = zr::config::key;
using generator::test::compilerInstalled;

constexpr int kRandomConfigurations = 50;
// A run takes well under a second; QEMU that has not answered by then never will.
constexpr int kRunSeconds = 60;

ModelCase caseOf(std::string name, const std::string& request)
{
    const auto settings = generator::parseGenerationRequest(request);
    EXPECT_TRUE(settings) << name << ": " << settings.error();
    return {std::move(name), settings ? *settings : generator::RadioSettings {}};
}

// Every preset, and the payload lengths at their bounds: an empty payload moves no data
// byte at all, the largest fills the FIFO.
std::vector<ModelCase> presetAndEdgeCases()
{
    std::vector<ModelCase> cases;
    for (int preset = 0; preset < generator::test::kPresetCount; ++preset)
        cases.push_back(caseOf("preset " + std::to_string(preset + 1), generator::test::presetRequest(preset)));
    const auto lengths = [](int length) {
        return [length](config::ObservedConfig& c) {
            c.set(key::txLen, length);
            c.set(key::rxLen, length);
        };
    };
    cases.push_back(caseOf("empty payloads, transmitter", generator::test::editedRequest(0, lengths(0))));
    cases.push_back(caseOf("empty payloads, enhance receiver", generator::test::editedRequest(3, lengths(0))));
    cases.push_back(caseOf("128-byte payloads, transmitter", generator::test::editedRequest(0, lengths(128))));
    cases.push_back(caseOf("128-byte payloads, receiver", generator::test::editedRequest(1, lengths(128))));
    return cases;
}

class DriverOnModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string why = generator::test::whyToolsCannotRunHere(); !why.empty())
            GTEST_SKIP() << why;
        m_dir = fs::temp_directory_path() / ("zr-chipmodel-" + std::to_string(::getpid()) + "-"
                                             + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override
    {
        if (!m_dir.empty() && !HasFailure())
            fs::remove_all(m_dir);
    }

    // CI installs every tool (scripts/install-deps.sh); there a missing one is a fault.
    bool toolsInstalled(ModelTarget target)
    {
        for (const std::string& tool : toolsOf(target)) {
            if (compilerInstalled(tool))
                continue;
            if (std::getenv("CI"))
                ADD_FAILURE() << tool << " is not installed; scripts/install-deps.sh installs it";
            return false;
        }
        return true;
    }

    void expectEveryCasePasses(ModelTarget target, const std::vector<ModelCase>& cases)
    {
        const ModelProgram program = buildModelProgram(target, cases, m_dir);
        ASSERT_FALSE(program.path.empty()) << program.messages;
        const ModelRun run = runModelProgram(target, program.path, kRunSeconds);
        std::cout << run.output;
        for (const std::string& failure : run.failures())
            ADD_FAILURE() << failure;
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.passes(), int(cases.size())) << run.output;
        expectDumpsAgree(run, cases);
    }

    // Each check's zr540_dump, read as `zr540 check --dump` reads it, holds exactly what the
    // configuration writes, every register of it.
    static void expectDumpsAgree(const ModelRun& run, const std::vector<ModelCase>& cases)
    {
        const auto dumps = run.dumps();
        for (const ModelCase& c : cases) {
            const auto it = dumps.find(c.name);
            if (it == dumps.end()) {
                ADD_FAILURE() << c.name << ": no dump";
                continue;
            }
            const auto dump = generator::readRegisterDump(it->second, "dump");
            ASSERT_TRUE(dump) << c.name << ":\n" << dump.error().text() << "\n" << it->second;
            EXPECT_EQ(dump->warnings, std::vector<generator::DumpProblem> {}) << c.name;
            const generator::DumpComparison comparison = generator::compareDump(*dump, c.settings);
            EXPECT_EQ(comparison.summary(), "no register differs, 30 agree") << c.name << ":\n" << it->second;
            // STATUS, read last, is shown but not compared.
            ASSERT_FALSE(comparison.registers.empty());
            EXPECT_EQ(comparison.registers.back().info->name, "STATUS") << c.name;
            EXPECT_EQ(comparison.registers.back().state, generator::DumpState::NotCompared) << c.name;
        }
    }

    fs::path m_dir;
};

TEST_F(DriverOnModelTest, EveryPresetAndEdgeLengthOnTheHost)
{
    if (!toolsInstalled(ModelTarget::Host))
        GTEST_SKIP() << "a host C compiler is not installed";
    expectEveryCasePasses(ModelTarget::Host, presetAndEdgeCases());
}

// A fixed seed by default, so that a failure comes back; ZR_CHIPMODEL_SEED tries others.
std::vector<ModelCase> randomCases()
{
    const char* seedText = std::getenv("ZR_CHIPMODEL_SEED");
    const unsigned seed = seedText ? unsigned(std::strtoul(seedText, nullptr, 10)) : 540u;
    ::testing::Test::RecordProperty("seed", int(seed));
    std::mt19937 random(seed);
    std::vector<ModelCase> cases;
    while (int(cases.size()) < kRandomConfigurations) {
        const std::string request = randomRequest(random);
        const auto settings = generator::parseGenerationRequest(request);
        EXPECT_TRUE(settings) << "the form made a request the generator refuses:\n"
                              << settings.error() << "\n" << request;
        if (!settings)
            return cases;
        cases.push_back({"random " + std::to_string(cases.size() + 1) + " (seed " + std::to_string(seed) + ")",
                         *settings});
    }
    return cases;
}

TEST_F(DriverOnModelTest, RandomConfigurationsOnTheHost)
{
    if (!toolsInstalled(ModelTarget::Host))
        GTEST_SKIP() << "a host C compiler is not installed";
    const std::vector<ModelCase> cases = randomCases();
    ASSERT_EQ(int(cases.size()), kRandomConfigurations);
    expectEveryCasePasses(ModelTarget::Host, cases);
}

// The same configurations as on the host on the Cortex-M0: what each one's zr540_dump prints
// over semihosting reads back as its configuration. Each configuration's buffers take RAM of
// their own, so the micro:bit's 16 KiB hold some 20 at a time.
TEST_F(DriverOnModelTest, EveryPresetAndRandomConfigurationOnAnEmulatedCortexM0)
{
    if (!toolsInstalled(ModelTarget::CortexM0))
        GTEST_SKIP() << "arm-none-eabi-gcc or qemu-system-arm is not installed";
    constexpr std::size_t kCasesPerRun = 20;
    std::vector<ModelCase> cases = presetAndEdgeCases();
    const std::vector<ModelCase> random = randomCases();
    ASSERT_EQ(int(random.size()), kRandomConfigurations);
    cases.insert(cases.end(), random.begin(), random.end());
    for (std::size_t first = 0; first < cases.size(); first += kCasesPerRun) {
        const auto last = cases.begin() + std::ptrdiff_t(std::min(cases.size(), first + kCasesPerRun));
        expectEveryCasePasses(ModelTarget::CortexM0, {cases.begin() + std::ptrdiff_t(first), last});
    }
}

// One configuration for each data rate and each chip mode: every chip mode at every data
// rate, transmitters and receivers, normal and enhance mode among them.
TEST_F(DriverOnModelTest, EachDataRateAndChipModeOnAnEmulatedCortexM0)
{
    if (!toolsInstalled(ModelTarget::CortexM0))
        GTEST_SKIP() << "arm-none-eabi-gcc or qemu-system-arm is not installed";
    std::vector<ModelCase> cases;
    int preset = 0;
    for (const auto& chipMode : config::chipModeOptions) {
        for (const auto& dataRate : config::dataRateOptions) {
            // Presets 1 to 4 cycle through the roles and work modes.
            const int base = preset++ % 4;
            cases.push_back(caseOf(fmt::format("{} at {} from preset {}", chipMode.label, dataRate.label, base + 1),
                                   generator::test::editedRequest(base, [&](config::ObservedConfig& c) {
                c.set(key::chipMode, chipMode.value);
                c.set(key::dataRate, dataRate.value);
            })));
        }
    }
    expectEveryCasePasses(ModelTarget::CortexM0, cases);
}

// One bit of one register flipped in the model after zr540_init(): the dump names exactly
// that bit field, the settings it comes from and what the chip's value means.
TEST_F(DriverOnModelTest, ABitFlippedInTheChipIsNamedWithItsSetting)
{
    if (!toolsInstalled(ModelTarget::Host))
        GTEST_SKIP() << "a host C compiler is not installed";
    struct Flip {
        int reg;
        int bit;
        std::string field;
        std::string source;
        std::string meaning;
    };
    // Preset 1: K3M transmitter, normal mode, 2402 MHz at 1 Mbit/s, every address byte 0xCC.
    const std::vector<Flip> flips = {
        {0x01, 5, "RF_CH.CH", "Channel", "CH = 34, 2434 MHz; the configuration says 2402 MHz"},
        {0x02, 0, "RF_SETUP.DR", "DataRate", "DR = 1, 2M; the configuration says 1M"},
        {0x05, 1, "ENH_CTRL.EN_DPL", "ENDPL", "EN_DPL = 1, enable; the configuration says disable"},
        // A field over two registers: the chip's whole value, both halves read back.
        {0x0F, 0, "RX_TIMEOUT_H.TIMEOUT_H", "RxTimeoutUs", "TIMEOUT_H = 1, 256 us; the configuration says 0 us"},
        {0x00, 0, "CONFIG.PWR_UP", "", "PWR_UP = 0; the configuration says 1"},
        {0x00, 7, "CONFIG.reserved", "", "reserved bits 7:4 = 8; the configuration writes 0"},
        {0x08, 3, "EN_RXADDR.EN_P3", "rxAddr, EnMultiPipe", "EN_P3 = 1; the configuration says 0"},
        // Bits 39:32 of an address register are its first byte on SPI.
        {0x20, 39, "TX_ADDR.BYTE0", "Addr[39:32]", "BYTE0 = 0x4C; the configuration says 0xCC"},
        {0x23, 0, "RX_ADDR_P2.BYTE4", "rxAddr", "BYTE4 = 0xCD; the configuration says 0xCC"},
    };
    const generator::RadioSettings preset = caseOf("preset 1", generator::test::presetRequest(0)).settings;
    std::vector<ModelCase> cases;
    for (const Flip& flip : flips)
        cases.push_back({fmt::format("{} bit {}", flip.field, flip.bit), preset,
                         fmt::format("-DCHIPMODEL_FLIP_REG=0x{:02X}u -DCHIPMODEL_FLIP_BIT={}u", flip.reg, flip.bit)});
    const ModelProgram program = buildModelProgram(ModelTarget::Host, cases, m_dir);
    ASSERT_FALSE(program.path.empty()) << program.messages;
    const ModelRun run = runModelProgram(ModelTarget::Host, program.path, kRunSeconds);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto dumps = run.dumps();
    for (std::size_t i = 0; i < flips.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto dump = generator::readRegisterDump(dumps.at(cases[i].name), "dump");
        ASSERT_TRUE(dump) << dump.error().text();
        const generator::DumpComparison comparison = generator::compareDump(*dump, preset);
        EXPECT_EQ(comparison.differing, 1);
        std::vector<generator::DumpFieldDifference> named;
        for (const auto& row : comparison.registers)
            named.insert(named.end(), row.fields.begin(), row.fields.end());
        ASSERT_EQ(named.size(), 1u);
        EXPECT_EQ(named[0].name, flips[i].field);
        EXPECT_EQ(named[0].source, flips[i].source);
        EXPECT_EQ(named[0].meaning, flips[i].meaning);
    }
}

// The model refuses what the chip would not take, naming the access; a correct access passes.
TEST_F(DriverOnModelTest, TheModelRefusesWhatTheChipWouldNotTake)
{
    if (!toolsInstalled(ModelTarget::Host))
        GTEST_SKIP() << "a host C compiler is not installed";
    const ModelProgram program = buildModelRulesProgram(m_dir);
    ASSERT_FALSE(program.path.empty()) << program.messages;
    const ModelRun run = runModelProgram(ModelTarget::Host, program.path, kRunSeconds);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const std::vector<std::string> expected = {
        "PASS write and read back",
        "FAIL transfer without select: access 0: a transfer without chip select",
        "FAIL select twice: access 0: chip select asserted while already selected: the access before was never "
        "released",
        "FAIL write RX_LEN: access 0 (write RX_LEN, 0 bytes): RX_LEN is read-only",
        "FAIL write RX_FIFO: access 0 (write RX_FIFO, 0 bytes): RX_FIFO is read-only",
        "FAIL read TX_FIFO: access 0 (read TX_FIFO, 0 bytes): TX_FIFO is write-only",
        "FAIL unknown register: access 0 (write 0x17, 0 bytes): addresses no register of the chip",
        "FAIL burst past RF_CH: access 0 (write RF_CH = 0x01): RF_CH takes 1 byte; the burst goes on past them",
        "FAIL burst past TX_ADDR: access 0 (write TX_ADDR, 5 bytes): TX_ADDR takes 5 bytes; the burst goes on past "
        "them",
        "FAIL read past the payload: access 1 (read RX_FIFO, 2 bytes): RX_FIFO read past the received payload",
        "FAIL deliver without listening: a packet arrived, but the driver never started listening (COMMAND "
        "START_RX)",
        "FAIL send powered down: access 0 (write COMMAND, 0 bytes): COMMAND START_TX while powered down (CONFIG "
        "PWR_UP is 0)",
        "FAIL poll forever: access 0 (read STATUS, 0 bytes): STATUS polled more than 1000 times without a change",
    };
    std::istringstream lines(run.output);
    for (const std::string& want : expected) {
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, want);
    }
}

// A program that never ends is stopped when its time is up, and the run fails saying so.
TEST_F(DriverOnModelTest, AQemuRunThatDoesNotAnswerIsStoppedAndFails)
{
    if (!toolsInstalled(ModelTarget::CortexM0))
        GTEST_SKIP() << "arm-none-eabi-gcc or qemu-system-arm is not installed";
    const ModelCase transmitter = caseOf("preset 1", generator::test::presetRequest(0));
    const ModelProgram program = buildExportedDemo(transmitter.settings, m_dir);
    ASSERT_FALSE(program.path.empty()) << program.messages;
    const ModelRun run = runModelProgram(ModelTarget::CortexM0, program.path, 2);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("no answer within 2 s: the run was stopped"), std::string::npos) << run.output;
}

} // namespace
} // namespace zr::chipmodel::test
