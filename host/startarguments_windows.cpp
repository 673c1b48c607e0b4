#include "host/startarguments.h"

#include <windows.h>
#include <shellapi.h>

namespace zr::host {

QStringList programArguments(int, char**)
{
    // Split as the C runtime splits argv, but from the wide text.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    QStringList arguments;
    if (!wide)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments << QString::fromWCharArray(wide[i]);
    LocalFree(wide);
    return arguments;
}

} // namespace zr::host
