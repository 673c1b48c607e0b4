/*
 * Wraps a title and a list of problem lines in one C comment, passing each piece of text through
 * defused first so that only the final line closes it.
 */
#include "genservice/errorcomment.h"

namespace zr::genservice {

namespace {

std::string defused(std::string_view line)
{
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        out.push_back(line[i]);
        // "*/" would end the comment and "/*" would nest one; a space breaks both.
        const bool pair = i + 1 < line.size()
            && ((line[i] == '*' && line[i + 1] == '/') || (line[i] == '/' && line[i + 1] == '*'));
        if (pair)
            out.push_back(' ');
    }
    return out;
}

} // namespace

std::string asCComment(std::string_view title, std::string_view lines)
{
    std::string text = "/*\n * " + defused(title) + "\n *\n";
    std::size_t start = 0;
    // The last line needs no newline: its end becomes lines.size(), so start passes the size and
    // the loop ends.
    while (start <= lines.size()) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string_view::npos)
            end = lines.size();
        const std::string_view line = lines.substr(start, end - start);
        if (!line.empty())
            text += " *   " + defused(line) + "\n";
        start = end + 1;
    }
    text += " */\n";
    return text;
}

} // namespace zr::genservice
