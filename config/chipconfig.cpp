#include "chipconfig.h"

#include "hexbyte.h"
#include "pipeaddressentry.h"

#include <algorithm>
#include <array>

namespace zr::config {

namespace {

// Every key the record can hold, in the order the record and the request list them:
// the default field set, then the keys that join later.
constexpr std::array<std::string_view, 55> kKeyOrder = {
    "endian", "chipMode", "channel", "dataRate", "workMode", "txPower", "crc", "enDPL",
    "enWhite", "whiteInit", "enTxNoAck", "crcSkipAddr", "scrSkipAddr", "txLen", "rxLen",
    "tRxDelayTimeUs", "rxTimeoutUs", "autoDelayUs", "autoMaxCnt", "txAddrWidth", "rxAddrWidth",
    "enMultiPipe", "enManuPid", "enRxPlLenLimit", "bleHeadNum", "bleHead0", "bleHead1",
    "s2S8Mode", "lengthFilterMode", "whilteListOffset", "whilteListMatchMode", "whilteListLen",
    "spiClk", "rxMode", "txMode", "txAddr0", "txAddr1", "txAddr2", "txAddr3", "txAddr4",
    "rxAddr0", "rxAddr1", "rxAddr2", "rxAddr3", "rxAddr4", "rxAddr",
    // keys that join the record later
    "trxMode", "is_def", "channel_name", "chipMode_name", "workMode_name", "dataRate_name",
    "crc_name", "enDPL_name", "enWhite_name",
};

constexpr std::string_view kLastKey = "txAddr";

// The position of a key in the record's order; unknown keys go after every known one.
std::size_t rankOf(std::string_view key)
{
    const auto it = std::find(kKeyOrder.begin(), kKeyOrder.end(), key);
    if (it != kKeyOrder.end())
        return static_cast<std::size_t>(it - kKeyOrder.begin());
    return key == kLastKey ? kKeyOrder.size() : kKeyOrder.size() + 1;
}

nlohmann::json defaultRxAddr()
{
    auto list = nlohmann::json::array();
    for (int pipe = 0; pipe < 6; ++pipe)
        list.push_back(toJson(PipeAddressEntry {pipe == 0, {0xCC, 0xCC, 0xCC, 0xCC, 0xCC}}));
    return list;
}

} // namespace

ChipConfig ChipConfig::withDefaults()
{
    ChipConfig c;
    c.m_fields = {
        {"endian", 1}, {"chipMode", 0}, {"channel", 2410}, {"dataRate", 0}, {"workMode", 0},
        {"txPower", 0}, {"crc", 0}, {"enDPL", 0}, {"enWhite", 0},
        {"whiteInit", formatHexByte(kWhiteningSeed)}, {"enTxNoAck", 1}, {"crcSkipAddr", 0},
        {"scrSkipAddr", 0}, {"txLen", 32}, {"rxLen", 32}, {"tRxDelayTimeUs", 0},
        {"rxTimeoutUs", 0}, {"autoDelayUs", 250}, {"autoMaxCnt", 3}, {"txAddrWidth", 5},
        {"rxAddrWidth", 5}, {"enMultiPipe", 0}, {"enManuPid", 0}, {"enRxPlLenLimit", 0},
        {"bleHeadNum", 2}, {"bleHead0", "00"}, {"bleHead1", "00"}, {"s2S8Mode", 0},
        {"lengthFilterMode", 0}, {"whilteListOffset", 0}, {"whilteListMatchMode", 0},
        {"whilteListLen", 1}, {"spiClk", 1}, {"rxMode", 2}, {"txMode", 0},
        {"txAddr0", "CC"}, {"txAddr1", "CC"}, {"txAddr2", "CC"}, {"txAddr3", "CC"}, {"txAddr4", "CC"},
        {"rxAddr0", "CC"}, {"rxAddr1", "CC"}, {"rxAddr2", "CC"}, {"rxAddr3", "CC"}, {"rxAddr4", "CC"},
        {"rxAddr", defaultRxAddr()},
    };
    return c;
}

bool ChipConfig::has(std::string_view key) const
{
    return std::any_of(m_fields.begin(), m_fields.end(), [&](const auto& f) { return f.first == key; });
}

const FieldValue& ChipConfig::value(std::string_view key) const
{
    static const FieldValue absent;
    for (const auto& [name, value] : m_fields) {
        if (name == key)
            return value;
    }
    return absent;
}

void ChipConfig::set(std::string_view key, FieldValue value)
{
    for (auto& [name, held] : m_fields) {
        if (name == key) {
            held = std::move(value);
            return;
        }
    }
    // A new key takes its place in the record's order; unknown keys keep their arrival order.
    const std::size_t rank = rankOf(key);
    const auto at = std::find_if(m_fields.begin(), m_fields.end(),
                                 [&](const auto& f) { return rankOf(f.first) > rank; });
    m_fields.insert(at, {std::string(key), std::move(value)});
}

std::optional<int> ChipConfig::number(std::string_view key) const
{
    const FieldValue& v = value(key);
    if (v.is_number_integer())
        return v.get<int>();
    if (v.is_number())
        return static_cast<int>(v.get<double>());
    return std::nullopt;
}

int ChipConfig::numberOr(std::string_view key, int fallback) const
{
    return number(key).value_or(fallback);
}

std::string ChipConfig::text(std::string_view key) const
{
    const FieldValue& v = value(key);
    return v.is_string() ? v.get<std::string>() : std::string();
}

nlohmann::ordered_json ChipConfig::toJson() const
{
    auto object = nlohmann::ordered_json::object();
    for (const auto& [name, value] : m_fields)
        object[name] = nlohmann::ordered_json(value);
    return object;
}

} // namespace zr::config
