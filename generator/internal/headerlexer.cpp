/*
 * Walks once through a header's text and cuts it into tokens that view the text in place. The
 * Lexer's position and line number move together: whichever step passes a newline also has to
 * count it, or the lines of all later tokens would be off. Comments yield no tokens, but a block
 * comment is also searched for a "Configuration" line, and the lines after it are kept. A block
 * comment without an end stops the run, and what was read up to there is still returned.
 */
#include "generator/internal/headerlexer.h"

#include <cctype>

namespace zr::generator {

namespace {

// The casts here and below are needed because the <cctype> functions are undefined for negative
// char values, as bytes above 127 can be.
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
    // White space is only remembered and written before the next visible character, which drops it
    // at both ends: " *  RF_CH :  48 \r" becomes "RF_CH : 48".
    std::string content;
    bool space = false;
    for (std::size_t i = start; i < line.size(); ++i) {
        const char c = line[i];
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

// Made for one run: run() moves the result out at its end.
class Lexer {
public:
    explicit Lexer(std::string_view text) : m_text(text) {}

    LexedHeader run()
    {
        // Only a real newline sets this again. Comments and continued lines leave it alone, so a
        // '#' after a leading comment still starts its line, and the second half of a continued
        // directive does not.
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
                    break;
            } else if (m_text.substr(m_at, 2) == "//") {
                while (m_at < m_text.size() && m_text[m_at] != '\n')
                    ++m_at;
            } else {
                token(lineStart);
                lineStart = false;
            }
        }
        return std::move(m_out);
    }

private:
    // Tests and consumes in one: on success it has already moved past the newline and counted it,
    // so the caller's branch is empty. A backslash elsewhere leaves the position alone and becomes
    // a token.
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
            m_out.unendedCommentLine = firstLine;
            return false;
        }
        const std::string_view body = m_text.substr(m_at + 2, end - m_at - 2);
        m_at = end + 2;
        std::vector<HeaderCommentLine> lines;
        bool inConfiguration = false;
        std::size_t start = 0;
        int line = firstLine;
        while (start <= body.size()) {
            std::size_t stop = body.find('\n', start);
            if (stop == std::string_view::npos)
                stop = body.size();
            std::string content = commentContent(body.substr(start, stop - start));
            // The order of the tests keeps the "Configuration" line itself out of the list, while
            // blank lines after it are skipped.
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
        // The first block with such a line wins, even if nothing follows it there.
        if (inConfiguration && !m_sawConfiguration) {
            m_sawConfiguration = true;
            m_out.configurationLines = std::move(lines);
        }
        return true;
    }

    // Consumes at least one character, so run() always moves on. Punctuation becomes one token per
    // character; "&&" is two, which ConditionParser joins again.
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
            // A literal without a closing quote ends before the newline, which is left for run()
            // to count. A backslash skips the character after it, so an escaped quote does not end
            // the literal.
            while (m_at < m_text.size() && m_text[m_at] != c && m_text[m_at] != '\n') {
                if (m_text[m_at] == '\\' && m_at + 1 < m_text.size() && m_text[m_at + 1] != '\n')
                    ++m_at;
                ++m_at;
            }
            if (m_at < m_text.size() && m_text[m_at] == c)
                ++m_at;
        } else {
            ++m_at;
        }
        m_out.tokens.push_back({m_text.substr(start, m_at - start), m_line, lineStart});
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_line = 1;
    bool m_sawConfiguration = false;
    LexedHeader m_out;
};

} // namespace

LexedHeader lexHeader(std::string_view text)
{
    return Lexer(text).run();
}

} // namespace zr::generator
