/*
 * Turns argv, from index 1 on, into QStrings with QFile::decodeName; argc below 2 gives an empty
 * list.
 */
#include "host/startarguments.h"

#include <QFile>

namespace zr::host {

QStringList programArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    return arguments;
}

} // namespace zr::host
