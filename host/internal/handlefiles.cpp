/*
 * Gives the refusal of non-regular files its own error category.
 */
#include "host/internal/handlefiles.h"

namespace zr::host::handles {

namespace {

class FileKindCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "file kind"; }
    std::string message(int) const override { return "not a regular file"; }
};

} // namespace

std::error_code notARegularFile()
{
    // Categories compare by address, so all codes share this instance.
    static const FileKindCategory category;
    return {1, category};
}

} // namespace zr::host::handles
