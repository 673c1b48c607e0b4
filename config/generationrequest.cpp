/*
 * Turns a configuration record and five pipe entries into the JSON text of a generation request.
 * Both entry points first rebuild `txAddr` and `rxAddr` from the byte texts and pipes, then pass
 * the record to `generationRequestJson`, which copies those lists as they stand; calling it before
 * the rebuild would send stale addresses. One entry point works on a copy of a document's record,
 * the other writes the lists into the live record.
 */
#include "config/generationrequest.h"

#include "config/hexbyte.h"

#include <algorithm>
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
        // Below 9.0e15 a double still holds each whole number exactly, so the cast neither
        // overflows nor rounds: 2402.0 becomes 2402, while 0.5 and non-finite values stay as they
        // are.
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
    // A record without a value here counts as multi-pipe off: pipes 1 to 5 go out disabled but
    // keep their bytes.
    const bool multiPipe = config.numberOr(key::enMultiPipe, 0) != 0;
    auto list = nlohmann::json::array();
    list.push_back(toJson(PipeAddressEntry {true, addressBytes(config, key::rxAddrBytes)}));
    for (const auto& pipe : pipes)
        list.push_back(toJson(PipeAddressEntry {multiPipe && pipe.enabled, pipe.bytes}));
    return list;
}

std::string generationRequestJson(const ChipConfig& config, const PipeEntries& pipes)
{
    nlohmann::ordered_json request = config.toJson();
    const bool chipMode0 = config.number(key::chipMode) == 0;
    const std::string whiteInit = chipMode0 ? formatHexByte(kWhiteningSeed) : config.text(key::whiteInit);
    request[key::whiteInit.str()] = addressByteOf(whiteInit);
    // The comparison is between bytes, not texts, so in chip mode 0 "7f" adds no key, while an
    // empty text reads as 204 and is sent.
    if (const int own = addressByteOf(config.text(key::whiteInit)); chipMode0 && own != kWhiteningSeed)
        request[std::string(kOwnWhiteInitKey)] = own;
    // With pipes 1 and 3 selected, the list becomes true, false, true, false, false.
    if (config.numberOr(key::enMultiPipe, 0) == 0
        && !std::ranges::all_of(pipes, [](const PipeAddressEntry& pipe) { return pipe.enabled; })) {
        auto selected = nlohmann::ordered_json::array();
        for (const PipeAddressEntry& pipe : pipes)
            selected.push_back(pipe.enabled);
        request[std::string(kSelectedPipesKey)] = std::move(selected);
    }
    request["isTest"] = true;
    writeWholeNumbersAsIntegers(request);
    // The replace handler substitutes invalid UTF-8 in a text, where the default handler would
    // throw.
    return request.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string generationRequestOf(const ConfigDocument& document)
{
    ChipConfig config = document.config;
    config.set(key::txAddr, rebuiltTxAddr(config));
    const PipeEntries pipes = pipeEntriesOf(document.addressEditor);
    config.set(key::rxAddr, rebuiltRxAddr(config, pipes));
    return generationRequestJson(config, pipes);
}

// The inner scope ends the batch before the request is read from the record.
std::string buildGenerationRequest(ObservedConfig& formData, const PipeEntries& pipes)
{
    {
        ChangeBatch action(formData);
        formData.set(key::txAddr, rebuiltTxAddr(formData.record()));
        formData.set(key::rxAddr, rebuiltRxAddr(formData.record(), pipes));
    }
    return generationRequestJson(formData.record(), pipes);
}

} // namespace zr::config
