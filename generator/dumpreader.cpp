/*
 * Turns the text of a register dump into register values, or into a list of what is wrong with it.
 * readRegisterDump turns away oversized and binary text first, then feeds one Reader line by line;
 * readLine picks the form of a line by its words, and the parser of that form passes its numbers
 * on to take, where registers enter the result. Problems are collected, so reading goes on after a
 * bad line, but a single one discards the registers in the end. Addresses without a register only
 * add warnings, which travel with an accepted dump. Problems, warnings and registers are stamped
 * with m_line, so readLine sets it before a parser runs.
 */
#include "generator/dumpreader.h"

#include "base/utf8.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace zr::generator {

namespace {

// The first word of every line zr540_dump() prints.
constexpr std::string_view kDriverWord = "ZR540";
// SPI addresses are seven bits; the eighth marks a write.
constexpr int kHighestAddress = 0x7F;

// The words are views into the line, so the dump's text must outlive them. A blank line gives an
// empty vector.
std::vector<std::string_view> wordsOf(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos)
            return words;
        // The last word has no blank after it: find_first_of then gives npos, which min turns into
        // the line's end, and the next search ends the loop.
        const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
}

bool hasHexPrefix(std::string_view word)
{
    // A bare "0x" has no digits and does not count as prefixed; hexOf then meets the 'x' and
    // refuses the word.
    return word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
}

struct HexWord {
    // Holds the number only while tooWide is false; otherwise the upper digits have been shifted
    // out.
    std::uint64_t value = 0;
    int digits = 0;      // as written, without the prefix
    bool tooWide = false; // more than 64 bits
};

// A hex number, with or without 0x; nothing for a word that is not one.
std::optional<HexWord> hexOf(std::string_view word)
{
    if (hasHexPrefix(word))
        word.remove_prefix(2);
    // A word of more than 64 digits is no number at all, while one of 17 to 64 digits still parses
    // and may set tooWide.
    if (word.empty() || word.size() > 64)
        return std::nullopt;
    HexWord hex;
    hex.digits = static_cast<int>(word.size());
    for (const char c : word) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        // Tested before the shift, which would push the top four bits out. In a 1 followed by
        // sixteen zeros the 1 has reached bit 60 when the last digit comes, so the number is too
        // wide; leading zeros never trigger this.
        if (hex.value >> 60 != 0)
            hex.tooWide = true;
        hex.value = hex.value << 4 | static_cast<std::uint64_t>(digit);
    }
    return hex;
}

using config::ProblemId;
using config::problemOf;

// "7F": an address as the problems write it after their "0x".
std::string hexByte(int value)
{
    return fmt::format("{:02X}", value);
}

// The result points into the register table and ends up in DumpedRegister::info, so the table must
// outlive the dump. An address without a register gives nullptr, which the callers report as
// skipped.
const RegisterInfo* registerAt(int address)
{
    for (const RegisterInfo& reg : registerTable()) {
        if (reg.address == address)
            return &reg;
    }
    return nullptr;
}

// The line as a refusal quotes it: no longer than a line of a dump needs.
std::string quoted(std::string_view line)
{
    constexpr std::size_t kShown = 48;
    if (line.size() <= kShown)
        return fmt::format("\"{}\"", line);
    std::size_t cut = kShown;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If a three-byte character starts at
    // byte 47, byte 48 continues it, so the cut moves back to 47 and the character is left out
    // whole.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
        --cut; // not inside a character
    return fmt::format("\"{}...\"", line.substr(0, cut));
}

class Reader {
public:
    void readLine(int line, std::string_view text)
    {
        // Lines are split at '\n' alone, so a CRLF file leaves a '\r' here. wordsOf does not treat
        // it as a blank, and a last word such as "0x30\r" would not read as hex.
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        const std::vector<std::string_view> words = wordsOf(text);
        if (words.empty() || words.front().starts_with('#'))
            return;
        m_line = line;
        // The order decides: a register name wins over the address form, and a name is looked up
        // without its bracket, "RF_CH[0x01]" as "RF_CH". Without a colon only a line of exactly
        // two words may be an address with its value; longer ones are refused as no known form.
        if (words.front() == kDriverWord)
            driverLine(words);
        else if (const RegisterInfo* reg = findRegister(words.front().substr(0, words.front().find('['))))
            viewLine(*reg, words);
        else if (words.front().ends_with(':') || words.size() == 2)
            addressLine(words, text);
        else
            problem({}, problemOf(ProblemId::DumpNoLine, quoted(text)));
    }

    // readRegisterDump moves both of these out after the last line, so a Reader serves one dump
    // only.
    std::vector<DumpProblem> m_problems;
    RegisterDump m_dump;

private:
    void problem(std::string_view reg, config::Problem reason)
    {
        m_problems.push_back({m_line, std::string(reg), std::move(reason)});
    }

    // "ZR540 0x01 RF_CH 0x30"
    void driverLine(const std::vector<std::string_view>& words)
    {
        if (words.size() != 4) {
            problem({}, problemOf(ProblemId::DumpLineWords));
            return;
        }
        const auto address = hexOf(words[1]);
        // The printed form always has the 0x, so a bare "01" is refused here although addressLine
        // accepts it.
        if (!address || !hasHexPrefix(words[1])) {
            problem({}, problemOf(ProblemId::DumpNoAddress, words[1]));
            return;
        }
        const RegisterInfo* reg = findRegister(words[2]);
        if (!reg) {
            problem({}, problemOf(ProblemId::DumpNoRegister, words[2]));
            return;
        }
        // tooWide comes first because the value has lost digits by then: 0x10000000000000001
        // leaves 1 and would pass for the register at 0x01. cmp_not_equal compares the unsigned
        // value with the table's address without a sign conversion.
        if (address->tooWide || std::cmp_not_equal(address->value, reg->address)) {
            problem(reg->name, problemOf(ProblemId::DumpRegisterAt, reg->name, hexByte(reg->address), words[1]));
            return;
        }
        if (!hasHexPrefix(words[3])) {
            problem(reg->name, problemOf(ProblemId::DumpNoValue, words[3]));
            return;
        }
        value(*reg, words[3]);
    }

    // "RF_CH[0x01] = 0x30  CH=0x30", as the Registers tab copies a register, or "RF_CH 0x30
    // CH=48": the fields, when the line carries them, must be the value's own.
    void viewLine(const RegisterInfo& reg, std::vector<std::string_view> words)
    {
        if (const std::size_t open = words.front().find('['); open != std::string_view::npos) {
            const std::string_view inside = words.front().substr(open + 1);
            // For "RF_CH[0x01]" the inside is "0x01]", and the number is read without the bracket.
            // A missing ']' gives no address, which the next test refuses together with an address
            // lacking 0x.
            const auto address = inside.ends_with(']') ? hexOf(inside.substr(0, inside.size() - 1)) : std::nullopt;
            if (!address || !hasHexPrefix(inside)) {
                problem(reg.name, problemOf(ProblemId::DumpNoRegisterWithAddress, words.front(), reg.name,
                                            hexByte(reg.address)));
                return;
            }
            if (address->tooWide || std::cmp_not_equal(address->value, reg.address)) {
                problem(reg.name, problemOf(ProblemId::DumpRegisterAt, reg.name, hexByte(reg.address),
                                            inside.substr(0, inside.size() - 1)));
                return;
            }
            // The equals sign must stand as a word of its own, so "RF_CH[0x01] =0x30" is refused.
            if (words.size() < 2 || words[1] != "=") {
                problem(reg.name, problemOf(ProblemId::DumpNoEqualsValue, words.front()));
                return;
            }
            // Without the "=" both forms have the value at index 1 and the fields from index 2.
            // The vector is this method's own copy, so the caller's words stay as they were.
            words.erase(words.begin() + 1);
        }
        if (words.size() < 2 || !hasHexPrefix(words[1])) {
            problem(reg.name, problemOf(ProblemId::DumpNameWithoutValue, reg.name));
            return;
        }
        // This already records the register, before its fields are checked. A field that disagrees
        // adds a problem, and that refuses the whole dump, so the recorded value does not get out.
        const auto given = value(reg, words[1]);
        if (!given)
            return;
        for (std::size_t i = 2; i < words.size(); ++i) {
            const std::string_view word = words[i];
            const std::size_t equals = word.find('=');
            const std::string_view name = word.substr(0, equals);
            const auto field = std::ranges::find(reg.fields, name, &BitField::name);
            if (equals == std::string_view::npos || field == reg.fields.end() || field->isReserved()) {
                // The message offers one field name as an example: the last field, or the first
                // when the last is reserved. This needs a register with at least one field.
                problem(reg.name, problemOf(ProblemId::DumpNoBitField, word, reg.name,
                                            reg.fields.back().isReserved() ? reg.fields.front().name
                                                                           : reg.fields.back().name));
                return;
            }
            // In hex as the tab copies it, or in decimal.
            const std::string_view number = word.substr(equals + 1);
            std::uint64_t stated = 0;
            bool read = false;
            if (hasHexPrefix(number)) {
                const auto hex = hexOf(number);
                read = hex && !hex->tooWide;
                stated = hex ? hex->value : 0;
            } else {
                // from_chars stops at the first character that is no digit, so the end must be the
                // word's end: "48h" reads 48 and is still refused. A number over 64 bits comes
                // back as an error.
                const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), stated);
                read = !number.empty() && error == std::errc() && end == number.data() + number.size();
            }
            // Moves the field down to bit 0 and masks its width: for a two-bit field at bit 4,
            // 0x30 gives 0x30 >> 4 = 3, and 3 & 3 = 3. The width must be below 64 for the shift to
            // be defined.
            const std::uint64_t own = *given >> field->low & ((1ULL << field->width()) - 1);
            if (!read) {
                problem(reg.name, problemOf(ProblemId::DumpFieldNotNumber, word, number));
                return;
            }
            if (stated != own) {
                problem(reg.name, problemOf(ProblemId::DumpFieldDisagrees, word, words[1], name, own));
                return;
            }
        }
    }

    // "01: 30", "01 30", "0x20: CCCCCCCCCC", or a table row "00: 0E 01 3F ...".
    void addressLine(const std::vector<std::string_view>& words, std::string_view text)
    {
        std::vector<std::string_view> values(words.begin() + 1, words.end());
        std::string_view first = words.front();
        const bool colon = first.ends_with(':');
        if (colon)
            first.remove_suffix(1);
        // The address is hex with or without the prefix, so "20" means 0x20. A lone ":" leaves an
        // empty word, which is no number.
        const auto address = hexOf(first);
        if (!address) {
            problem({}, problemOf(ProblemId::DumpNoLine, quoted(text)));
            return;
        }
        // This bound also makes the conversion to int below lossless.
        if (address->tooWide || address->value > kHighestAddress) {
            problem({}, problemOf(ProblemId::DumpNoRegisterAddress, first, hexByte(kHighestAddress)));
            return;
        }
        if (values.empty()) {
            problem({}, problemOf(ProblemId::DumpAddressWithoutValue, first));
            return;
        }
        const int start = static_cast<int>(address->value);
        // A single word is the value of the whole register, ten digits for a five-byte one.
        // Several words are single bytes and go to tableRow. At an address without a register a
        // hex word of any width only brings a warning.
        if (values.size() == 1) {
            if (const RegisterInfo* reg = registerAt(start))
                value(*reg, values.front());
            else if (hexOf(values.front()))
                unknown(start, start);
            else
                problem({}, problemOf(ProblemId::DumpNoHexValue, values.front()));
            return;
        }
        tableRow(start, values);
    }

    // Consecutive registers from `address`, each taking its bytes, Addr[39:32] first.
    void tableRow(int address, const std::vector<std::string_view>& bytes)
    {
        // Checks the whole row before a register is taken from it, so the joining below can read
        // each byte without testing it again. The prefix is not counted, so "0x0E" passes as two
        // digits.
        for (const std::string_view word : bytes) {
            const auto byte = hexOf(word);
            if (!byte || byte->digits != 2) {
                problem({}, problemOf(ProblemId::DumpNoTableByte, word));
                return;
            }
        }
        // Start of the current run of addresses without a register. A run is reported as one
        // warning when a register or the end of the row closes it.
        std::optional<int> unknownFrom;
        std::size_t at = 0;
        const auto endUnknown = [&](int last) {
            if (unknownFrom)
                unknown(*unknownFrom, last);
            unknownFrom.reset();
        };
        // The address moves on by one per register while `at` moves on by the register's size. If
        // 0x0A holds five bytes, six bytes starting there fill it with the first five and give the
        // sixth to 0x0B. An address without a register uses up one byte.
        for (; at < bytes.size() && address <= kHighestAddress; ++address) {
            const RegisterInfo* reg = registerAt(address);
            if (!reg) {
                if (!unknownFrom)
                    unknownFrom = address;
                ++at;
                continue;
            }
            endUnknown(address - 1);
            const std::size_t size = static_cast<std::size_t>(reg->size);
            if (bytes.size() - at < size) {
                problem(reg->name, problemOf(ProblemId::DumpRowEndsInside, reg->name, bytes.size() - at, size));
                return;
            }
            std::uint64_t joined = 0;
            // The first byte ends up highest: 12 34 joins to 0x1234.
            for (std::size_t i = 0; i < size; ++i)
                joined = joined << 8 | hexOf(bytes[at + i])->value;
            at += size;
            take(*reg, joined);
        }
        // Closes a run that reaches the end of the row; the loop has left the address one past the
        // last one it handled.
        endUnknown(address - 1);
        // Bytes can be left over only when the address has passed the highest one.
        if (at < bytes.size())
            problem({}, problemOf(ProblemId::DumpRowPastEnd, hexByte(kHighestAddress)));
    }

    // Shared by the forms that give a register's value as one word. A value that contradicts an
    // earlier line is still returned, since take reports that by itself, so viewLine goes on to
    // check the fields.
    std::optional<std::uint64_t> value(const RegisterInfo& reg, std::string_view word)
    {
        const auto hex = hexOf(word);
        if (!hex) {
            problem(reg.name, problemOf(ProblemId::DumpNoHexValue, word));
            return std::nullopt;
        }
        // Bits left above the register's width refuse the value: 0x130 >> 8 is 1 for an eight-bit
        // register. Shifting by 64 would be undefined, hence the test before it.
        if (hex->tooWide || (reg.bitCount() < 64 && hex->value >> reg.bitCount() != 0)) {
            problem(reg.name, problemOf(reg.size == 1 ? ProblemId::DumpTooWideForByte : ProblemId::DumpTooWideForBytes,
                                        word, reg.size));
            return std::nullopt;
        }
        // A short value of an address register is more likely one of its bytes than its whole.
        if (reg.size > 1 && hex->digits != reg.size * 2) {
            // Leading zeros count as digits: a five-byte register takes 0x00000000CC but not 0xCC.
            problem(reg.name,
                    problemOf(ProblemId::DumpAddressDigits, word, hex->digits, reg.name, reg.size, reg.size * 2));
            return std::nullopt;
        }
        take(reg, hex->value);
        return hex->value;
    }

    // The first line to give a register sets its value and line. The same value again is ignored,
    // and a different one is a problem that points back to the first line.
    void take(const RegisterInfo& reg, std::uint64_t value)
    {
        // The size before push_back is the index the new register gets. An index stays right when
        // the vector grows, where a pointer would not.
        const auto [it, added] = m_lines.try_emplace(reg.address, m_dump.registers.size());
        if (added) {
            m_dump.registers.push_back({&reg, value, m_line});
            return;
        }
        const DumpedRegister& before = m_dump.registers[it->second];
        if (before.value != value)
            problem(reg.name, problemOf(ProblemId::DumpValuesDiffer, fmt::format("{:0{}X}", value, reg.size * 2),
                                        fmt::format("{:0{}X}", before.value, reg.size * 2), before.line));
    }

    // Both ends are included, and the dump is still accepted.
    void unknown(int first, int last)
    {
        m_dump.warnings.push_back(
            {m_line, {},
             first == last ? problemOf(ProblemId::DumpNoRegisterSkipped, hexByte(first))
                           : problemOf(ProblemId::DumpNoRegistersSkipped, hexByte(first), hexByte(last))});
    }

    int m_line = 0;
    std::map<int, std::size_t> m_lines; // address to its place in m_dump.registers
};

// The offset of the first byte that keeps the text from being UTF-8 text, if any.
std::optional<std::size_t> binaryByteIn(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        // A NUL byte is valid UTF-8 but counts as binary here. A length of 0 has to return at
        // once, or the loop would not advance.
        const std::size_t length = text[at] == '\0' ? 0 : utf8CharLength(text.substr(at));
        if (length == 0)
            return at;
        at += length;
    }
    return std::nullopt;
}

} // namespace

std::string DumpProblem::text() const
{
    std::string text = line > 0 ? fmt::format("line {}: ", line) : std::string();
    if (!reg.empty())
        text += reg + ": ";
    return text + config::describe(reason);
}

std::string dumpProblemLines(std::string_view fileName, const std::vector<DumpProblem>& problems)
{
    std::string text;
    for (const DumpProblem& problem : problems)
        text += fmt::format("{}{}: {}", text.empty() ? "" : "\n", fileName, problem.text());
    return text;
}

const DumpedRegister* RegisterDump::find(const RegisterInfo& reg) const
{
    // Compares pointers, not names or addresses, so `reg` must be the register table's own entry;
    // a copy of it is not found. The result is valid until the registers vector changes.
    const auto it = std::ranges::find(registers, &reg, &DumpedRegister::info);
    return it == registers.end() ? nullptr : &*it;
}

std::expected<RegisterDump, DumpError> readRegisterDump(std::string_view text,
                                                                       std::string_view fileName)
{
    const auto refused = [&](std::vector<DumpProblem> problems) {
        return std::unexpected(DumpError {std::string(fileName), std::move(problems)});
    };
    if (text.size() > kMaxDumpBytes)
        return refused({{0, {}, problemOf(ProblemId::DumpTooLarge, kMaxDumpBytes / 1024)}});
    if (const auto at = binaryByteIn(text))
        return refused({{0, {}, problemOf(ProblemId::DumpBinary, *at)}});
    Reader reader;
    int line = 1;
    // With `<=` a text that ends in a newline gives one more, empty line, which readLine skips. On
    // the last line `end` is the text's size, so `start` passes it and the loop stops.
    for (std::size_t start = 0; start <= text.size(); ++line) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        reader.readLine(line, text.substr(start, end - start));
        start = end + 1;
    }
    // Comes before the test for an empty result, so a dump whose lines all failed reports those
    // problems.
    if (!reader.m_problems.empty())
        return refused(std::move(reader.m_problems));
    // A dump that gives only addresses without a register ends here too, and its warnings are
    // dropped.
    if (reader.m_dump.registers.empty())
        return refused({{0, {}, problemOf(ProblemId::DumpNoRegisterValues)}});
    // Must follow the last line: sorting moves the registers, and the places kept in m_lines no
    // longer match.
    std::ranges::sort(reader.m_dump.registers, {}, [](const DumpedRegister& r) { return r.info->address; });
    // A member of a local is not moved implicitly on return, so without std::move the vectors
    // would be copied.
    return std::move(reader.m_dump);
}

} // namespace zr::generator
