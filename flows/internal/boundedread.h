#pragma once
// Reading a file that a format's reader limits in size: no more than one byte past the
// limit is read, so that a huge file (or an endless device) is refused by its reader's size
// check without being read, or held, whole.
#include "base/result.h"

#include <QByteArray>
#include <QString>

#include <cstddef>

class QIODevice;

namespace zr::flows {

// At most `limit` + 1 bytes of `device`, which is open for reading.
QByteArray readUpTo(QIODevice& device, std::size_t limit);
// At most `limit` + 1 bytes of the file at `path`; the error names the file and why it
// cannot be read.
Result<QByteArray> readFileUpTo(const QString& path, std::size_t limit);

} // namespace zr::flows
