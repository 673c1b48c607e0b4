/*
 * Builds the archive with libzip in a temporary folder and returns the file's bytes; the folder is
 * deleted on return. Any failing step throws, which ends the test that asked for it.
 */
#include "tests/flows/support/testarchive.h"

#include <zip.h>

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace zr::test {

std::string makeZip(const std::vector<std::pair<std::string, std::string>>& files, ZipMethod method)
{
    QTemporaryDir folder;
    const QByteArray path = (folder.path() + QStringLiteral("/archive.zip")).toLocal8Bit();
    int error = 0;
    zip_t* archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create the test archive");
    for (const auto& [name, contents] : files) {
        // The final 0 leaves the buffer with the caller. libzip reads it only in `zip_close`, so
        // `files` must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, contents.data(), contents.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        // A successful add hands the source to the archive; after a failed one it must be freed
        // here.
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add to the test archive");
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 method == ZipMethod::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(archive) != 0)
        throw std::runtime_error("cannot write the test archive");
    QFile written(QString::fromLocal8Bit(path));
    if (!written.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the test archive");
    return written.readAll().toStdString();
}

} // namespace zr::test
