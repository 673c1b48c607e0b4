#pragma once
// The names of the record's fields as typed constants: code names a field through
// `key::chipMode`, so a misspelt key does not compile. Each name is the field's JSON key,
// letter for letter, misspellings of the wire format (`whilteListOffset`) included.
#include <array>
#include <string>
#include <string_view>

namespace zr::config {

class FieldKey final {
public:
    // Only the constants below name fields; a key read from a document goes through
    // `findField` (fieldtable.h).
    constexpr explicit FieldKey(std::string_view name) : m_name(name) {}

    constexpr std::string_view name() const { return m_name; }
    std::string str() const { return std::string(m_name); }

    friend constexpr bool operator==(FieldKey a, FieldKey b) { return a.m_name == b.m_name; }
    friend constexpr bool operator==(FieldKey a, std::string_view name) { return a.m_name == name; }

private:
    std::string_view m_name;
};

namespace key {

// The default field set.
inline constexpr FieldKey endian {"endian"};
inline constexpr FieldKey chipMode {"chipMode"};
inline constexpr FieldKey channel {"channel"};
inline constexpr FieldKey dataRate {"dataRate"};
inline constexpr FieldKey workMode {"workMode"};
inline constexpr FieldKey txPower {"txPower"};
inline constexpr FieldKey crc {"crc"};
inline constexpr FieldKey enDPL {"enDPL"};
inline constexpr FieldKey enWhite {"enWhite"};
inline constexpr FieldKey whiteInit {"whiteInit"};
inline constexpr FieldKey enTxNoAck {"enTxNoAck"};
inline constexpr FieldKey crcSkipAddr {"crcSkipAddr"};
inline constexpr FieldKey scrSkipAddr {"scrSkipAddr"};
inline constexpr FieldKey txLen {"txLen"};
inline constexpr FieldKey rxLen {"rxLen"};
inline constexpr FieldKey tRxDelayTimeUs {"tRxDelayTimeUs"};
inline constexpr FieldKey rxTimeoutUs {"rxTimeoutUs"};
inline constexpr FieldKey autoDelayUs {"autoDelayUs"};
inline constexpr FieldKey autoMaxCnt {"autoMaxCnt"};
inline constexpr FieldKey txAddrWidth {"txAddrWidth"};
inline constexpr FieldKey rxAddrWidth {"rxAddrWidth"};
inline constexpr FieldKey enMultiPipe {"enMultiPipe"};
inline constexpr FieldKey enManuPid {"enManuPid"};
inline constexpr FieldKey enRxPlLenLimit {"enRxPlLenLimit"};
inline constexpr FieldKey bleHeadNum {"bleHeadNum"};
inline constexpr FieldKey bleHead0 {"bleHead0"};
inline constexpr FieldKey bleHead1 {"bleHead1"};
inline constexpr FieldKey s2S8Mode {"s2S8Mode"};
inline constexpr FieldKey lengthFilterMode {"lengthFilterMode"};
inline constexpr FieldKey whilteListOffset {"whilteListOffset"};
inline constexpr FieldKey whilteListMatchMode {"whilteListMatchMode"};
inline constexpr FieldKey whilteListLen {"whilteListLen"};
inline constexpr FieldKey spiClk {"spiClk"};
inline constexpr FieldKey rxMode {"rxMode"};
inline constexpr FieldKey txMode {"txMode"};
inline constexpr FieldKey txAddr0 {"txAddr0"};
inline constexpr FieldKey txAddr1 {"txAddr1"};
inline constexpr FieldKey txAddr2 {"txAddr2"};
inline constexpr FieldKey txAddr3 {"txAddr3"};
inline constexpr FieldKey txAddr4 {"txAddr4"};
inline constexpr FieldKey rxAddr0 {"rxAddr0"};
inline constexpr FieldKey rxAddr1 {"rxAddr1"};
inline constexpr FieldKey rxAddr2 {"rxAddr2"};
inline constexpr FieldKey rxAddr3 {"rxAddr3"};
inline constexpr FieldKey rxAddr4 {"rxAddr4"};
inline constexpr FieldKey rxAddr {"rxAddr"};

// Keys that join the record later.
inline constexpr FieldKey trxMode {"trxMode"};
inline constexpr FieldKey isDef {"is_def"};
inline constexpr FieldKey channelName {"channel_name"};
inline constexpr FieldKey chipModeName {"chipMode_name"};
inline constexpr FieldKey workModeName {"workMode_name"};
inline constexpr FieldKey dataRateName {"dataRate_name"};
inline constexpr FieldKey crcName {"crc_name"};
inline constexpr FieldKey enDPLName {"enDPL_name"};
inline constexpr FieldKey enWhiteName {"enWhite_name"};
inline constexpr FieldKey txAddr {"txAddr"};

// The five byte texts of an address, Addr[39:32] first.
inline constexpr std::array<FieldKey, 5> txAddrBytes {txAddr0, txAddr1, txAddr2, txAddr3, txAddr4};
inline constexpr std::array<FieldKey, 5> rxAddrBytes {rxAddr0, rxAddr1, rxAddr2, rxAddr3, rxAddr4};

} // namespace key

} // namespace zr::config
