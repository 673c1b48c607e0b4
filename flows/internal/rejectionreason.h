#pragma once
// The short reason shown when the generation service answers with a status outside 2xx:
// the status and the service's own explanation from the body. Our service writes its
// problems as a C comment; its lines are shown without the comment markers.
#include <QString>

namespace zr::flows {

// Longer explanations are cut, so that the notice stays one readable line.
inline constexpr qsizetype kMaxExplanation = 160;

bool isSuccessStatus(int status);

// "HTTP 400: request rejected; txLen: has no value", or "HTTP 500" for a body that is empty
// or no text.
QString rejectionReason(int status, const QString& body);

} // namespace zr::flows
