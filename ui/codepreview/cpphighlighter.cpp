/*
 * Colours C and C++ text one line at a time, from word tables and a memory of the preceding word
 * instead of a real parse. highlightBlock first finishes a block comment carried over from the
 * line before, then gives a line that starts with # to preprocessorLine, and passes what remains
 * to highlightCode. The block state is all that passes from line to line; when it changes, Qt
 * highlights the next line again, so opening or closing a comment spreads downwards. Text that is
 * not painted keeps the editor's own colour.
 */
#include "ui/codepreview/cpphighlighter.h"
#include "ui/theme/theme.h"

#include <QRegularExpression>
#include <QSet>

namespace zr::ui {

namespace {

using TextClass = CppHighlighter::TextClass;

// The words painted in the keyword colour, type names included. The set is built on first use and
// shared afterwards. highlightCode looks into typeWords and definers only for words found here, so
// a word added to either of those must be added here too.
const QSet<QString>& keywords()
{
    static const QSet<QString> words {
        // keywords
        "alignas", "alignof", "asm", "auto", "break", "case", "catch", "class", "const", "consteval",
        "constexpr", "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype",
        "default", "delete", "do", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "final",
        "for", "friend", "goto", "if", "inline", "mutable", "namespace", "new", "noexcept", "operator",
        "override", "private", "protected", "public", "register", "reinterpret_cast", "restrict", "return",
        "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template", "this",
        "thread_local", "throw", "try", "typedef", "typeid", "typename", "union", "using", "virtual",
        "volatile", "while", "__attribute__", "__inline", "__packed", "__weak", "__IO", "__I", "__O",
        // type names
        "bool", "char", "char8_t", "char16_t", "char32_t", "double", "float", "int", "long", "short",
        "signed", "unsigned", "void", "wchar_t", "int8_t", "int16_t", "int32_t", "int64_t", "uint8_t",
        "uint16_t", "uint32_t", "uint64_t", "intptr_t", "uintptr_t", "size_t", "ssize_t", "ptrdiff_t",
        "_Bool", "u8", "u16", "u32", "s8", "s16", "s32"};
    return words;
}

// Keywords that may stand before the name of a function being declared. "return" is not among
// them, so in "return read(x)" the name read stays plain, while in "int read(" it becomes a title.
const QSet<QString>& typeWords()
{
    static const QSet<QString> words {"bool", "char", "char8_t", "char16_t", "char32_t", "double", "float", "int",
                                      "long", "short", "signed", "unsigned", "void", "wchar_t", "int8_t", "int16_t",
                                      "int32_t", "int64_t", "uint8_t", "uint16_t", "uint32_t", "uint64_t",
                                      "intptr_t", "uintptr_t", "size_t", "ssize_t", "ptrdiff_t", "_Bool", "u8",
                                      "u16", "u32", "s8", "s16", "s32", "const", "static", "inline", "extern",
                                      "auto", "volatile", "struct", "enum", "virtual", "explicit", "constexpr"};
    return words;
}

// Looked up before the keywords, so a word in both sets would get the literal colour.
const QSet<QString>& literals()
{
    static const QSet<QString> words {"true", "false", "NULL", "nullptr", "TRUE", "FALSE"};
    return words;
}

// Names from the C and C++ standard libraries.
const QSet<QString>& builtIns()
{
    // In highlightCode these also count as a possible type: in "string trim(" the name trim
    // becomes a title.
    static const QSet<QString> words {
        "std", "string", "vector", "array", "map", "set", "unordered_map", "list", "deque", "pair", "tuple",
        "optional", "unique_ptr", "shared_ptr", "cout", "cin", "cerr", "endl", "printf", "sprintf", "snprintf",
        "fprintf", "scanf", "sscanf", "puts", "putchar", "getchar", "memcpy", "memset", "memmove", "memcmp",
        "strcpy", "strncpy", "strcat", "strcmp", "strncmp", "strlen", "strchr", "strstr", "malloc", "calloc",
        "realloc", "free", "abs", "labs", "atoi", "atol", "strtol", "strtoul", "exit", "abort", "assert",
        "FILE", "fopen", "fclose", "fread", "fwrite", "va_list", "va_start", "va_end", "va_arg", "min", "max",
        "swap", "move", "sort", "find"};
    return words;
}

// Words after which a name is the one being defined.
const QSet<QString>& definers()
{
    // "struct" and "enum" are in typeWords as well; highlightCode asks this set first, so the name
    // after them becomes a title even without a "(".
    static const QSet<QString> words {"class", "struct", "union", "enum", "namespace"};
    return words;
}

// Digits are left out, so a word cannot begin with one and the number branch gets it. Letters of
// any script count.
bool isIdentStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isIdentPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Returns the length of the text when nothing but spaces follows, so callers compare the result
// with the size before reading a character there.
int skipSpaces(const QString& text, int i)
{
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

// The end of a quoted text starting at `start`, past its closing quote or at the line's end.
int quotedEnd(const QString& text, int start)
{
    const QChar quote = text.at(start);
    int i = start + 1;
    while (i < text.size()) {
        // A backslash takes the next character with it, so "a\"b" ends at its third quote. As the
        // last character of the line it moves i past the end, which is why the fallback returns
        // the size and not i.
        if (text.at(i) == u'\\')
            i += 2;
        else if (text.at(i++) == quote)
            return i;
    }
    return text.size();
}

} // namespace

CppHighlighter::CppHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
{
    // Covers the seven classes that colourOf handles. The class value is the index into m_formats,
    // so a class added there needs this bound raised as well.
    for (int i = 0; i < 7; ++i)
        m_formats[i].setForeground(colourOf(static_cast<TextClass>(i)));
}

QColor CppHighlighter::colourOf(TextClass textClass)
{
    switch (textClass) {
    case TextClass::Plain: return QColor(kCodeTextColour);
    case TextClass::Keyword: return QColor(kCodeKeywordColour);
    case TextClass::Title: return QColor(kCodeTitleColour);
    case TextClass::Literal: return QColor(kCodeLiteralColour);
    case TextClass::String: return QColor(kCodeStringColour);
    case TextClass::BuiltIn: return QColor(kCodeBuiltInColour);
    case TextClass::Comment: return QColor(kCodeCommentColour);
    }
    // Reached for a value outside the listed cases, which falls back to the plain colour.
    return QColor(kCodeTextColour);
}

// An empty or negative range is ignored, so callers need not check theirs. A later call replaces
// the colour of an earlier one, which preprocessorLine relies on.
void CppHighlighter::paint(int start, int length, TextClass textClass)
{
    if (length > 0)
        setFormat(start, length, m_formats[static_cast<int>(textClass)]);
}

void CppHighlighter::highlightBlock(const QString& text)
{
    // Set first, so that each path that leaves no comment open ends in the normal state.
    setCurrentBlockState(Normal);
    int from = 0;
    if (previousBlockState() == InBlockComment) {
        const int close = text.indexOf(QStringLiteral("*/"));
        if (close < 0) {
            paint(0, text.size(), TextClass::Comment);
            setCurrentBlockState(InBlockComment);
            return;
        }
        from = close + 2;
        paint(0, from, TextClass::Comment);
    }
    const int first = skipSpaces(text, from);
    if (from == 0 && first < text.size() && text.at(first) == u'#')
        from = preprocessorLine(text, first);
    if (!highlightCode(text, from))
        setCurrentBlockState(InBlockComment);
}

// The whole line in the literal colour, the directive word as a keyword, and the file
// name of an include as a string; comments after it are coloured by the code scanner.
int CppHighlighter::preprocessorLine(const QString& text, int hash)
{
    // Becomes the start of the nearer comment opener, or stays at the line's end without one.
    int end = text.size();
    for (const QString& opener : {QStringLiteral("//"), QStringLiteral("/*")}) {
        const int at = text.indexOf(opener, hash);
        if (at >= 0)
            end = std::min(end, at);
    }
    // Painted from wide to narrow, each layer over the last. In "#include <stdio.h> // io" the
    // comment starts at 19, so 0 to 18 become literal, then 0 to 7 keyword, then 9 to 17 string.
    paint(hash, end - hash, TextClass::Literal);
    const int wordStart = skipSpaces(text, hash + 1);
    int wordEnd = wordStart;
    while (wordEnd < end && isIdentPart(text.at(wordEnd)))
        ++wordEnd;
    paint(hash, wordEnd - hash, TextClass::Keyword);
    if (text.mid(wordStart, wordEnd - wordStart) == QLatin1String("include")) {
        const int nameStart = skipSpaces(text, wordEnd);
        if (nameStart < end && (text.at(nameStart) == u'<' || text.at(nameStart) == u'"')) {
            const QChar close = text.at(nameStart) == u'<' ? u'>' : u'"';
            const int closeAt = text.indexOf(close, nameStart + 1);
            // A missing closing mark, or one inside the comment, ends the name where the directive
            // ends.
            const int nameEnd = closeAt < 0 || closeAt > end ? end : closeAt + 1;
            paint(nameStart, nameEnd - nameStart, TextClass::String);
        }
    }
    // Here highlightCode takes over: at the comment opener, or at the line's end, where it has
    // nothing left to do.
    return end;
}

// Scans from `from` to the end of the line, each branch consuming one whole token. Returns false
// when the line ends inside a block comment, which highlightBlock stores as the state for the next
// line.
bool CppHighlighter::highlightCode(const QString& text, int from)
{
    // \G ties the match to the given offset; without it the search could return a number further
    // along the line. Digit separators are part of the number, so the quote in 1'000 does not
    // start a character literal.
    static const QRegularExpression number(QStringLiteral(
        "\\G(?:0[xX][0-9A-Fa-f']+|0[bB][01']+|(?:\\d[\\d']*\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)[uUlLfF]*"));

    // What the last word was: after a type or a name, a name followed by "(" is a
    // function being declared or defined; after a definer it is a class being defined.
    enum class Last { Other, TypeOrName, Definer };
    // Starts afresh on each line, so a return type on the line above has no influence.
    Last last = Last::Other;

    int i = from;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == u'/' && i + 1 < text.size() && text.at(i + 1) == u'/') {
            paint(i, text.size() - i, TextClass::Comment);
            return true;
        }
        if (c == u'/' && i + 1 < text.size() && text.at(i + 1) == u'*') {
            const int close = text.indexOf(QStringLiteral("*/"), i + 2);
            if (close < 0) {
                paint(i, text.size() - i, TextClass::Comment);
                return false;
            }
            paint(i, close + 2 - i, TextClass::Comment);
            i = close + 2;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            const int end = quotedEnd(text, i);
            paint(i, end - i, TextClass::String);
            i = end;
            last = Last::Other;
            continue;
        }
        if (c.isDigit() || (c == u'.' && i + 1 < text.size() && text.at(i + 1).isDigit())) {
            const auto match = number.match(text, i);
            // isDigit accepts digits of other scripts, which the pattern does not match; a length
            // of 1 then keeps the scan moving.
            const int length = match.hasMatch() ? match.capturedLength() : 1;
            paint(i, length, TextClass::Literal);
            i += length;
            last = Last::Other;
            continue;
        }
        if (isIdentStart(c)) {
            int end = i + 1;
            while (end < text.size() && isIdentPart(text.at(end)))
                ++end;
            const QString word = text.mid(i, end - i);
            const int after = skipSpaces(text, end);
            // Spaces before the bracket are allowed, so "main (" counts as well.
            const bool call = after < text.size() && text.at(after) == u'(';
            if (literals().contains(word)) {
                paint(i, end - i, TextClass::Literal);
                last = Last::Other;
            } else if (keywords().contains(word)) {
                paint(i, end - i, TextClass::Keyword);
                last = definers().contains(word) ? Last::Definer
                       : typeWords().contains(word) ? Last::TypeOrName
                                                     : Last::Other;
            } else if (builtIns().contains(word)) {
                paint(i, end - i, TextClass::BuiltIn);
                last = Last::TypeOrName;
            } else if (last == Last::Definer || (last == Last::TypeOrName && call)) {
                paint(i, end - i, TextClass::Title);
                last = Last::Other;
            } else {
                // An ordinary name may be the type of what follows, as in "uart_t open(", where
                // open becomes a title.
                last = Last::TypeOrName;
            }
            i = end;
            continue;
        }
        // Spaces, "*", "&" and ":" keep the memory: in "void Uart::init(" Uart stays plain and
        // init becomes a title. Other characters clear it, so in "port.read(" the dot leaves read
        // plain.
        if (!c.isSpace() && c != u'*' && c != u'&' && c != u':')
            last = Last::Other;
        ++i;
    }
    return true;
}

} // namespace zr::ui
