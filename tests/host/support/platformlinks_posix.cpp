// Built on every system, as every support file is: this one holds the POSIX forms.
#ifndef _WIN32
#include "tests/host/support/platformlinks.h"

#include <QFile>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zr::host::testing {

bool runsUnderWine() { return false; }

// Qt's link call makes a symbolic link and doesn't need the target to exist, so the same call
// serves folders and files.
QString linkFolder(const QString& target, const QString& link)
{
    return QFile::link(target, link) ? QString() : QStringLiteral("cannot link %1 to %2").arg(link, target);
}

QString linkFile(const QString& target, const QString& link)
{
    return linkFolder(target, link);
}

// Short 8.3 names belong to Windows volumes, so the path comes back unchanged.
QString shortPathOf(const QString& path)
{
    return path;
}

void exchangeNames(const QString& a, const QString& b)
{
    const QByteArray first = QFile::encodeName(a);
    const QByteArray second = QFile::encodeName(b);
#ifdef SYS_renameat2
    // Only ENOSYS, a kernel without this call, leads on to the renames below. After any other
    // failure both names stay as they were.
    if (::syscall(SYS_renameat2, AT_FDCWD, first.constData(), AT_FDCWD, second.constData(), 2u /* RENAME_EXCHANGE */) == 0 ||
        errno != ENOSYS)
        return;
#endif
    // With a = x and b = y: x becomes x.aside, y becomes x, x.aside becomes y. The name x is
    // briefly missing in between.
    const QByteArray aside = first + ".aside";
    if (::rename(first.constData(), aside.constData()) == 0) {
        (void)::rename(second.constData(), first.constData());
        (void)::rename(aside.constData(), second.constData());
    }
}

} // namespace zr::host::testing
#endif
