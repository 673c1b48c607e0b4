#pragma once
// One receive pipe's address: an enabled flag and five bytes, Addr[39:32] first.
#include <array>
#include <nlohmann/json.hpp>
#include <optional>

namespace zr::config {

struct PipeAddressEntry {
    bool enabled = false;
    std::array<int, 5> bytes {0xCC, 0xCC, 0xCC, 0xCC, 0xCC};

    friend bool operator==(const PipeAddressEntry&, const PipeAddressEntry&) = default;
};

// In JSON an entry is [flag, [b0, b1, b2, b3, b4]].
nlohmann::json toJson(const PipeAddressEntry& entry);

// Reads an entry as the record holds it; an absent or non-numeric byte reads as nothing.
struct PipeAddressBytes {
    bool enabled = false;
    std::array<std::optional<int>, 5> bytes;
};
PipeAddressBytes pipeAddressBytesOf(const nlohmann::json& entry);

} // namespace zr::config
