/*
 * Turns names into the bytes Qt encodes file names to and back, and gives a system error as text.
 */
#include "host/internal/nativepath.h"

#include <QFile>

namespace zr::host {

std::optional<std::filesystem::path> toNativePath(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    // Decoding the bytes again shows whether the encoding changed any character.
    if (QFile::decodeName(bytes) != path)
        return std::nullopt;
    return std::filesystem::path(bytes.toStdString());
}

QString fromNativePath(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

QString reasonOf(const std::error_code& error)
{
    return QString::fromLocal8Bit(error.message());
}

} // namespace zr::host
