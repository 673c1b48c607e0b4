#pragma once
// Whether the service's project answer is a ZIP archive at all, checked before the user is
// asked for a folder: it must start with a ZIP signature and its container (the end record
// and the central directory) must open. The entries themselves are read only by `unzip`.
#include "base/result.h"

#include <QByteArray>

namespace zr::flows {

zr::Result<void> checkZipContainer(const QByteArray& bytes);

} // namespace zr::flows
