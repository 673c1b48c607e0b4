#include "flows/internal/boundedread.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>

namespace zr::flows {

QByteArray readUpTo(QIODevice& device, std::size_t limit)
{
    // Read in parts, so that a file's room is taken as it comes and never past the limit.
    const qint64 wanted = static_cast<qint64>(limit) + 1;
    QByteArray bytes;
    while (bytes.size() < wanted) {
        const QByteArray part = device.read(std::min<qint64>(wanted - bytes.size(), 64 * 1024));
        if (part.isEmpty())
            break;
        bytes += part;
    }
    return bytes;
}

Result<QByteArray> readFileUpTo(const QString& path, std::size_t limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()).toStdString());
    return readUpTo(file, limit);
}

} // namespace zr::flows
