/*
 * Builds one list of field descriptors and serves lookups and bounds from it. The list is made on
 * the first call of fieldTable and kept until the program ends; findField searches it by name, and
 * descriptorOf turns a failed search into an abort, because it is meant for compile-time keys.
 * boundsIn needs no search: it works on a descriptor that the caller already has. The references
 * and pointers handed out point into that one list, so it must not change after it is built.
 */
#include "config/fieldtable.h"

#include "config/hexbyte.h"
#include "config/pipeaddressentry.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace zr::config {

namespace {

using K = FieldKind;
using E = EditableWhen;

// Builds the default pipe list through the same toJson that the export uses for its entries, so a
// default list and a rebuilt one have the same shape. Of the six entries, the comparison pipe == 0
// switches on just the first; all six start with five 0xCC bytes.
FieldValue defaultRxAddr()
{
    auto list = FieldValue::array();
    for (int pipe = 0; pipe < 6; ++pipe)
        list.push_back(toJson(PipeAddressEntry {pipe == 0, {0xCC, 0xCC, 0xCC, 0xCC, 0xCC}}));
    return list;
}

// The ten address bytes share this row, so their default and emptiness rule cannot drift apart;
// just key and caption differ. The default is the text "CC", not the number 204, and an emptied
// text is turned into 0xCC by addressByteOf when the export forms bytes.
FieldDescriptor addressByte(FieldKey key, std::string_view caption)
{
    return {.key = key, .kind = K::HexText, .defaultValue = "CC", .canBeEmpty = true, .caption = caption};
}

FieldDescriptor displayText(FieldKey key)
{
    // Here nullopt means that the default set has no such key at all, which differs from an
    // optional holding a JSON null. The settings not named stay at the struct's defaults, so the
    // field has no caption, options or bounds.
    return {.key = key, .kind = K::Text, .defaultValue = std::nullopt};
}

std::vector<FieldDescriptor> buildTable()
{
    // Designated initialisers must follow the order in which FieldDescriptor declares its members,
    // so moving a member there means editing these rows. A setting left out takes the struct's
    // default: no bounds, a step of 1, may not be empty, always editable. Row order matters too,
    // since the record and the request list their keys in it; a new key goes where it should
    // appear there.
    std::vector<FieldDescriptor> t = {
        {.key = key::endian, .kind = K::Number, .defaultValue = 1, .options = endianOptions,
         .editableWhen = E::NotChipMode0Or1, .caption = "Endian", .listTitle = "Endian"},
        {.key = key::chipMode, .kind = K::Number, .defaultValue = 0, .options = chipModeOptions,
         .caption = "ChipMode", .listTitle = "ChipMode", .displayKey = key::chipModeName},
        {.key = key::channel, .kind = K::Number, .defaultValue = 2410, .bounds = {2400, 2485},
         .caption = "Channel", .unit = "MHz", .listTitle = "Channel", .displayKey = key::channelName},
        {.key = key::dataRate, .kind = K::Number, .defaultValue = 0, .options = dataRateOptions,
         .caption = "DataRate", .unit = "bps", .listTitle = "DataRate", .displayKey = key::dataRateName},
        {.key = key::workMode, .kind = K::Number, .defaultValue = 0, .options = workModeOptions,
         .caption = "WorkMode", .listTitle = "WorkMode", .displayKey = key::workModeName},
        {.key = key::txPower, .kind = K::Number, .defaultValue = 0, .bounds = {0, 9}, .caption = "TxPower",
         .unit = "dBm", .listTitle = "TxPower"},
        {.key = key::crc, .kind = K::Number, .defaultValue = 0, .options = crcOptions, .caption = "Crc",
         .listTitle = "Crc", .displayKey = key::crcName},
        {.key = key::enDPL, .kind = K::Flag, .defaultValue = 0, .options = enableOptions,
         .editableWhen = E::EnhanceMode, .caption = "ENDPL", .listTitle = "ENDPL", .displayKey = key::enDPLName},
        {.key = key::enWhite, .kind = K::Flag, .defaultValue = 0, .options = enableOptions, .caption = "EnWhiten",
         .listTitle = "EnWhiten", .displayKey = key::enWhiteName},
        // Held as a hex text, sent as its byte value.
        {.key = key::whiteInit, .kind = K::HexText, .defaultValue = formatHexByte(kWhiteningSeed),
         .bounds = {0, 255}, .canBeEmpty = true},
        {.key = key::enTxNoAck, .kind = K::Flag, .defaultValue = 1, .options = enableOptions,
         .editableWhen = E::EnhanceMode, .caption = "TxNoAck", .listTitle = "TxNoAck"},
        {.key = key::crcSkipAddr, .kind = K::Flag, .defaultValue = 0, .options = enableOptions,
         .editableWhen = E::NotChipMode0, .caption = "CrcSkipAddr"},
        {.key = key::scrSkipAddr, .kind = K::Flag, .defaultValue = 0, .options = enableOptions,
         .listTitle = "ScrSkipAddr"},
        {.key = key::txLen, .kind = K::Number, .defaultValue = 32, .bounds = {0, 128}, .enhanceMax = 64,
         .caption = "TxLength", .unit = "bytes", .listTitle = "TxLength"},
        // The form sets only an upper bound here; a negative length never reaches the chip.
        {.key = key::rxLen, .kind = K::Number, .defaultValue = 32, .bounds = {0, 128}, .enhanceMax = 64,
         .caption = "RxLength", .unit = "bytes", .listTitle = "RxLength"},
        {.key = key::tRxDelayTimeUs, .kind = K::Number, .defaultValue = 0, .bounds = {0, 32767},
         .editableWhen = E::EnhanceMode, .caption = "TrxDelayTimeUs", .unit = "us"},
        {.key = key::rxTimeoutUs, .kind = K::Number, .defaultValue = 0, .bounds = {0, 65535},
         .editableWhen = E::EnhanceMode, .caption = "RxTimeoutUs", .unit = "us"},
        // The chip counts the retransmission delay in steps of 250 us.
        {.key = key::autoDelayUs, .kind = K::Number, .defaultValue = 250, .bounds = {0, 4000}, .multipleOf = 250,
         .editableWhen = E::EnhanceMode, .caption = "AutoDelayUs", .unit = "us"},
        {.key = key::autoMaxCnt, .kind = K::Number, .defaultValue = 3, .bounds = {1, 15},
         .editableWhen = E::EnhanceMode, .caption = "AutoMaxCnt"},
        {.key = key::txAddrWidth, .kind = K::Number, .defaultValue = 5, .bounds = {2, 5}, .caption = "TxAddrWidth",
         .unit = "bytes", .listTitle = "TxAddrWidth"},
        {.key = key::rxAddrWidth, .kind = K::Number, .defaultValue = 5, .bounds = {2, 5}, .caption = "RxAddrWidth",
         .listTitle = "RxAddrWidth"},
        {.key = key::enMultiPipe, .kind = K::Flag, .defaultValue = 0, .options = enableOptions,
         .caption = "EnMultiPipe", .listTitle = "EnMultiPipe"},
        {.key = key::enManuPid, .kind = K::Flag, .defaultValue = 0, .options = enableOptions, .caption = "手动PID"},
        {.key = key::enRxPlLenLimit, .kind = K::Flag, .defaultValue = 0, .options = enableOptions,
         .caption = "EnRxPlLenLimit"},
        // The fields below have no control; their bounds are what the chip's registers hold.
        {.key = key::bleHeadNum, .kind = K::Number, .defaultValue = 2, .bounds = {0, 2}},
        {.key = key::bleHead0, .kind = K::HexText, .defaultValue = "00", .canBeEmpty = true},
        {.key = key::bleHead1, .kind = K::HexText, .defaultValue = "00", .canBeEmpty = true},
        {.key = key::s2S8Mode, .kind = K::Number, .defaultValue = 0, .options = s2S8ModeOptions},
        {.key = key::lengthFilterMode, .kind = K::Number, .defaultValue = 0, .options = lengthFilterOptions},
        {.key = key::whilteListOffset, .kind = K::Number, .defaultValue = 0, .bounds = {0, 255}},
        {.key = key::whilteListMatchMode, .kind = K::Number, .defaultValue = 0, .bounds = {0, 3}},
        {.key = key::whilteListLen, .kind = K::Number, .defaultValue = 1, .bounds = {0, 15}},
        {.key = key::spiClk, .kind = K::Number, .defaultValue = 1, .options = spiClkOptions, .caption = "SPI CLK",
         .listTitle = "SPI CLK"},
        {.key = key::rxMode, .kind = K::Number, .defaultValue = 2, .bounds = {0, 3}},
        {.key = key::txMode, .kind = K::Number, .defaultValue = 0, .bounds = {0, 3}},
        addressByte(key::txAddr0, "Addr[39:32]"),
        addressByte(key::txAddr1, "Addr[31:24]"),
        addressByte(key::txAddr2, "Addr[23:16]"),
        addressByte(key::txAddr3, "Addr[15:8]"),
        addressByte(key::txAddr4, "Addr[7:0]"),
        addressByte(key::rxAddr0, "Addr[39:32]"),
        addressByte(key::rxAddr1, "Addr[31:24]"),
        addressByte(key::rxAddr2, "Addr[23:16]"),
        addressByte(key::rxAddr3, "Addr[15:8]"),
        addressByte(key::rxAddr4, "Addr[7:0]"),
        // Six pipe entries, pipe 0 first: [enabled, [five bytes]].
        {.key = key::rxAddr, .kind = K::List, .defaultValue = defaultRxAddr()},

        // Keys that join the record later.
        {.key = key::trxMode, .kind = K::Number, .defaultValue = std::nullopt, .options = trxModeOptions,
         .caption = "TrxMode", .listTitle = "TrxMode"},
        {.key = key::isDef, .kind = K::Boolean, .defaultValue = std::nullopt},
        displayText(key::channelName),
        displayText(key::chipModeName),
        displayText(key::workModeName),
        displayText(key::dataRateName),
        displayText(key::crcName),
        displayText(key::enDPLName),
        displayText(key::enWhiteName),
        // Five bytes, Addr[39:32] first, written by the export.
        {.key = key::txAddr, .kind = K::List, .defaultValue = std::nullopt},
    };
    return t;
}

} // namespace

std::span<const FieldDescriptor> fieldTable()
{
    // A function-local static is initialised once, even if threads race for the first call. The
    // span returned below does not own the rows; it stays valid because the vector is static and
    // const, so it never reallocates.
    static const std::vector<FieldDescriptor> table = buildTable();
    return table;
}

const FieldDescriptor* findField(std::string_view name)
{
    const auto table = fieldTable();
    // A linear scan that compares names letter for letter, case included, so "txlen" does not find
    // txLen. Should two rows share a key, the earlier one would win.
    const auto it = std::find_if(table.begin(), table.end(), [&](const FieldDescriptor& f) { return f.key == name; });
    return it == table.end() ? nullptr : &*it;
}

const FieldDescriptor& descriptorOf(FieldKey key)
{
    const FieldDescriptor* field = findField(key.name());
    if (!field)
        std::abort(); // a key constant without a descriptor is a fault of this table
    return *field;
}

NumberBounds boundsIn(const FieldDescriptor& field, int workMode)
{
    // Just the upper bound depends on the mode. For txLen, work mode 0 gives 0 to 128 and other
    // modes 0 to 64; channel sets no enhanceMax and keeps 2400 to 2485 in both. This is a copy, so
    // the table row stays as it was.
    NumberBounds bounds = field.bounds;
    if (workMode != 0 && field.enhanceMax)
        bounds.max = field.enhanceMax;
    return bounds;
}

} // namespace zr::config
