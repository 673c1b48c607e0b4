#include "host/internal/nativepath.h"

#include <QDir>

#include <windows.h>

namespace zr::host {

std::optional<std::filesystem::path> toNativePath(const QString& path)
{
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
}

QString fromNativePath(const std::filesystem::path& path)
{
    return QDir::fromNativeSeparators(QString::fromStdWString(path.native()));
}

QString reasonOf(const std::error_code& error)
{
    if (error.category() != std::system_category())
        return QString::fromLocal8Bit(error.message());
    // The wide text: the narrow one is in the code page, which a Chinese system's is not.
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, static_cast<DWORD>(error.value()), 0, reinterpret_cast<wchar_t*>(&text), 0,
                                        nullptr);
    QString reason = length > 0 ? QString::fromWCharArray(text, static_cast<int>(length)).trimmed()
                                : QStringLiteral("error %1").arg(error.value());
    LocalFree(text);
    // As the POSIX reasons read: no full stop, so that the reason can end a sentence.
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason;
}

} // namespace zr::host
