/*
 * Continues the CRC from its previous value, so chunk sizes don't matter.
 */
#include "host/unzip/internal/entrycrc.h"

#include <isa-l/crc.h>

namespace zr::host::unzip {

void EntryCrc::add(std::span<const std::uint8_t> data)
{
    m_value = crc32_gzip_refl(m_value, data.data(), data.size());
}

} // namespace zr::host::unzip
