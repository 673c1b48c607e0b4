/*
 * Turns the text of a C register header into the numbers a compiler would take from it. The text
 * is checked for size and encoding and split into tokens, then a reader walks them once, following
 * the conditional blocks and evaluating defines and initialisers against the macros met so far.
 * Text is live, dead or undecided: dead text is skipped, and a register define or array in
 * undecided text becomes a problem. Problems gather during the walk and refuse the header at its
 * end, while signs of a text that stops too early travel in the result for the caller to judge.
 */
#include "generator/headerreader.h"

#include "base/utf8.h"
#include "generator/internal/headerexpressions.h"
#include "generator/internal/headernames.h"
#include "generator/internal/headerlexer.h"

#include <fmt/format.h>

#include <cctype>
#include <span>

namespace zr::generator {

namespace {

using config::FileProblem;
using config::Problem;
using config::ProblemId;
using config::problemOf;
using config::withParts;

// What a value of an initialiser list or an array is when it is none: nothing when it is
// simply no number (the list's shape is at fault), the reason otherwise.
using Refusal = std::optional<Problem>;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Families match by prefix, the names below only as a whole: ZR540_INIT_COUNT belongs to the tool,
// a longer name that merely begins with it does not.
constexpr std::string_view kToolFamilies[] = {"ZR540_VAL_", "ZR540_CFG_", "ZR540_REG_", "ZR540_STATUS_", "ZR540_CMD_"};
constexpr std::string_view kToolNames[] = {"ZR540_SPI_WRITE", "ZR540_INIT_COUNT"};

// Looks at the first character alone, since the token is already cut out of the text. The cast
// matters: std::isalpha is undefined for a negative char, which a byte above 0x7F can be.
bool isIdentifier(std::string_view text)
{
    return !text.empty() && (std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_');
}

// A define as the messages name it: a register value by its register, "RF_CH" for
// ZR540_VAL_RF_CH, any other without the prefix, "CFG_TX_LEN".
std::string_view shownName(std::string_view name)
{
    if (name.starts_with(kValuePrefix))
        return name.substr(kValuePrefix.size());
    return withoutPrefix(name);
}

// Undecided means the condition could not be worked out from the header, so the text can neither
// be taken nor ignored.
enum class Region { Live, Dead, Undecided };

// One conditional block: the branch the reading is in, and what the earlier branches were.
struct Block {
    // openLine and opening stay those of the #if for the whole block, for messages about a missing
    // #endif or a directive after #else, while line and directive move on with each #elif or
    // #else.
    int openLine = 0;
    std::string opening; // "#ifndef EASY_REG_H"
    int line = 0;        // of the directive that opened the present branch
    std::string directive;
    Condition state = Condition::True;
    bool inert = false;      // inside a dead block, where no branch is ever live
    bool taken = false;      // an earlier branch was surely taken
    // Keeps a later branch from counting as live: after an undecided #if, its #else is undecided
    // too, not true.
    bool maybeTaken = false; // an earlier branch was undecided
    bool sawElse = false;
};

// Reads the defines, the two arrays and the init table out of the tokens, through the
// conditional blocks as the preprocessor takes them.
class Reader {
public:
    // Both arguments are held by reference, so they must outlive the reader, and the token vector
    // must not change while it runs, because peek hands out pointers into it.
    Reader(const std::vector<HeaderToken>& tokens, HeaderRegisters& out) : m_tokens(tokens), m_out(out) {}

    // Directives take effect inside peek, so this loop sees only what is left between them. An
    // array name hands over to its own method, which moves m_at past what it consumed; any other
    // token is stepped over.
    void run()
    {
        while (const HeaderToken* t = peek()) {
            const std::string_view text = t->text;
            const bool array = text == "zr540_tx_addr" || text == "zr540_rx_addr" || text == "zr540_init_table";
            if (array && region() == Region::Undecided) {
                // In undecided text the array is not parsed. The name is reported only when a '['
                // follows, so a plain mention of it there raises nothing.
                const int line = t->line;
                ++m_at;
                if (peekRaw("["))
                    undecided(line, arrayRegister(text), problemOf(ProblemId::WordDefined));
            } else if (text == "zr540_tx_addr") {
                txAddr();
            } else if (text == "zr540_rx_addr") {
                rxAddr();
            } else if (text == "zr540_init_table") {
                initTable();
            } else {
                ++m_at;
            }
        }
        // Blocks still open at the end are told innermost first. They go to cutOff and not to the
        // problems, so on their own they do not make the reading fail.
        for (auto block = m_blocks.rbegin(); block != m_blocks.rend(); ++block)
            cutOff(block->openLine, block->opening, problemOf(ProblemId::BlockNeverClosed));
    }

    std::vector<FileProblem>& problems() { return m_problems; }

private:
    void problem(int line, std::string_view name, Problem reason)
    {
        m_problems.push_back({std::string(name), std::move(reason), line});
    }

    void cutOff(int line, std::string_view name, Problem reason)
    {
        m_out.cutOff.push_back({std::string(name), std::move(reason), line});
    }

    static std::string_view arrayRegister(std::string_view name)
    {
        if (name == "zr540_tx_addr")
            return "TX_ADDR";
        if (name == "zr540_rx_addr")
            return "RX_ADDR";
        return name;
    }

    // The next token the compiler sees, past the directives (which it takes) and the dead
    // blocks; nothing at the end of the text.
    const HeaderToken* peek()
    {
        // The directive test comes before the dead test because a dead block ends only when its
        // #else, #elif or #endif is seen. After a non-null return m_at stands on the returned
        // token, which callers rely on when they consume it with ++m_at.
        while (m_at < m_tokens.size()) {
            const HeaderToken& t = m_tokens[m_at];
            if (t.startsLine && t.text == "#")
                directive();
            else if (region() == Region::Dead)
                ++m_at;
            else
                return &t;
        }
        return nullptr;
    }

    const HeaderToken* next()
    {
        const HeaderToken* t = peek();
        if (t)
            ++m_at;
        return t;
    }

    // Looks at the very next token without taking directives or skipping dead text, unlike peek.
    bool peekRaw(std::string_view text) const { return m_at < m_tokens.size() && m_tokens[m_at].text == text; }

    Region region() const
    {
        // Dead wins over undecided: a false block inside an undecided one contributes nothing
        // whichever way the outer condition falls.
        return m_deadBlocks ? Region::Dead : m_undecidedBlocks ? Region::Undecided : Region::Live;
    }

    // Keeps the counts the region is told by, so that a token costs the same at any depth.
    void counted(Condition state, int change)
    {
        // A true block is counted nowhere, so both counts at zero mean live text. Each block on
        // the stack must be counted exactly once under its present state, or the region is wrong
        // for the rest of the text.
        if (state == Condition::False)
            m_deadBlocks += change;
        else if (state == Condition::Undecided)
            m_undecidedBlocks += change;
    }

    void setState(Block& block, Condition state)
    {
        counted(block.state, -1);
        block.state = state;
        counted(state, +1);
    }

    // The innermost block whose branch cannot be told.
    const Block& undecidedBlock() const
    {
        // Callers come here only while the region is undecided, so the search finds a block. The
        // fallback after the loop needs a stack that is not empty.
        for (auto block = m_blocks.rbegin(); block != m_blocks.rend(); ++block) {
            if (block->state == Condition::Undecided)
                return *block;
        }
        return m_blocks.back();
    }

    void undecided(int line, std::string_view name, Problem what)
    {
        const Block& block = undecidedBlock();
        problem(line, name, withParts(problemOf(ProblemId::UnderUndecided, block.directive, block.line), {std::move(what)}));
    }

    // A directive's tokens run to the next line's first token.
    void directive()
    {
        // The slice includes the '#', which fixes the positions the handlers use: in "#define
        // ZR540_VAL_RF_CH 2", d[0] is "#", d[1] "define", d[2] the name and d[3] the value.
        const std::size_t start = m_at++;
        while (m_at < m_tokens.size() && !m_tokens[m_at].startsLine)
            ++m_at;
        const std::span<const HeaderToken> d(m_tokens.data() + start, m_at - start);
        // A '#' alone on its line is a valid directive in C that does nothing.
        if (d.size() < 2)
            return;
        const std::string_view kind = d[1].text;
        // Conditionals are handled before the dead test so that nested blocks stay paired. If an
        // inner #if in dead text were ignored, its #endif would close the outer block. The
        // #define, #undef and #error directives come after it and have no effect in dead text.
        if (kind == "if" || kind == "ifdef" || kind == "ifndef")
            openBlock(d, kind);
        else if (kind == "elif")
            elseIf(d);
        else if (kind == "else")
            otherwise(d);
        else if (kind == "endif")
            closeBlock(d);
        else if (region() == Region::Dead)
            return;
        else if (kind == "define")
            define(d);
        else if (kind == "undef")
            undefine(d);
        else if (kind == "error" && region() == Region::Live)
            problem(d[0].line, "#error", problemOf(ProblemId::ErrorStopsCompiler, shownTokens(d)));
    }

    Condition definedState(std::span<const HeaderToken> d, bool negated) const
    {
        if (d.size() < 3 || !isIdentifier(d[2].text))
            return Condition::Undecided;
        // Rewrites #ifdef NAME as the condition "defined NAME", so both spellings get their answer
        // from conditionOf. The negation for #ifndef leaves an undecided answer undecided.
        std::vector<HeaderToken> condition {{"defined", d[2].line, false}, d[2]};
        Condition state = conditionOf(condition, m_macros);
        if (negated && state != Condition::Undecided)
            state = state == Condition::True ? Condition::False : Condition::True;
        return state;
    }

    void openBlock(std::span<const HeaderToken> d, std::string_view kind)
    {
        Block block;
        block.openLine = block.line = d[0].line;
        block.opening = block.directive = shownTokens(d);
        // A condition inside dead text is not evaluated. The inert mark then holds the block's
        // later #elif and #else branches false as well, since the enclosing text is dead whatever
        // they say.
        if (region() == Region::Dead) {
            block.inert = true;
            block.state = Condition::False;
        } else if (kind == "if") {
            block.state = conditionOf(d.subspan(2), m_macros);
        } else {
            block.state = definedState(d, kind == "ifndef");
        }
        counted(block.state, +1);
        m_blocks.push_back(std::move(block));
    }

    // Folds the branch just ended into what the block has taken.
    static void endBranch(Block& block)
    {
        // Has to run before setState overwrites the state, otherwise the branch just ended is
        // forgotten and a second branch of the same block could count as live.
        block.taken = block.taken || block.state == Condition::True;
        block.maybeTaken = block.maybeTaken || block.state == Condition::Undecided;
    }

    bool branchAllowed(std::span<const HeaderToken> d)
    {
        // Reports a stray #elif or #else, or one after the block's #else. On false the callers
        // return at once, so the block keeps the state it had.
        if (m_blocks.empty()) {
            problem(d[0].line, shownTokens(d.first(2)), problemOf(ProblemId::NoIfOpensIt));
            return false;
        }
        if (m_blocks.back().sawElse) {
            problem(d[0].line, shownTokens(d.first(2)),
                    problemOf(ProblemId::FollowsElse, m_blocks.back().opening, m_blocks.back().openLine));
            return false;
        }
        return true;
    }

    void elseIf(std::span<const HeaderToken> d)
    {
        if (!branchAllowed(d))
            return;
        Block& block = m_blocks.back();
        endBranch(block);
        block.line = d[0].line;
        block.directive = shownTokens(d);
        // Once a branch was surely taken, the later ones are false without a look at their
        // conditions, as the preprocessor does it.
        if (block.inert || block.taken) {
            setState(block, Condition::False);
            return;
        }
        const Condition condition = conditionOf(d.subspan(2), m_macros);
        // After an undecided #if, "#elif 1" becomes undecided, because it is reached only if the
        // first condition failed, while "#elif 0" stays false either way. Without an earlier
        // undecided branch the condition stands as it is.
        setState(block, block.maybeTaken && condition != Condition::False ? Condition::Undecided : condition);
    }

    void otherwise(std::span<const HeaderToken> d)
    {
        if (!branchAllowed(d))
            return;
        Block& block = m_blocks.back();
        endBranch(block);
        block.sawElse = true;
        block.line = d[0].line;
        block.directive = fmt::format("#else of {}", block.opening);
        setState(block, block.inert || block.taken ? Condition::False
                        : block.maybeTaken          ? Condition::Undecided
                                                    : Condition::True);
    }

    void closeBlock(std::span<const HeaderToken> d)
    {
        if (m_blocks.empty()) {
            problem(d[0].line, "#endif", problemOf(ProblemId::NoIfOpensIt));
            return;
        }
        // The state is taken out of the counts before the block goes, which undoes the count made
        // when it was opened or last changed.
        counted(m_blocks.back().state, -1);
        m_blocks.pop_back();
    }

    // `# define NAME value`.
    void define(std::span<const HeaderToken> d)
    {
        if (d.size() < 3 || !isIdentifier(d[2].text))
            return;
        const HeaderToken& name = d[2];
        // C makes a macro function-like only when the '(' touches the name: "F(x)" takes a
        // parameter, "F (1)" is a plain macro with the value (1). Comparing the addresses tells
        // the two apart where the token texts alone cannot.
        const bool functionLike = d.size() > 3 && d[3].text == "("
            && d[3].text.data() == name.text.data() + name.text.size();
        const std::span<const HeaderToken> body = d.subspan(3);
        const bool tool = isToolDefine(name.text);
        if (region() == Region::Undecided) {
            if (tool)
                undecided(name.line, shownName(name.text), problemOf(ProblemId::WordDefined));
            // The name is still recorded, with the last flag set that a define in live text leaves
            // false. An earlier entry of the same name is replaced, since it may no longer hold.
            m_macros.insert_or_assign(std::string(name.text), HeaderMacro {body, functionLike, true});
            return;
        }
        // The value is worked out before the name enters m_macros, so the body is read against the
        // defines above it. Only the tool's own defines must come to a number; others are stored
        // as tokens.
        Refusal refusal;
        std::uint64_t value = 0;
        if (tool) {
            if (functionLike) {
                refusal = problemOf(ProblemId::FunctionLikeMacro);
            } else if (body.empty()) {
                refusal = problemOf(ProblemId::DefinedWithoutValue);
            } else if (const auto number = constantOf(body, m_macros)) {
                value = *number;
            } else {
                refusal = number.error();
            }
        }
        // Entered even when the value was refused, so that later conditions and expressions still
        // find the name.
        m_macros.insert_or_assign(std::string(name.text), HeaderMacro {body, functionLike, false});
        if (!tool) {
            // The header's own defines are kept by name and line without judging their value; a
            // repeated one keeps the last line.
            if (name.text.starts_with(kDefinePrefix))
                m_out.ownDefines.insert_or_assign(std::string(name.text), name.line);
            return;
        }
        if (refusal) {
            problem(name.line, shownName(name.text), std::move(*refusal));
            return;
        }
        const HeaderNumber read {value, name.line};
        // emplace leaves the first definition in place. A repeat with an equal number passes, so 2
        // and later 0x02 agree, while 2 and later 3 is a problem that names both values and the
        // first line.
        const auto [it, added] = m_out.defines.emplace(std::string(name.text), read);
        if (!added && it->second.value != read.value)
            problem(name.line, shownName(name.text),
                    problemOf(ProblemId::DefinedAgainAs, read.value, it->second.value, it->second.line));
    }

    void undefine(std::span<const HeaderToken> d)
    {
        if (d.size() < 3 || !isIdentifier(d[2].text))
            return;
        const HeaderToken& name = d[2];
        if (region() == Region::Undecided) {
            if (isToolDefine(name.text))
                undecided(name.line, shownName(name.text), problemOf(ProblemId::WordUndefined));
            m_macros.insert_or_assign(std::string(name.text), HeaderMacro {{}, false, true});
            return;
        }
        // Leaves no trace of the name in any of the three maps, so a define after an #undef may
        // give another value without counting as a contradiction.
        if (const auto it = m_macros.find(name.text); it != m_macros.end())
            m_macros.erase(it);
        if (const auto it = m_out.defines.find(name.text); it != m_out.defines.end())
            m_out.defines.erase(it);
        if (const auto it = m_out.ownDefines.find(name.text); it != m_out.ownDefines.end())
            m_out.ownDefines.erase(it);
    }

    // Consumes the token even when it does not match, so a caller that gets false gives up on the
    // construct and does not try another reading. At the end of the text it returns false with
    // m_at at the token count.
    bool expect(std::string_view text)
    {
        const HeaderToken* t = next();
        return t && t->text == text;
    }

    // The tokens of one initialiser, up to the ',' or '}' that ends it; empty when there is none.
    std::span<const HeaderToken> initialiser()
    {
        // peek first moves past directives and dead text to the value's first token. The scan
        // after it looks at raw tokens and also stops at a line that starts with '#', so one
        // initialiser never runs across a directive.
        if (!peek())
            return {};
        const std::size_t start = m_at;
        int depth = 0;
        while (m_at < m_tokens.size() && !(m_tokens[m_at].startsLine && m_tokens[m_at].text == "#")) {
            const std::string_view text = m_tokens[m_at].text;
            // Only a separator outside parentheses ends the value. In "(1 << 3), 0x02" the first
            // call returns the five tokens of "(1 << 3)" and leaves m_at on the comma, which the
            // caller has to consume.
            if (depth == 0 && (text == "," || text == "}" || text == "{" || text == ";"))
                break;
            if (text == "(")
                ++depth;
            else if (text == ")")
                --depth;
            ++m_at;
        }
        return {m_tokens.data() + start, m_at - start};
    }

    // One value of an initialiser list, its reason when it is none.
    std::expected<HeaderNumber, Refusal> number()
    {
        // An error holding no Problem means there was no value at all, a fault of the list's
        // shape; a Problem inside says why the tokens that are there gave no number. badArray
        // chooses its message by this difference.
        const auto tokens = initialiser();
        if (tokens.empty())
            return std::unexpected(Refusal());
        const auto value = constantOf(tokens, m_macros);
        if (!value)
            return std::unexpected(value.error());
        return HeaderNumber {*value, tokens.front().line};
    }

    // "{a, b, c, d, e}" with an optional trailing comma.
    std::expected<void, Refusal> address(HeaderAddress& out)
    {
        // Takes exactly five values. With four, the fifth comma position meets '}' and the shape
        // is refused; with six, the comma after the fifth passes as a trailing one and the sixth
        // value stands where '}' must be. Bytes are numbered from 1 in messages.
        if (!expect("{"))
            return std::unexpected(Refusal());
        for (std::size_t i = 0; i < out.size(); ++i) {
            const auto n = number();
            if (!n)
                return std::unexpected(n.error() ? Refusal(withParts(problemOf(ProblemId::InByte, i + 1), {*n.error()}))
                                                 : Refusal());
            out[i] = *n;
            if (i + 1 < out.size() && !expect(","))
                return std::unexpected(Refusal());
        }
        if (const HeaderToken* t = peek(); t && t->text == ",")
            ++m_at;
        if (!expect("}"))
            return std::unexpected(Refusal());
        return {};
    }

    // The message of an array that did not read: a bad value by its reason, a text that ends
    // inside it as cut off.
    void badArray(int line, std::string_view reg, std::string_view name, ProblemId shape, const Refusal& reason)
    {
        // The order decides the message. Undecided text comes first, because the conditional may
        // be what broke the list; then a value's own reason; then the end of the text; and what
        // remains is a wrong shape.
        if (region() == Region::Undecided) {
            undecided(line, reg, problemOf(ProblemId::WordValuesAre));
        } else if (reason) {
            problem(line, reg, withParts(problemOf(ProblemId::InArray, name), {*reason}));
        } else if (m_at >= m_tokens.size()) {
            cutOff(line, reg, problemOf(ProblemId::TextEndsInside, name));
            m_out.endsInside = name;
        } else {
            problem(line, reg, withParts(problemOf(ProblemId::NotAListOf, name), {problemOf(shape)}));
        }
    }

    // `zr540_tx_addr[5] = {...};`; any other use of the name (a declaration) is passed over.
    void txAddr()
    {
        // m_at moves past the name first, so when declares fails the main loop carries on after
        // it. "extern const uint8_t zr540_tx_addr[5];" fails at the '=' and is passed over without
        // a problem.
        const int line = m_tokens[m_at++].line;
        if (!declares({"[", "5", "]", "="}))
            return;
        HeaderAddress bytes;
        const auto read = address(bytes);
        if (!read || !expect(";")) {
            badArray(line, "TX_ADDR", "zr540_tx_addr", ProblemId::ShapeFiveNumbers, read ? Refusal() : read.error());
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
        std::expected<void, Refusal> read = expect("{") ? std::expected<void, Refusal>()
                                                        : std::unexpected(Refusal());
        // The loop stops at the first pipe that fails and keeps that refusal. A bad value is
        // wrapped a second time here: the third byte of the second pipe is told as byte 3 inside
        // pipe 1, as pipes count from 0.
        for (std::size_t pipe = 0; read && pipe < pipes.size(); ++pipe) {
            read = address(pipes[pipe]);
            if (!read && read.error())
                read = std::unexpected(Refusal(withParts(problemOf(ProblemId::InPipe, pipe), {*read.error()})));
            if (read && pipe + 1 < pipes.size() && !expect(","))
                read = std::unexpected(Refusal());
        }
        if (read) {
            if (const HeaderToken* t = peek(); t && t->text == ",")
                ++m_at;
        }
        if (!read || !expect("}") || !expect(";")) {
            badArray(line, "RX_ADDR", "zr540_rx_addr", ProblemId::ShapeSixPipes, read ? Refusal() : read.error());
            return;
        }
        definedOnce(m_out.rxAddr, pipes, m_out.rxAddrLine, line, "RX_ADDR", "zr540_rx_addr");
    }

    // `zr540_init_table[COUNT] = {{register, value}, ...};`
    void initTable()
    {
        const int line = m_tokens[m_at++].line;
        if (!peekRaw("["))
            return;
        // The size between the brackets is skipped, not evaluated, so it may be a number or a
        // macro. Stopping at ';' keeps the search inside the statement, and a use without "] ="
        // returns quietly.
        while (m_at < m_tokens.size() && m_tokens[m_at].text != "]" && m_tokens[m_at].text != ";")
            ++m_at;
        if (!peekRaw("]"))
            return;
        ++m_at;
        if (!peekRaw("="))
            return;
        ++m_at;
        std::vector<HeaderInitEntry> entries;
        // Both helpers capture entries by reference and so speak of the moment they are called:
        // with three entries stored, a cut-off text ends after entry 3, and a malformed entry is
        // number 4.
        const auto endsInside = [&] {
            m_out.endsInside = "zr540_init_table";
            cutOff(line, "zr540_init_table", problemOf(ProblemId::TableEndsAfterEntry, entries.size()));
        };
        const auto notAPair = [&](int at) {
            if (region() == Region::Undecided)
                undecided(at, "zr540_init_table", problemOf(ProblemId::WordEntryIs, entries.size() + 1));
            else
                problem(at, "zr540_init_table", problemOf(ProblemId::EntryNotAPair, entries.size() + 1));
        };
        if (!expect("{")) {
            m_at >= m_tokens.size() ? endsInside() : notAPair(line);
            return;
        }
        while (true) {
            const HeaderToken* t = next();
            if (!t)
                return endsInside();
            // Reached right after the opening brace or after a comma, so an empty table and a
            // trailing comma are both accepted.
            if (t->text == "}")
                break;
            if (t->text != "{" || region() == Region::Undecided)
                return notAPair(t->line);
            HeaderInitEntry entry;
            entry.line = t->line;
            for (int part = 0; part < 2; ++part) {
                const auto tokens = initialiser();
                // peek leaves m_at on the token that ends this part, which must be ',' after the
                // register and '}' after the value. The increment at the end of the loop body then
                // consumes it.
                const HeaderToken* end = peek();
                if (!end)
                    return endsInside();
                if (tokens.empty() || end->text != (part == 0 ? "," : "}") || region() == Region::Undecided)
                    return notAPair(entry.line);
                // A name the header lacks is the comparison's to tell, by the name.
                const auto value = constantOf(tokens, m_macros);
                // A lone identifier is kept by name whether or not it has a value.
                // "{ZR540_REG_RF_CH, 2}" fills regName, and reg too if the macro is known, and
                // value with 2, leaving valueName untouched. An expression of several tokens must
                // come to a number.
                const bool name = tokens.size() == 1 && isIdentifier(tokens.front().text);
                if (!value && !name) {
                    problem(tokens.front().line, "zr540_init_table",
                            withParts(problemOf(ProblemId::InEntry, entries.size() + 1), {value.error()}));
                    return;
                }
                if (value)
                    (part == 0 ? entry.reg : entry.value) = *value;
                if (name)
                    (part == 0 ? entry.regName : entry.valueName) = std::string(tokens.front().text);
                ++m_at;
            }
            // m_at is already past the closing brace, so the span from t covers the whole entry,
            // braces included.
            entry.text = shownTokens(std::span<const HeaderToken>(t, m_tokens.data() + m_at), 200);
            entries.push_back(std::move(entry));
            const HeaderToken* after = peek();
            if (!after)
                return endsInside();
            if (after->text == ",")
                ++m_at;
            else if (after->text != "}")
                return notAPair(after->line);
        }
        if (!expect(";")) {
            m_at >= m_tokens.size() ? endsInside() : notAPair(line);
            return;
        }
        definedOnce(m_out.initTable, entries, m_out.initTableLine, line, "zr540_init_table", "zr540_init_table");
    }

    // Matches raw tokens by their spelling, so a size written other than as the plain digits does
    // not match. Unlike expect it puts m_at back on failure, leaving the tokens, directives among
    // them, to the main loop.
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

    template <typename T>
    void definedOnce(std::optional<T>& slot, const T& value, int& slotLine, int line, std::string_view reg,
                     std::string_view name)
    {
        // A second definition is refused even with the same contents, unlike a repeated define,
        // because C allows an array only one initialised definition. The first one and its line
        // stay in place.
        if (slot) {
            problem(line, reg, problemOf(ProblemId::DefinedAgainAfterLine, name, slotLine));
            return;
        }
        slot = value;
        slotLine = line;
    }

    const std::vector<HeaderToken>& m_tokens;
    HeaderRegisters& m_out;
    std::size_t m_at = 0;
    std::vector<Block> m_blocks;
    int m_deadBlocks = 0;
    int m_undecidedBlocks = 0;
    HeaderMacros m_macros;
    std::vector<FileProblem> m_problems;
};

// The offset of the first byte that keeps the text from being UTF-8 text, if any.
std::optional<std::size_t> binaryByteIn(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        // A zero byte is valid UTF-8, so it needs a test of its own. A length of 0 from
        // utf8CharLength marks bytes that form no character; otherwise the offset grows with each
        // turn and the loop ends.
        if (text[at] == '\0')
            return at;
        const std::size_t length = zr::utf8CharLength(text.substr(at));
        if (length == 0)
            return at;
        at += length;
    }
    return std::nullopt;
}

} // namespace

bool isToolDefine(std::string_view name)
{
    for (const std::string_view family : kToolFamilies) {
        if (name.starts_with(family))
            return true;
    }
    for (const std::string_view tool : kToolNames) {
        if (name == tool)
            return true;
    }
    return false;
}

std::expected<HeaderRegisters, std::vector<FileProblem>> readHeaderRegisters(std::string_view text)
{
    using Problems = std::vector<FileProblem>;
    // Exactly 1048576 bytes still pass, one more is refused, and the message gives the limit in
    // units of 1024 bytes.
    if (text.size() > kMaxImportedHeaderBytes)
        return std::unexpected(Problems {{"", problemOf(ProblemId::HeaderTooLarge, kMaxImportedHeaderBytes / 1024)}});
    // Runs before the byte order mark is removed, so the offset in the message counts from the
    // true start of the text.
    if (const auto at = binaryByteIn(text))
        return std::unexpected(Problems {{"", problemOf(ProblemId::HeaderBinary, *at)}});
    if (text.starts_with(kUtf8Bom))
        text.remove_prefix(kUtf8Bom.size());

    LexedHeader lexed = lexHeader(text);
    if (lexed.unendedCommentLine)
        return std::unexpected(Problems {{"comment", problemOf(ProblemId::CommentNeverEnds), lexed.unendedCommentLine}});
    HeaderRegisters registers;
    registers.configurationLines = std::move(lexed.configurationLines);
    // The reader refers to lexed.tokens and registers, so both are declared before it and stay in
    // place until it is done. Only the comment lines were moved out of lexed.
    Reader reader(lexed.tokens, registers);
    reader.run();
    // Only gathered problems refuse the header. A text that merely stops early returns registers
    // with cutOff filled, so the caller has to look there before using the numbers.
    if (!reader.problems().empty())
        return std::unexpected(std::move(reader.problems()));
    return registers;
}

} // namespace zr::generator
