#pragma once

#include <cstdint>
#include <span>

namespace zr::host::unzip {

// Running CRC-32 (the ZIP and gzip polynomial) of an entry's data.
class EntryCrc final {
public:
    void add(std::span<const std::uint8_t> data);
    std::uint32_t value() const { return m_value; }

private:
    std::uint32_t m_value = 0;
};

} // namespace zr::host::unzip
