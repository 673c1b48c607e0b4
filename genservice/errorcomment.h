#pragma once
// Rejections are answered as a C comment, because the tool shows the answer where a
// header would go: the text then reads as a note in a C file.
#include <string>
#include <string_view>

namespace zr::genservice {

// `lines` holds one problem per line. No text inside can end or nest the comment.
std::string asCComment(std::string_view title, std::string_view lines);

} // namespace zr::genservice
