#pragma once
// What kind of notice a flow asks the page to show.

namespace zr::service {

enum class NoticeKind { Success, Error };

} // namespace zr::service
