/*
 * Evaluates the token runs that a register header puts behind its defines and its #if lines.
 * Constants go through valueOf(), which peels off parentheses, casts and macro names by recursion
 * until one literal is left; conditions go through ConditionParser, a recursive descent parser
 * that calls valueOf() for a macro's body. Both work on the macros known at that point of the
 * reading, so the caller has to pass the map as it stands at the line in question. Anything not
 * understood is refused or Undecided and never guessed, and a depth limit ends macros that name
 * each other in a circle.
 */
#include "generator/internal/headerexpressions.h"

#include "base/utf8.h"

#include <fmt/format.h>

#include <cctype>
#include <limits>

namespace zr::generator {

namespace {

// Casts and macros nest this deep at most; a deeper text is no register header.
constexpr int kMaxDepth = 64;

// Looks at the first character only, which is enough because the lexer has already cut the token.
// The cast to unsigned char is needed since isalpha() is undefined for negative values.
bool isIdentifier(std::string_view text)
{
    return !text.empty() && (std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_');
}

// Names the C standard keeps for the compiler and its library: what they are depends on the
// compiler, so the header alone cannot tell.
bool isReservedName(std::string_view name)
{
    return name.starts_with("__") || (name.size() > 1 && name[0] == '_' && std::isupper(static_cast<unsigned char>(name[1])));
}

// `name` is the type as the cast spells it, with single spaces, for the DoesNotFitType message;
// `max` is the largest value the cast leaves unchanged.
struct IntegerType {
    std::string name;
    std::uint64_t max;
};

// The integer types a cast may name: the fixed-width ones and the plain ones, with the widths of
// the Cortex-M targets the header is for (int and long 32 bits). Plain char may be signed or not,
// so only 0 to 127 fit it on every compiler.
std::optional<IntegerType> integerTypeOf(HeaderTokens words)
{
    if (words.empty())
        return std::nullopt;
    std::string name;
    for (const HeaderToken& word : words)
        name += (name.empty() ? "" : " ") + std::string(word.text);
    // Shifting a 64-bit value by 64 is undefined, so 64 value bits are handled apart. For int16_t,
    // 15 value bits give (1 << 15) - 1 = 32767.
    const auto widthMax = [](int bits, bool isSigned) {
        const int valueBits = isSigned ? bits - 1 : bits;
        return valueBits >= 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t {1} << valueBits) - 1;
    };
    if (words.size() == 1) {
        for (const int bits : {8, 16, 32, 64}) {
            if (words[0].text == fmt::format("uint{}_t", bits))
                return IntegerType {name, widthMax(bits, false)};
            if (words[0].text == fmt::format("int{}_t", bits))
                return IntegerType {name, widthMax(bits, true)};
        }
    }
    // C allows the words of a plain type in any order, so they are counted and not compared as a
    // phrase: "long unsigned int" and "unsigned long" both give 32 unsigned bits. Any other word,
    // such as const or a typedef name, means this is no known integer type.
    int isSigned = 0, isUnsigned = 0, chars = 0, shorts = 0, ints = 0, longs = 0;
    for (const HeaderToken& word : words) {
        const std::string_view w = word.text;
        if (w == "signed")
            ++isSigned;
        else if (w == "unsigned")
            ++isUnsigned;
        else if (w == "char")
            ++chars;
        else if (w == "short")
            ++shorts;
        else if (w == "int")
            ++ints;
        else if (w == "long")
            ++longs;
        else
            return std::nullopt;
    }
    // Rejects combinations that C does not have, such as "signed unsigned", "short long" or "char
    // int". `long` may appear twice, so it counts as one kind here.
    if (isSigned + isUnsigned > 1 || ints > 1 || chars > 1 || shorts > 1 || longs > 2 || chars + shorts + (longs ? 1 : 0) > 1
        || (chars && ints))
        return std::nullopt;
    if (chars)
        return IntegerType {name, isUnsigned ? 255u : 127u};
    // What is left without short or long is int, also when only "signed" or "unsigned" was
    // written.
    const int bits = shorts ? 16 : longs == 2 ? 64 : 32;
    return IntegerType {name, widthMax(bits, !isUnsigned)};
}

// The index of the ')' that closes the '(' at `open`, if any.
std::optional<std::size_t> closingParenthesis(HeaderTokens tokens, std::size_t open)
{
    // The token at `open` must be the '(' itself: it raises the depth to 1, and the ')' that
    // brings it back to 0 is the match.
    int depth = 0;
    for (std::size_t i = open; i < tokens.size(); ++i) {
        if (tokens[i].text == "(")
            ++depth;
        else if (tokens[i].text == ")" && --depth == 0)
            return i;
    }
    return std::nullopt;
}

// The value, or the reason it has none: nothing when it is simply no number.
using Refusal = std::optional<config::Problem>;
// For "(uint8_t)0x2A" the first ')' is at index 2 of 4 tokens, so it is a cast: the type allows up
// to 255, the rest gives 42, and 42 is returned. Each parenthesis, cast or macro step adds one to
// `depth`, so "#define A A" ends in a refusal and not in endless recursion. An empty Refusal means
// "not a number"; a filled one carries the reason and passes unchanged through the outer levels.
std::expected<std::uint64_t, Refusal> valueOf(HeaderTokens tokens, const HeaderMacros& macros, int depth)
{
    if (tokens.empty() || depth > kMaxDepth)
        return std::unexpected(Refusal());
    if (tokens.size() == 1) {
        const std::string_view text = tokens[0].text;
        if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
            if (const auto value = integerLiteralOf(text))
                return *value;
            return std::unexpected(Refusal());
        }
        const auto macro = macros.find(text);
        // A function-like macro has no value without its arguments, and an undecided one may have
        // another body or none.
        if (macro == macros.end() || macro->second.functionLike || macro->second.undecided)
            return std::unexpected(Refusal());
        return valueOf(macro->second.body, macros, depth + 1);
    }
    if (tokens[0].text != "(")
        return std::unexpected(Refusal());
    const auto close = closingParenthesis(tokens, 0);
    if (!close)
        return std::unexpected(Refusal());
    // The opening parenthesis closes at the very last token, so it wraps the whole expression. If
    // it closes earlier, its content can only be a cast type: "(1)+(2)" ends here because "1"
    // names no type.
    if (*close == tokens.size() - 1)
        return valueOf(tokens.subspan(1, tokens.size() - 2), macros, depth + 1);
    const auto type = integerTypeOf(tokens.subspan(1, *close - 1));
    if (!type)
        return std::unexpected(Refusal());
    const auto value = valueOf(tokens.subspan(*close + 1), macros, depth + 1);
    // Checked at each cast from the inside out, so (uint16_t)(uint8_t)0x1FF is refused although
    // the outer type could hold it.
    if (value && *value > type->max)
        return std::unexpected(config::problemOf(config::ProblemId::DoesNotFitType, fmt::format("{:X}", *value), type->name));
    return value;
}

// A condition's value as the preprocessor computes it; nothing when it cannot be told.
using Tri = std::optional<std::int64_t>;

// Three-valued parser for one condition: each method consumes tokens from m_at and returns 1, 0 or
// nothing for unknown. Unknown is not failure: an unknown operand may still be outweighed by the
// other side, while m_failed marks a form the parser cannot read and makes the whole condition
// Undecided.
class ConditionParser {
public:
    ConditionParser(HeaderTokens tokens, const HeaderMacros& macros) : m_tokens(tokens), m_macros(macros) {}

    Condition run()
    {
        const Tri value = orExpression(0);
        // Tokens left over mean an operator this parser does not handle: in "A == 1" it stops
        // after A, and the result must not be that of A alone.
        if (m_failed || m_at != m_tokens.size() || !value)
            return Condition::Undecided;
        return *value != 0 ? Condition::True : Condition::False;
    }

private:
    bool at(std::string_view text) const { return m_at < m_tokens.size() && m_tokens[m_at].text == text; }

    // "&&" or "||": two one-character tokens that touch.
    bool atPair(char c) const
    {
        // The lexer yields single characters, so the address check tells "&&" from "& &". It works
        // because both tokens view the same text.
        const std::string_view one(&c, 1);
        return m_at + 1 < m_tokens.size() && m_tokens[m_at].text == one && m_tokens[m_at + 1].text == one
            && m_tokens[m_at + 1].text.data() == m_tokens[m_at].text.data() + 1;
    }

    Tri fail()
    {
        m_failed = true;
        return std::nullopt;
    }

    Tri orExpression(int depth)
    {
        Tri left = andExpression(depth);
        while (!m_failed && atPair('|')) {
            m_at += 2;
            // The right side is parsed even if the left is already true, since its tokens have to
            // be consumed. One true side settles the result, so "1 || defined(__GNUC__)" is true
            // although the second part is unknown.
            const Tri right = andExpression(depth);
            if ((left && *left) || (right && *right))
                left = 1;
            else if (left && right)
                left = 0;
            else
                left = std::nullopt;
        }
        return left;
    }

    Tri andExpression(int depth)
    {
        Tri left = unary(depth);
        while (!m_failed && atPair('&')) {
            m_at += 2;
            const Tri right = unary(depth);
            // Mirror of the rule for "||": one false side settles the result, and an unknown side
            // leaves it unknown only if the other is not false.
            if ((left && !*left) || (right && !*right))
                left = 0;
            else if (left && right)
                left = 1;
            else
                left = std::nullopt;
        }
        return left;
    }

    Tri unary(int depth)
    {
        // Both "!" and "(" come back through here with a higher depth, so this one check bounds
        // the recursion.
        if (depth > kMaxDepth)
            return fail();
        if (at("!")) {
            // "!=" is a comparison, which these conditions do not hold.
            if (m_at + 1 < m_tokens.size() && m_tokens[m_at + 1].text == "="
                && m_tokens[m_at + 1].text.data() == m_tokens[m_at].text.data() + 1)
                return fail();
            ++m_at;
            const Tri value = unary(depth + 1);
            return value ? Tri(*value == 0 ? 1 : 0) : std::nullopt;
        }
        return primary(depth);
    }

    Tri primary(int depth)
    {
        if (m_at >= m_tokens.size())
            return fail();
        const std::string_view text = m_tokens[m_at].text;
        if (text == "(") {
            ++m_at;
            const Tri value = orExpression(depth + 1);
            if (!at(")"))
                return fail();
            ++m_at;
            return value;
        }
        if (text == "defined") {
            ++m_at;
            const bool parenthesised = at("(");
            if (parenthesised)
                ++m_at;
            if (m_at >= m_tokens.size() || !isIdentifier(m_tokens[m_at].text))
                return fail();
            const std::string_view name = m_tokens[m_at++].text;
            if (parenthesised) {
                if (!at(")"))
                    return fail();
                ++m_at;
            }
            // Only existence counts for `defined`, so a function-like macro also yields 1. A
            // reserved name that the header does not define may still come from the compiler and
            // stays unknown.
            const auto macro = m_macros.find(name);
            if (macro != m_macros.end())
                return macro->second.undecided ? std::nullopt : Tri(1);
            return isReservedName(name) ? std::nullopt : Tri(0);
        }
        ++m_at;
        if (std::isdigit(static_cast<unsigned char>(text[0]))) {
            const auto value = integerLiteralOf(text);
            if (!value)
                return fail();
            return *value != 0 ? 1 : 0;
        }
        if (!isIdentifier(text))
            return fail();
        // C and C++ read these differently, and the compiler owns the reserved names.
        if (isReservedName(text) || text == "true" || text == "false")
            return std::nullopt;
        const auto macro = m_macros.find(text);
        if (macro == m_macros.end())
            return 0; // an undefined name is 0 to the preprocessor
        if (macro->second.undecided || macro->second.functionLike)
            return std::nullopt;
        // valueOf() does not take unknown names as 0, so a macro whose body names an undefined
        // macro leaves the result unknown.
        const auto value = valueOf(macro->second.body, m_macros, depth + 1);
        return value ? Tri(*value != 0 ? 1 : 0) : std::nullopt;
    }

    HeaderTokens m_tokens;
    const HeaderMacros& m_macros;
    std::size_t m_at = 0;
    bool m_failed = false;
};

} // namespace

// The suffix letters are no hex digits, so they can be cut off first: "0x2AUL" becomes "0x2A" and
// then 42. A leading 0 selects octal, so "010" is 8 and "08" is refused; a lone "0" stays decimal.
std::optional<std::uint64_t> integerLiteralOf(std::string_view literal)
{
    std::size_t end = literal.size();
    int suffix = 0;
    while (end > 0 && suffix < 3 && std::string_view("uUlL").find(literal[end - 1]) != std::string_view::npos) {
        --end;
        ++suffix;
    }
    std::string_view digits = literal.substr(0, end);
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    } else if (digits.size() > 1 && digits[0] == '0') {
        base = 8;
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.front() == '\'' || digits.back() == '\'')
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c == '\'')
            continue;
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0 || digit >= base)
            return std::nullopt;
        // Tests before multiplying, as the unsigned result would wrap silently. Sixteen hex digits
        // F still fit, and a seventeenth digit is refused.
        if (value > (std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(digit)) / base)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    return value;
}

std::string shownTokens(HeaderTokens tokens, std::size_t atMost)
{
    if (tokens.empty())
        return {};
    // Takes the source text from the first token to the end of the last, so the tokens must be
    // neighbours in one text. Comments between them show up as well.
    const char* first = tokens.front().text.data();
    const std::string_view written(first, static_cast<std::size_t>(tokens.back().text.data() + tokens.back().text.size() - first));
    std::string text;
    bool space = false;
    for (const char c : written) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\\') {
            space = true;
            continue;
        }
        // Stops only after the text has grown past `atMost`, so that the length test below can
        // tell a cut text from one that just fits.
        if (text.size() > atMost)
            break;
        if (space && !text.empty())
            text += ' ';
        space = false;
        text += c;
    }
    // The cut counts bytes and may split a multi-byte character, hence the pass through
    // toValidUtf8().
    std::string shown = zr::toValidUtf8(std::string_view(text).substr(0, atMost));
    if (text.size() > atMost)
        shown += "...";
    return shown;
}

std::expected<std::uint64_t, config::Problem> constantOf(HeaderTokens tokens, const HeaderMacros& macros)
{
    auto value = valueOf(tokens, macros, 0);
    if (value)
        return *value;
    // An empty refusal gets its message here, where the whole expression is at hand to be shown; a
    // specific one, such as a value too large for its cast, is handed on.
    if (!value.error())
        return std::unexpected(config::problemOf(config::ProblemId::NotANumber, shownTokens(tokens)));
    return std::unexpected(std::move(*value.error()));
}

Condition conditionOf(HeaderTokens tokens, const HeaderMacros& macros)
{
    return ConditionParser(tokens, macros).run();
}

} // namespace zr::generator
