/*
 * Reads the text of a C header into its ZR540_ defines, its two address arrays and the lines of
 * its configuration comment. After checks of size and encoding, a Lexer cuts the text into tokens
 * and sets the comment lines aside; a Reader then walks the tokens once and fills a
 * HeaderRegisters. No preprocessor is run: conditions are not evaluated and macros are not
 * expanded, and code that is neither a matching define nor one of the arrays is passed over. The
 * tokens are views into the text, so it must stay in place until the Reader is done. Any recorded
 * problem refuses the whole header.
 */
#include "generator/headerimportregisters.h"

#include "base/utf8.h"

#include <fmt/format.h>

#include <cctype>
#include <limits>
#include <span>

namespace zr::generator {

namespace {

using config::FileProblem;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kDefinePrefix = "ZR540_";

// The text is a view into the header, not a copy. The Reader depends on this when it measures
// whether two tokens touch and when it quotes everything between two of them.
struct Token {
    std::string_view text;
    int line = 0;
    bool startsLine = false; // the first token of its (logical) line: a '#' there opens a directive
};

// The cast is needed because isalpha is undefined for negative char values, which bytes above 0x7F
// have where char is signed.
bool isIdentifierStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool isIdentifierPart(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// A C comment's line without its frame: the leading white space and '*', the trailing white
// space, and every run of white space inside as one space.
std::string commentContent(std::string_view line)
{
    std::size_t start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    while (start < line.size() && line[start] == '*')
        ++start;
    // A run of white space is only remembered and is written as one space before the next
    // character, so trailing space vanishes. " *  Data   rate  1M" becomes "Data rate 1M".
    std::string content;
    bool space = false;
    for (std::size_t i = start; i < line.size(); ++i) {
        const char c = line[i];
        // Counting '\r' as white space removes the end of a Windows line.
        if (c == ' ' || c == '\t' || c == '\r') {
            space = !content.empty();
            continue;
        }
        if (space)
            content += ' ';
        space = false;
        content += c;
    }
    return content;
}

// Splits the text into C tokens, leaving out comments and the insides of strings; the first
// comment block that holds a "Configuration" line gives the configuration lines.
class Lexer {
public:
    explicit Lexer(std::string_view text) : m_text(text) {}

    // Fails only on a block comment that never ends.
    bool run()
    {
        // Comments and continued lines leave this flag as it is. A '#' after a comment can
        // therefore still open a directive, and a directive goes on past a block comment that
        // spans lines.
        bool lineStart = true;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '\n') {
                ++m_line;
                ++m_at;
                lineStart = true;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++m_at;
            } else if (c == '\\' && continuesLine()) {
                // A backslash at the end of a line carries the directive on to the next.
            } else if (m_text.substr(m_at, 2) == "/*") {
                if (!blockComment())
                    return false;
            } else if (m_text.substr(m_at, 2) == "//") {
                // Stops before the newline so that the main loop counts it and starts a new line.
                while (m_at < m_text.size() && m_text[m_at] != '\n')
                    ++m_at;
            } else {
                token(lineStart);
                lineStart = false;
            }
        }
        return true;
    }

    const std::vector<Token>& tokens() const { return m_tokens; }
    std::vector<HeaderCommentLine>& configurationLines() { return m_configurationLines; }
    int unendedCommentLine() const { return m_unendedCommentLine; }

private:
    // Moves on only when it succeeds. A backslash elsewhere in a line leaves the position alone
    // and becomes an ordinary token.
    bool continuesLine()
    {
        std::size_t next = m_at + 1;
        if (next < m_text.size() && m_text[next] == '\r')
            ++next;
        if (next >= m_text.size() || m_text[next] != '\n')
            return false;
        m_at = next + 1;
        ++m_line;
        return true;
    }

    bool blockComment()
    {
        const int firstLine = m_line;
        const std::size_t end = m_text.find("*/", m_at + 2);
        if (end == std::string_view::npos) {
            m_unendedCommentLine = firstLine;
            return false;
        }
        const std::string_view body = m_text.substr(m_at + 2, end - m_at - 2);
        m_at = end + 2;
        std::vector<HeaderCommentLine> lines;
        bool inConfiguration = false;
        std::size_t start = 0;
        int line = firstLine;
        // The comparison includes the body's end so that an empty body, or one ending in a
        // newline, still gets its last line handled.
        while (start <= body.size()) {
            std::size_t stop = body.find('\n', start);
            if (stop == std::string_view::npos)
                stop = body.size();
            std::string content = commentContent(body.substr(start, stop - start));
            // Tested before the heading, so the "Configuration" line itself is not stored and a
            // second such line counts as ordinary content.
            if (inConfiguration && !content.empty())
                lines.push_back({line, std::move(content)});
            else if (content == "Configuration")
                inConfiguration = true;
            if (stop == body.size())
                break;
            start = stop + 1;
            ++line;
        }
        m_line = line;
        if (inConfiguration && !m_sawConfiguration) {
            m_sawConfiguration = true;
            m_configurationLines = std::move(lines);
        }
        return true;
    }

    // Takes at least one character in every branch, which keeps run() moving. Punctuation becomes
    // one token per character, the form the array patterns in the Reader expect.
    void token(bool lineStart)
    {
        const std::size_t start = m_at;
        const char c = m_text[m_at];
        if (isIdentifierStart(c) || std::isdigit(static_cast<unsigned char>(c))) {
            // Identifiers and numbers alike: a number's digits, prefix and suffix are one token.
            while (m_at < m_text.size() && (isIdentifierPart(m_text[m_at]) || m_text[m_at] == '\''))
                ++m_at;
        } else if (c == '"' || c == '\'') {
            ++m_at;
            // A string without its closing quote ends at the newline, so it cannot swallow the
            // lines after it.
            while (m_at < m_text.size() && m_text[m_at] != c && m_text[m_at] != '\n') {
                // Steps over an escaped character, so that \" does not end the string.
                if (m_text[m_at] == '\\' && m_at + 1 < m_text.size() && m_text[m_at + 1] != '\n')
                    ++m_at;
                ++m_at;
            }
            if (m_at < m_text.size() && m_text[m_at] == c)
                ++m_at;
        } else {
            ++m_at;
        }
        m_tokens.push_back({m_text.substr(start, m_at - start), m_line, lineStart});
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_line = 1;
    std::vector<Token> m_tokens;
    bool m_sawConfiguration = false;
    std::vector<HeaderCommentLine> m_configurationLines;
    int m_unendedCommentLine = 0;
};

// A C integer literal: hex (0x, either case), octal (a leading 0) or decimal, with an
// optional u/U/l/L suffix and ' digit separators.
std::optional<std::uint64_t> integerOf(std::string_view literal)
{
    std::size_t end = literal.size();
    int suffix = 0;
    // Takes off at most three suffix letters: "10ULL" leaves "10".
    while (end > 0 && suffix < 3 && std::string_view("uUlL").find(literal[end - 1]) != std::string_view::npos) {
        --end;
        ++suffix;
    }
    std::string_view digits = literal.substr(0, end);
    int base = 10;
    // The prefix needs a digit behind it. A bare "0x" goes to the octal branch instead, where the
    // 'x' is no digit and the literal is refused.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        // Examples of the three bases: "0x1F" is 31, "010" is 8 and "10" is 10. A lone "0" stays
        // decimal, and "08" is refused because 8 is no octal digit.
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
        // Tested before multiplying, because unsigned arithmetic would wrap silently. Sixteen hex
        // digits F still fit in 64 bits; a seventeenth digit is refused.
        if (value > (std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(digit)) / base)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    return value;
}

std::string shown(std::string_view tokens)
{
    constexpr std::size_t kShownAtMost = 40;
    // Cutting at 40 bytes can split a character, so the text is made valid UTF-8 after the cut,
    // not before.
    std::string text = zr::toValidUtf8(tokens.substr(0, kShownAtMost));
    if (tokens.size() > kShownAtMost)
        text += "...";
    return text;
}

// Reads the defines and the two arrays out of the tokens.
class Reader {
public:
    Reader(const std::vector<Token>& tokens, HeaderRegisters& out) : m_tokens(tokens), m_out(out) {}

    // Every branch moves at least one token forward. An array name inside a directive is not seen
    // here, because directive() takes that whole line.
    void run()
    {
        while (m_at < m_tokens.size()) {
            const Token& t = m_tokens[m_at];
            if (t.startsLine && t.text == "#") {
                directive();
            } else if (t.text == "zr540_tx_addr") {
                txAddr();
            } else if (t.text == "zr540_rx_addr") {
                rxAddr();
            } else {
                ++m_at;
            }
        }
    }

    std::vector<FileProblem>& problems() { return m_problems; }

private:
    void problem(int line, std::string_view name, std::string reason)
    {
        m_problems.push_back({placeOf(line, name), std::move(reason)});
    }

    // `# define NAME value`: the directive's tokens run to the next line's first token.
    void directive()
    {
        const std::size_t start = m_at++;
        while (m_at < m_tokens.size() && !m_tokens[m_at].startsLine)
            ++m_at;
        const std::span<const Token> d(m_tokens.data() + start, m_at - start);
        // Tokens 0 to 2 must be '#', "define" and a name with the prefix; any other directive is
        // skipped without a problem.
        if (d.size() < 3 || d[1].text != "define" || !d[2].text.starts_with(kDefinePrefix))
            return;
        const Token& name = d[2];
        std::span<const Token> value = d.subspan(3);
        // A function-like macro is no register value.
        if (!value.empty() && value.front().text == "(" && value.front().text.data() == name.text.data() + name.text.size())
            return;
        // Takes off one pair of parentheses at a time: "((5))" is five tokens, then three, then
        // one.
        while (value.size() >= 3 && value.front().text == "(" && value.back().text == ")")
            value = value.subspan(1, value.size() - 2);
        // Only a single token can be a number. Expressions, and negative numbers with their
        // separate '-', give none.
        const auto number = value.size() == 1 ? integerOf(value.front().text) : std::nullopt;
        // Register values are named by their register, "RF_CH" for ZR540_VAL_RF_CH.
        std::string_view regName = name.text.substr(kDefinePrefix.size());
        const bool registerValue = regName.starts_with("VAL_");
        if (registerValue)
            regName.remove_prefix(4);
        if (!number) {
            // Only register values and configuration defines must be numbers. Other names with the
            // prefix, such as an include guard, may have any value or none.
            if (registerValue || regName.starts_with("CFG_")) {
                const std::string_view text =
                    value.empty() ? std::string_view()
                                  : std::string_view(value.front().text.data(),
                                                     value.back().text.data() + value.back().text.size()
                                                         - value.front().text.data());
                problem(name.line, regName,
                        value.empty() ? std::string("defined without a value")
                                      : fmt::format("\"{}\" is not a number", shown(text)));
            }
            return;
        }
        const HeaderNumber read {*number, name.line};
        // emplace keeps the first definition. Repeating it with the same value is accepted; a
        // different value is a problem that names both lines.
        const auto [it, added] = m_out.defines.emplace(std::string(name.text), read);
        if (!added && it->second.value != read.value)
            problem(name.line, regName,
                    fmt::format("defined again as {} after {} on line {}", read.value, it->second.value,
                                it->second.line));
    }

    // Gives null at the end of the tokens, so text that breaks off makes the calling pattern fail
    // instead of reading past the end.
    const Token* next()
    {
        return m_at < m_tokens.size() ? &m_tokens[m_at++] : nullptr;
    }

    // Takes the token even when it does not match; declares() is the one to use where the position
    // must survive a mismatch.
    bool expect(std::string_view text)
    {
        const Token* t = next();
        return t && t->text == text;
    }

    // "{a, b, c, d, e}" with an optional trailing comma.
    bool address(HeaderAddress& out)
    {
        if (!expect("{"))
            return false;
        // Exactly five numbers are needed, with a comma between them; fewer or more make the list
        // fail.
        for (std::size_t i = 0; i < out.size(); ++i) {
            const Token* t = next();
            const auto number = t ? integerOf(t->text) : std::nullopt;
            if (!number)
                return false;
            out[i] = {*number, t->line};
            if (i + 1 < out.size() && !expect(","))
                return false;
        }
        if (m_at < m_tokens.size() && m_tokens[m_at].text == ",")
            ++m_at;
        return expect("}");
    }

    // `zr540_tx_addr[5] = {...};`; any other use of the name (a declaration) is passed over.
    void txAddr()
    {
        // The line is noted before the name is passed, and passing it keeps run() moving even when
        // declares() finds no definition.
        const int line = m_tokens[m_at++].line;
        if (!declares({"[", "5", "]", "="}))
            return;
        HeaderAddress bytes;
        if (!address(bytes) || !expect(";")) {
            problem(line, "TX_ADDR", "zr540_tx_addr is not a list of 5 numbers");
            return;
        }
        definedOnce(m_out.txAddr, bytes, m_out.txAddrLine, line, "TX_ADDR", "zr540_tx_addr");
    }

    void rxAddr()
    {
        const int line = m_tokens[m_at++].line;
        if (!declares({"[", "6", "]", "[", "5", "]", "="}))
            return;
        std::array<HeaderAddress, 6> pipes;
        bool read = expect("{");
        // The first failure ends the loop, and the checks below then skip the remaining tokens of
        // the pattern.
        for (std::size_t pipe = 0; read && pipe < pipes.size(); ++pipe) {
            read = address(pipes[pipe]);
            if (read && pipe + 1 < pipes.size())
                read = expect(",");
        }
        if (read && m_at < m_tokens.size() && m_tokens[m_at].text == ",")
            ++m_at;
        if (!read || !expect("}") || !expect(";")) {
            problem(line, "RX_ADDR", "zr540_rx_addr is not a list of 6 pipes of 5 numbers");
            return;
        }
        definedOnce(m_out.rxAddr, pipes, m_out.rxAddrLine, line, "RX_ADDR", "zr540_rx_addr");
    }

    // Matches a fixed run of tokens, or puts the position back so that run() goes on right behind
    // the name. The sizes must be spelled as given: "5" matches, "5u" does not.
    bool declares(std::initializer_list<std::string_view> texts)
    {
        const std::size_t start = m_at;
        for (const std::string_view text : texts) {
            if (m_at >= m_tokens.size() || m_tokens[m_at].text != text) {
                m_at = start;
                return false;
            }
            ++m_at;
        }
        return true;
    }

    // Keeps the first definition with its line. Unlike a repeated define, a second array is a
    // problem even when its bytes are the same.
    template <typename T>
    void definedOnce(std::optional<T>& slot, const T& value, int& slotLine, int line, std::string_view reg,
                     std::string_view name)
    {
        if (slot) {
            problem(line, reg, fmt::format("{} is defined again after line {}", name, slotLine));
            return;
        }
        slot = value;
        slotLine = line;
    }

    const std::vector<Token>& m_tokens;
    HeaderRegisters& m_out;
    std::size_t m_at = 0;
    std::vector<FileProblem> m_problems;
};

// The offset of the first byte that keeps the text from being UTF-8 text, if any.
std::optional<std::size_t> binaryByteIn(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        // A zero byte is valid UTF-8, so it needs a test of its own before the length is asked
        // for.
        if (text[at] == '\0')
            return at;
        const std::size_t length = zr::utf8CharLength(text.substr(at));
        // A length of 0 marks bytes that form no character. Stopping here is also what keeps the
        // loop from standing still.
        if (length == 0)
            return at;
        at += length;
    }
    return std::nullopt;
}

} // namespace

std::string placeOf(int line, std::string_view name)
{
    return line > 0 ? fmt::format("line {}: {}", line, name) : std::string(name);
}

// Checks the size before anything walks the text. The byte offset in the second message counts
// from the start of the file, since the byte order mark is removed only afterwards.
std::expected<HeaderRegisters, std::vector<FileProblem>> readHeaderRegisters(std::string_view text)
{
    using Problems = std::vector<FileProblem>;
    if (text.size() > kMaxImportedHeaderBytes)
        return std::unexpected(Problems {{"", fmt::format("larger than {} KiB: not a register header",
                                                          kMaxImportedHeaderBytes / 1024)}});
    if (const auto at = binaryByteIn(text))
        return std::unexpected(Problems {{"", fmt::format("binary bytes at byte {}: not a register header", *at)}});
    if (text.starts_with(kUtf8Bom))
        text.remove_prefix(kUtf8Bom.size());

    Lexer lexer(text);
    if (!lexer.run())
        return std::unexpected(Problems {{placeOf(lexer.unendedCommentLine(), "comment"), "never ends"}});
    HeaderRegisters registers;
    registers.configurationLines = std::move(lexer.configurationLines());
    // The reader refers to the lexer's tokens, so the lexer must live until the reader has run.
    Reader reader(lexer.tokens(), registers);
    reader.run();
    if (!reader.problems().empty())
        return std::unexpected(std::move(reader.problems()));
    return registers;
}

} // namespace zr::generator
