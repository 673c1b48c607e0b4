#include "requestparser.h"

#include "chipconfig.h"
#include "fieldconstraints.h"
#include "hexbyte.h"
#include "optiontables.h"
#include "pipeaddressentry.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include "textformat.h"
#include <limits>
#include <string>
#include <vector>

namespace zr::generator {

namespace {

using config::ChipConfig;
using config::FieldValue;
using config::OptionTable;

struct Range {
    int min;
    int max;
};

// A value as it appears in a message: its JSON text, cut short so that a huge value
// cannot flood the answer.
std::string shown(const FieldValue& value)
{
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    constexpr std::size_t kLimit = 40;
    if (text.size() > kLimit)
        text = text.substr(0, kLimit) + "...";
    return text;
}

std::string typeName(const FieldValue& value)
{
    if (value.is_boolean())
        return "a boolean";
    if (value.is_number())
        return "a number";
    if (value.is_string())
        return "a text";
    if (value.is_array())
        return "a list";
    if (value.is_object())
        return "an object";
    return "null";
}

std::string choicesOf(OptionTable table)
{
    std::string text;
    for (const auto& entry : table) {
        if (!text.empty())
            text += ", ";
        text += format("{} ({})", entry.value, entry.label);
    }
    return text;
}

bool inTable(OptionTable table, int value)
{
    for (const auto& entry : table) {
        if (entry.value == value)
            return true;
    }
    return false;
}

// The widest bounds the form ever admits: those of normal mode. A length typed in normal
// mode stays when the user switches to enhance, and the tool sends it as it stands.
Range formBoundsOf(std::string_view key)
{
    static const ChipConfig normalMode = ChipConfig::withDefaults();
    const config::NumberBounds bounds = config::numberBoundsOf(normalMode, key);
    return {bounds.min.value_or(std::numeric_limits<int>::min()),
            bounds.max.value_or(std::numeric_limits<int>::max())};
}

class Reader {
public:
    explicit Reader(const ChipConfig& config) : m_config(config) {}

    // A whole JSON number; nothing (and a problem noted) otherwise.
    std::optional<int> wholeNumber(std::string_view key)
    {
        if (!m_config.has(key)) {
            problem(key, "missing");
            return std::nullopt;
        }
        const FieldValue& value = m_config.value(key);
        if (value.is_null()) {
            problem(key, "has no value (the field was left empty); enter a number");
            return std::nullopt;
        }
        return wholeNumberOf(key, value);
    }

    void number(std::string_view key, int& out, Range range, int step = 1)
    {
        const auto value = wholeNumber(key);
        if (!value)
            return;
        if (*value < range.min || *value > range.max) {
            problem(key, format("{} is out of range, expected {} to {}", *value, range.min, range.max));
            return;
        }
        if (*value % step != 0) {
            problem(key, format("{} is not a multiple of {}", *value, step));
            return;
        }
        out = *value;
    }

    void option(std::string_view key, int& out, OptionTable table)
    {
        const auto value = wholeNumber(key);
        if (!value)
            return;
        if (!inTable(table, *value)) {
            problem(key, format("{} is not a valid choice, expected one of {}", *value, choicesOf(table)));
            return;
        }
        out = *value;
    }

    // A hex byte text; an empty text stands for the default byte 0xCC.
    void hexText(std::string_view key, int* out = nullptr)
    {
        if (!m_config.has(key)) {
            problem(key, "missing");
            return;
        }
        const FieldValue& value = m_config.value(key);
        if (!value.is_string()) {
            problem(key, format("expected a hex byte text, got {} ({})", typeName(value), shown(value)));
            return;
        }
        const std::string text = value.get<std::string>();
        if (!text.empty() && !config::parseHexByte(text)) {
            problem(key, format("{} is not a byte, expected one or two hex digits", shown(value)));
            return;
        }
        if (out)
            *out = config::addressByteOf(text);
    }

    void byteList(std::string_view key, std::array<int, 5>& out)
    {
        if (!m_config.has(key)) {
            problem(key, "missing");
            return;
        }
        const FieldValue& value = m_config.value(key);
        if (!value.is_array() || value.size() != out.size()) {
            problem(key, format("expected a list of 5 bytes, got {}", shown(value)));
            return;
        }
        readBytes(std::string(key), value, out);
    }

    void pipeList(std::string_view key, std::array<config::PipeAddressEntry, 6>& out)
    {
        if (!m_config.has(key)) {
            problem(key, "missing");
            return;
        }
        const FieldValue& list = m_config.value(key);
        if (!list.is_array() || list.size() != out.size()) {
            problem(key, format("expected a list of 6 pipe entries, got {}", shown(list)));
            return;
        }
        for (std::size_t pipe = 0; pipe < out.size(); ++pipe) {
            const std::string name = format("{}[{}]", key, pipe);
            const FieldValue& entry = list[pipe];
            if (!entry.is_array() || entry.size() != 2 || !entry[0].is_boolean() || !entry[1].is_array()
                || entry[1].size() != 5) {
                problem(name, format("expected [enabled, [5 bytes]], got {}", shown(entry)));
                continue;
            }
            const config::PipeAddressBytes read = config::pipeAddressBytesOf(entry);
            out[pipe].enabled = read.enabled;
            readBytes(name, entry[1], out[pipe].bytes);
        }
    }

    const std::string& problems() const { return m_problems; }

private:
    std::optional<int> wholeNumberOf(std::string_view key, const FieldValue& value)
    {
        if (!value.is_number()) {
            problem(key, format("expected a number, got {} ({})", typeName(value), shown(value)));
            return std::nullopt;
        }
        const double number = value.get<double>();
        if (value.is_number_float() && number != std::floor(number)) {
            problem(key, format("{} is not a whole number", shown(value)));
            return std::nullopt;
        }
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()
            || (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<int>::max())) {
            problem(key, format("{} is out of range", shown(value)));
            return std::nullopt;
        }
        return value.is_number_integer() ? static_cast<int>(value.get<std::int64_t>()) : static_cast<int>(number);
    }

    void readBytes(const std::string& name, const FieldValue& bytes, std::array<int, 5>& out)
    {
        for (std::size_t i = 0; i < out.size(); ++i) {
            const auto value = wholeNumberOf(format("{}[{}]", name, i), bytes[i]);
            if (!value)
                continue;
            if (*value < 0 || *value > 255) {
                problem(format("{}[{}]", name, i), format("{} is not a byte, expected 0 to 255", *value));
                continue;
            }
            out[i] = *value;
        }
    }

    void problem(std::string_view key, const std::string& what)
    {
        if (!m_problems.empty())
            m_problems += '\n';
        m_problems += format("{}: {}", key, what);
    }

    const ChipConfig& m_config;
    std::string m_problems;
};

} // namespace

Result<RadioSettings> parseGenerationRequest(std::string_view body)
{
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(body);
    } catch (const nlohmann::json::parse_error& error) {
        return Error(format("request body: not valid JSON (syntax error at byte {})", error.byte));
    }
    if (!document.is_object())
        return Error(format("request body: expected a JSON object, got {}", typeName(document)));

    ChipConfig config;
    for (auto& [key, value] : document.items())
        config.set(key, std::move(value));

    RadioSettings s;
    Reader read(config);
    read.option("endian", s.endian, config::endianOptions);
    read.option("chipMode", s.chipMode, config::chipModeOptions);
    read.number("channel", s.channel, formBoundsOf("channel"));
    read.option("dataRate", s.dataRate, config::dataRateOptions);
    read.option("workMode", s.workMode, config::workModeOptions);
    read.number("txPower", s.txPower, formBoundsOf("txPower"));
    read.option("crc", s.crc, config::crcOptions);
    read.option("enDPL", s.enDPL, config::enableOptions);
    read.option("enWhite", s.enWhite, config::enableOptions);
    read.number("whiteInit", s.whiteInit, {0, 255});
    read.option("enTxNoAck", s.enTxNoAck, config::enableOptions);
    read.option("crcSkipAddr", s.crcSkipAddr, config::enableOptions);
    read.option("scrSkipAddr", s.scrSkipAddr, config::enableOptions);
    read.number("txLen", s.txLen, formBoundsOf("txLen"));
    read.number("rxLen", s.rxLen, formBoundsOf("rxLen"));
    read.number("tRxDelayTimeUs", s.tRxDelayTimeUs, formBoundsOf("tRxDelayTimeUs"));
    read.number("rxTimeoutUs", s.rxTimeoutUs, formBoundsOf("rxTimeoutUs"));
    // The chip counts the retransmission delay in steps of 250 us.
    read.number("autoDelayUs", s.autoDelayUs, formBoundsOf("autoDelayUs"), 250);
    read.number("autoMaxCnt", s.autoMaxCnt, formBoundsOf("autoMaxCnt"));
    read.number("txAddrWidth", s.txAddrWidth, formBoundsOf("txAddrWidth"));
    read.number("rxAddrWidth", s.rxAddrWidth, formBoundsOf("rxAddrWidth"));
    read.option("enMultiPipe", s.enMultiPipe, config::enableOptions);
    read.option("enManuPid", s.enManuPid, config::enableOptions);
    read.option("enRxPlLenLimit", s.enRxPlLenLimit, config::enableOptions);
    read.number("bleHeadNum", s.bleHeadNum, {0, 2});
    read.hexText("bleHead0", &s.bleHead0);
    read.hexText("bleHead1", &s.bleHead1);
    read.option("s2S8Mode", s.s2S8Mode, config::s2S8ModeOptions);
    read.option("lengthFilterMode", s.lengthFilterMode, config::lengthFilterOptions);
    read.number("whilteListOffset", s.whiteListOffset, {0, 255});
    read.number("whilteListMatchMode", s.whiteListMatchMode, {0, 3});
    read.number("whilteListLen", s.whiteListLen, {0, 15});
    read.option("spiClk", s.spiClk, config::spiClkOptions);
    read.number("rxMode", s.rxMode, {0, 3});
    read.number("txMode", s.txMode, {0, 3});
    read.option("trxMode", s.trxMode, config::trxModeOptions);
    // The texts are checked so that a broken form shows up, but the bytes come from
    // the numeric lists, which carry an emptied text as 0xCC.
    for (const char* key : {"txAddr0", "txAddr1", "txAddr2", "txAddr3", "txAddr4",
                            "rxAddr0", "rxAddr1", "rxAddr2", "rxAddr3", "rxAddr4"})
        read.hexText(key);
    read.byteList("txAddr", s.txAddr);
    read.pipeList("rxAddr", s.rxPipes);

    if (!read.problems().empty())
        return Error(read.problems());
    return s;
}

} // namespace zr::generator
