#include "flows/internal/zipcontainer.h"

#include <zip.h>

#include <memory>

namespace zr::flows {

namespace {

// A local file header, or the end record of an archive without entries.
bool startsWithZipSignature(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArrayLiteral("PK\x03\x04")) || bytes.startsWith(QByteArrayLiteral("PK\x05\x06"));
}

} // namespace

zr::Result<void> checkZipContainer(const QByteArray& bytes)
{
    if (!startsWithZipSignature(bytes))
        return std::unexpected(std::string("the service's answer is not a ZIP archive"));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return std::unexpected(std::string("the service's answer cannot be read"));
    }
    // Opened read-only, as `unzip` opens the written archive.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        const std::string reason = zip_error_strerror(&error);
        zip_source_free(source);
        zip_error_fini(&error);
        return std::unexpected("the service's answer is not a readable ZIP archive: " + reason);
    }
    zip_discard(archive);
    zip_error_fini(&error);
    return {};
}

} // namespace zr::flows
