#pragma once
// The values of a header's defines and initialisers and the conditions of its #if lines, as
// the compiler reads them, for the forms a register header holds.
#include "generator/internal/headerlexer.h"
#include "config/problem.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zr::generator {

using HeaderTokens = std::span<const HeaderToken>;

// A macro the header defines, as known at a point of the reading.
struct HeaderMacro {
    HeaderTokens body;
    bool functionLike = false;
    // Defined or undefined inside a block whose condition cannot be told.
    bool undecided = false;
};

using HeaderMacros = std::map<std::string, HeaderMacro, std::less<>>;

// A C integer literal: hex (0x, either case), octal (a leading 0) or decimal, with an
// optional u/U/l/L suffix and ' digit separators.
std::optional<std::uint64_t> integerLiteralOf(std::string_view literal);

// The tokens as written, white space between them as one space, cut short after `atMost`
// characters: for messages.
std::string shownTokens(HeaderTokens tokens, std::size_t atMost = 40);

// An integer constant: a literal, the name of a macro the header defines as one, and either
// inside parentheses or under casts to integer types ("(uint8_t)0x2A", "((unsigned char)42U)").
// A value that a cast would change (0x1FF as uint8_t) is refused, as is anything else, with
// the reason.
std::expected<std::uint64_t, config::Problem> constantOf(HeaderTokens tokens, const HeaderMacros& macros);

enum class Condition { False, True, Undecided };

// The condition of an #if or #elif: integer constants, `defined NAME`, `defined(NAME)`, `!`,
// `&&`, `||` and parentheses, as the preprocessor evaluates them. A name the header does not
// define counts as undefined (0), as when the header is compiled on its own. A name reserved to
// the compiler (__GNUC__, _WIN32), a macro defined in an undecided block, and any other form
// leave the condition Undecided.
Condition conditionOf(HeaderTokens tokens, const HeaderMacros& macros);

} // namespace zr::generator
