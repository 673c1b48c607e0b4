#pragma once
// Writing a file whole or not at all: the bytes go to a temporary file beside the target,
// which replaces the target only when every byte is on disk. A failure (a full disk, a
// folder that is read-only or gone) leaves the old file as it was.
#include "base/result.h"

#include <QByteArray>
#include <QString>

namespace zr::host {

// The error names the path: "<path>: cannot write: <reason>".
zr::Result<void> writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace zr::host
