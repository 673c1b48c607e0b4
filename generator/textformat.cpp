/*
 * Expands a brace pattern into text: formatArgs walks the pattern once, copying literal characters
 * and handing each placeholder's argument and style to applyStyle. Arguments arrive already turned
 * into text, with integers also kept as numbers for hex output. An unclosed placeholder, a missing
 * argument or an unknown style throws std::invalid_argument, so no partial text comes back.
 */
#include "textformat.h"

#include <charconv>
#include <stdexcept>

namespace zr::generator::textformat_detail {

std::string applyStyle(const Arg& arg, std::string_view style)
{
    if (style.empty())
        return arg.text;
    if (style.front() == '<') {
        std::size_t width = 0;
        std::from_chars(style.data() + 1, style.data() + style.size(), width);
        std::string text = arg.text;
        // Only pads, never cuts: "abcdef" under "<4" keeps its six characters.
        if (text.size() < width)
            text.append(width - text.size(), ' ');
        return text;
    }
    if (style.back() == 'X' && arg.isNumber) {
        int width = 0;
        if (style.size() > 1)
            std::from_chars(style.data() + 1, style.data() + style.size() - 1, width);
        char buffer[32];
        // 26 under "04X" gives "001A"; a bare "X" leaves width 0, so nothing is padded. A negative
        // number prints as its 64-bit two's complement.
        std::snprintf(buffer, sizeof buffer, "%0*llX", width, static_cast<unsigned long long>(arg.number));
        return buffer;
    }
    throw std::invalid_argument("format: unknown style " + std::string(style));
}

std::string formatArgs(std::string_view pattern, const Arg* args, std::size_t count)
{
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out.push_back(c);
            ++i;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        const std::size_t close = pattern.find('}', i);
        if (close == std::string_view::npos)
            throw std::invalid_argument("format: bad pattern");
        // "{N...}" picks argument N; otherwise the arguments are taken in turn.
        std::string_view style = pattern.substr(i + 1, close - i - 1);
        std::size_t index = next;
        // A numbered placeholder leaves next alone, so "{} {0} {}" takes arguments 0, 0 and 1.
        if (!style.empty() && style.front() >= '0' && style.front() <= '9') {
            const auto [end, ec] = std::from_chars(style.data(), style.data() + style.size(), index);
            style.remove_prefix(static_cast<std::size_t>(end - style.data()));
        } else {
            ++next;
        }
        if (index >= count)
            throw std::invalid_argument("format: too few arguments");
        if (!style.empty() && style.front() == ':')
            style.remove_prefix(1);
        out += applyStyle(args[index], style);
        // The loop's own ++i then steps past the closing brace.
        i = close;
    }
    return out;
}

} // namespace zr::generator::textformat_detail
