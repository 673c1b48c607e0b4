#pragma once
// Where the generation service is: a base URL fixed when the program is built, followed
// directly by the endpoint's name.
#include <QString>

namespace zr::service {

inline constexpr char kQueryHeaderFile[] = "queryHeaderFile";
inline constexpr char kDownloadKeilProject[] = "downloadKeilProject";

QString serviceBaseUrl();
QString endpointUrl(const char* endpoint);

} // namespace zr::service
