#pragma once
// Writing a file whole or not at all: the bytes go to a temporary file beside the target,
// which replaces the target only when every byte is on disk. A failure (a full disk, a
// folder that is read-only or gone) leaves the old file as it was, and no temporary file.
#include "base/result.h"

#include <QByteArray>
#include <QString>

namespace zr::host {

// The error names the path: "<path>: cannot write: <reason>".
//
// With a journal folder, the temporary file is noted there for as long as it exists, so
// that one left by a write cut off by a kill or a crash is removed by the next
// removeUnfinishedWrites() of that folder: a user's folder never keeps one.
zr::Result<void> writeFileAtomically(const QString& path, const QByteArray& bytes, const QString& journalFolder = {});

// Removes the temporary files of the journal's writes whose process has ended (a write
// still running in another copy of the tool is left alone). Returns how many it removed.
int removeUnfinishedWrites(const QString& journalFolder);

} // namespace zr::host
