/*
 * Converts a pipe address to and from its JSON form, reading malformed input piece by piece
 * instead of rejecting it.
 */
#include "config/pipeaddressentry.h"

namespace zr::config {

nlohmann::json toJson(const PipeAddressEntry& entry)
{
    return nlohmann::json::array({entry.enabled, entry.bytes});
}

PipeAddressBytes pipeAddressBytesOf(const nlohmann::json& entry)
{
    PipeAddressBytes result;
    if (!entry.is_array() || entry.empty())
        return result;
    result.enabled = entry[0].is_boolean() && entry[0].get<bool>();
    if (entry.size() < 2 || !entry[1].is_array())
        return result;
    const auto& bytes = entry[1];
    // Stops at the shorter side: with [7, "x"] byte 0 is 7 and the other four stay empty.
    for (std::size_t i = 0; i < result.bytes.size() && i < bytes.size(); ++i) {
        if (bytes[i].is_number_integer())
            result.bytes[i] = bytes[i].get<int>();
    }
    return result;
}

} // namespace zr::config
