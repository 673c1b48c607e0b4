#include "host/atomicfile.h"

#include <QSaveFile>

namespace zr::host {

namespace {

zr::Result<void> cannotWrite(const QString& path, const QString& reason)
{
    return zr::Error(QStringLiteral("%1: cannot write: %2").arg(path, reason).toStdString());
}

} // namespace

zr::Result<void> writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(path, file.errorString());
    // A disk that fills up can take part of the bytes without reporting an error, and the
    // save file would then commit the cut-off text; the size on disk tells.
    const qint64 written = file.write(bytes);
    if (written != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        const QString reason = file.error() != QFileDevice::NoError && written < 0
            ? file.errorString()
            : QStringLiteral("only %1 of %2 bytes could be written; the disk may be full").arg(file.size()).arg(bytes.size());
        file.cancelWriting();
        return cannotWrite(path, reason);
    }
    if (!file.commit())
        return cannotWrite(path, file.errorString());
    return {};
}

} // namespace zr::host
