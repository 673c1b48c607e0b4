/*
 * Builds the export's JSON in two stages: the address lists are rebuilt from their byte texts and
 * pipe entries, then the finished record is serialised. generationRequestOf does this on a copy of
 * a document's record, buildGenerationRequest on the live one. Both must set the lists before they
 * call generationRequestJson, which takes them as they stand.
 */
#include "config/generationrequest.h"

#include "config/hexbyte.h"

#include <cmath>

namespace zr::config {

namespace {

std::array<int, 5> addressBytes(const ChipConfig& config, const std::array<FieldKey, 5>& keys)
{
    std::array<int, 5> bytes {};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = addressByteOf(config.text(keys[i]));
    return bytes;
}

// Whole numbers go out without a fraction, whichever way a control stored them.
void writeWholeNumbersAsIntegers(nlohmann::ordered_json& value)
{
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // 2402.0 becomes 2402 while 2402.5 stays. The limit lies below 2^53, up to which a double
        // holds every whole number exactly, so the cast loses nothing.
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e15)
            value = static_cast<std::int64_t>(d);
    } else if (value.is_structured()) {
        for (auto& element : value)
            writeWholeNumbersAsIntegers(element);
    }
}

} // namespace

nlohmann::json rebuiltTxAddr(const ChipConfig& config)
{
    return addressBytes(config, key::txAddrBytes);
}

nlohmann::json rebuiltRxAddr(const ChipConfig& config, const PipeEntries& pipes)
{
    const bool multiPipe = config.numberOr(key::enMultiPipe, 0) != 0;
    auto list = nlohmann::json::array();
    list.push_back(toJson(PipeAddressEntry {true, addressBytes(config, key::rxAddrBytes)}));
    for (const auto& pipe : pipes)
        list.push_back(toJson(PipeAddressEntry {multiPipe && pipe.enabled, pipe.bytes}));
    return list;
}

std::string generationRequestJson(const ChipConfig& config)
{
    nlohmann::ordered_json request = config.toJson();
    // Both branches yield hex text, so one conversion serves them: in chip mode 0, 0x7F becomes
    // "7F" and then 127. In other modes an empty text goes out as 204.
    const std::string whiteInit =
        config.number(key::chipMode) == 0 ? formatHexByte(kWhiteningSeed) : config.text(key::whiteInit);
    request[key::whiteInit.str()] = addressByteOf(whiteInit);
    request["isTest"] = true;
    writeWholeNumbersAsIntegers(request);
    return request.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string generationRequestOf(const ConfigDocument& document)
{
    ChipConfig config = document.config;
    config.set(key::txAddr, rebuiltTxAddr(config));
    config.set(key::rxAddr, rebuiltRxAddr(config, pipeEntriesOf(document.addressEditor)));
    return generationRequestJson(config);
}

std::string buildGenerationRequest(ObservedConfig& formData, const PipeEntries& pipes)
{
    {
        // The inner scope ends the batch before the record is serialised.
        ChangeBatch action(formData);
        formData.set(key::txAddr, rebuiltTxAddr(formData.record()));
        formData.set(key::rxAddr, rebuiltRxAddr(formData.record(), pipes));
    }
    return generationRequestJson(formData.record());
}

} // namespace zr::config
