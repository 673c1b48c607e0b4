#pragma once
// Where the generation service is: a base URL fixed when the program is built, followed
// directly by the endpoint's name.
#include "base/wireprotocol.h"

#include <QString>

namespace zr::flows {

using zr::kDownloadKeilProject;
using zr::kQueryHeaderFile;

QString serviceBaseUrl();

} // namespace zr::flows
