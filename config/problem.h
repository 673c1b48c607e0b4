/*
 * Lets code build a problem, compare it and word it later. One list of names and patterns feeds
 * both the enum here and the catalogue behind entryOf, which keeps the two in step. A caller
 * passes texts and numbers to problemOf, which turns each into a string with the matching
 * argumentText overload, and adds nested problems with withParts. describe then joins the
 * arguments and the worded parts into one numbered list and hands it with the pattern to
 * substituted. Since substituted takes any pattern, words in another language can be filled the
 * same way.
 */
#pragma once
// A problem as a value: which one it is, and what it names (numbers, names, values as a file
// holds them), never a sentence. The configuration core and the generator report problems
// this way; `describe` words one in English for `zr540` and the service, and the window words
// the same value in the interface's language (ui/common/problemwords.h). A pattern's %1, %2,
// ... stand for the arguments in order, then for the parts (problems or phrases a problem is
// made of: "pipe 2: <its problem>", "expected a number, got <a text>").
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace zr::config {

// Each problem once, with its English pattern. The order is free; the window's table of
// words follows the same names, and the language test checks that every one has both.
#define ZR_PROBLEMS(X)                                                                                             \
    /* phrases that other problems are made of */                                                                  \
    X(Verbatim, "%1")                                                                                              \
    X(KindBoolean, "a boolean")                                                                                    \
    X(KindNumber, "a number")                                                                                      \
    X(KindText, "a text")                                                                                          \
    X(KindList, "a list")                                                                                          \
    X(KindObject, "an object")                                                                                     \
    X(KindNull, "null")                                                                                            \
    X(TheConfiguration, "the configuration")                                                                       \
    X(AnyBound, "any")                                                                                             \
    /* the parameter rules */                                                                                      \
    X(AutoDelayNotMultiple, "The auto delay must be a multiple of %1")                                             \
    /* a field's value against the field table */                                                                  \
    X(ExpectedNumber, "expected a number, got %2 (%1)")                                                            \
    X(NotWholeNumber, "%1 is not a whole number")                                                                  \
    X(NumberOutOfRange, "%1 is out of range")                                                                      \
    X(NotAChoice, "%1 is not a valid choice, expected one of %2")                                                  \
    X(OutOfBounds, "%1 is out of range, expected %2 to %3")                                                        \
    X(NotMultipleOf, "%1 is not a multiple of %2")                                                                 \
    X(ExpectedHexText, "expected a hex byte text, got %2 (%1)")                                                    \
    X(NotHexByte, "%1 is not a byte, expected one or two hex digits")                                              \
    X(NoValueEnterNumber, "has no value (the field was left empty); enter a number")                               \
    X(NoValue, "has no value")                                                                                     \
    X(ExpectedBoolean, "expected true or false, got %2 (%1)")                                                      \
    X(ExpectedText, "expected a text, got %2 (%1)")                                                                \
    X(ExpectedList, "expected a list, got %2 (%1)")                                                                \
    /* configuration files */                                                                                      \
    X(UnknownKeyIgnored, "unknown key, ignored")                                                                   \
    X(NotAByteNumber, "%1 is not a byte, expected a number from 0 to 255")                                         \
    X(ExpectedBytes, "expected %1 bytes, got %2")                                                                  \
    X(ExpectedPipeEntries, "expected %1 pipe entries, got %2")                                                     \
    X(PipeEntryShape, "pipe %1: expected [true or false, [5 bytes]], got %2")                                      \
    X(InPipe, "pipe %1: %2")                                                                                       \
    X(ObjectTooWide, "an object holds more than %1 keys")                                                          \
    X(NestedTooDeep, "nested deeper than %1 levels")                                                               \
    X(GivenTwice, "given twice")                                                                                   \
    X(FormatMissing, "missing, expected \"%1\"")                                                                   \
    X(NotThisFormat, "%1 is not a ZR540 configuration, expected \"%2\"")                                           \
    X(Missing, "missing")                                                                                          \
    X(NewerVersion, "%1: made by a newer version of the tool, which writes version %2")                            \
    X(UnknownVersion, "%1 is not a known version, expected %2")                                                    \
    X(ExpectedHexTexts, "expected a list of %1 hex byte texts")                                                    \
    X(NotHexByteOrEmpty, "%1 is not a byte, expected one or two hex digits or \"\"")                               \
    X(ExpectedFlags, "expected a list of %1 true or false values")                                                 \
    X(ExpectedFlag, "expected true or false, got %1")                                                              \
    X(FileTooLarge, "not a configuration file: larger than %1 KiB")                                                \
    X(FileEmpty, "not a configuration file: the file is empty")                                                    \
    X(FileNotUtf8, "not a configuration file: the text is not UTF-8")                                              \
    X(FileBeyondLimit, "not a configuration file: %1")                                                             \
    X(FileNotJson, "not a configuration file: not JSON: %1")                                                       \
    X(FileNotObject, "not a configuration file: expected a JSON object at the top")                                \
    X(ConfigNotObject, "expected an object holding the configuration's fields")                                    \
    X(EditorNotObject, "expected an object holding the address editor's bytes and pipes")                          \
    /* generation requests */                                                                                      \
    X(ExpectedByteList, "expected a list of 5 bytes, got %1")                                                      \
    X(ExpectedPipeList, "expected a list of 6 pipe entries, got %1")                                               \
    X(ExpectedPipeEntry, "expected [enabled, [5 bytes]], got %1")                                                  \
    X(ExpectedByteValue, "expected a byte from 0 to 255, got %1")                                                  \
    X(ExpectedFlagList, "expected a list of 5 true or false values, got %1")                                       \
    X(NotAByteValue, "%1 is not a byte, expected 0 to 255")                                                        \
    X(RequestNotJson, "not valid JSON (syntax error at byte %1)")                                                  \
    X(NumberTooLarge, "a number too large to read")                                                                \
    X(ReadingStopped, "reading stopped")                                                                           \
    X(RequestNotObject, "expected a JSON object, got %1")                                                          \
    /* register headers: reading their text */                                                                     \
    X(HeaderTooLarge, "larger than %1 KiB: not a register header")                                                 \
    X(HeaderBinary, "binary bytes at byte %1: not a register header")                                              \
    X(CommentNeverEnds, "never ends")                                                                              \
    X(BlockNeverClosed, "no #endif closes it: the header is cut off")                                              \
    X(UnderUndecided, "%3 under \"%1\" on line %2, which the import cannot evaluate")                              \
    X(WordDefined, "defined")                                                                                      \
    X(WordUndefined, "undefined")                                                                                  \
    X(WordValuesAre, "its values are")                                                                             \
    X(WordEntryIs, "entry %1 is")                                                                                  \
    X(ErrorStopsCompiler, "\"%1\" stops the compiler")                                                             \
    X(NoIfOpensIt, "no #if opens it")                                                                              \
    X(FollowsElse, "follows the #else of \"%1\" on line %2")                                                       \
    X(FunctionLikeMacro, "a function-like macro, not a number")                                                    \
    X(DefinedWithoutValue, "defined without a value")                                                              \
    X(DefinedAgainAs, "defined again as %1 after %2 on line %3")                                                   \
    X(InByte, "byte %1: %2")                                                                                       \
    X(InArray, "%1: %2")                                                                                           \
    X(TextEndsInside, "the text ends inside %1: the header is cut off")                                            \
    X(NotAListOf, "%1 is not a list of %2")                                                                        \
    X(ShapeFiveNumbers, "5 numbers")                                                                               \
    X(ShapeSixPipes, "6 pipes of 5 numbers")                                                                       \
    X(TableEndsAfterEntry, "the text ends after entry %1 of zr540_init_table: the header is cut off")              \
    X(EntryNotAPair, "entry %1 is not a {register, value} pair")                                                   \
    X(InEntry, "entry %1: %2")                                                                                     \
    X(DefinedAgainAfterLine, "%1 is defined again after line %2")                                                  \
    /* register headers: their expressions */                                                                      \
    X(DoesNotFitType, "0x%1 does not fit in %2")                                                                   \
    X(NotANumber, "\"%1\" is not a number")                                                                         \
    /* register headers: the import */                                                                             \
    X(DefineMissing, "%1 is missing")                                                                              \
    X(DoesNotFitByte, "0x%1 does not fit in the register's byte")                                                  \
    X(NotAddressByte, "0x%1 is not an address byte")                                                               \
    X(PipesShareAddress, "pipes 1 to 5 share Addr[39:8], but pipe %1 has %2 where pipe 1 has %3")                  \
    X(PipeZeroAlwaysListens, "bit 0 is clear, but pipe 0 always listens")                                          \
    X(CommentSeedNotByte, "the comment block's %1 is \"%2\", not a byte such as 0x7F")                             \
    X(SeedKeptFromPreset, "chip mode K3M always whitens with the seed 0x%1, so the header does not tell the "      \
                          "configuration's own seed; whiteInit keeps \"%2\" of the first preset")                  \
    X(CommentMultiPipeUnclear, "the comment block's Multi-pipe is \"%1\", neither enable nor disable")             \
    X(MultiPipeKeptFromPreset, "no comment block tells whether multi-pipe reception is on; enMultiPipe keeps %1 "  \
                               "of the first preset")                                                              \
    X(CommentSelectionUnclear, "the comment block's %1 is \"%2\", neither \"none\" nor pipe numbers 1 to 5")      \
    X(SelectionKeptFromPreset, "multi-pipe reception is off, so the header does not tell which of pipes 1 to 5 "   \
                               "the address editor had selected; all five are, as in the first preset")            \
    X(NotWholeMegahertz, "%1 Hz is not a whole number of MHz")                                                     \
    X(SpiClockKeptFromPreset, "%1 is missing and no comment block names the SPI clock; spiClk keeps %2 of the "    \
                              "first preset")                                                                      \
    X(RequestField, "%1: %2")                                                                                      \
    X(ReservedBitsSet, "0x%1 sets reserved bits 0x%2")                                                             \
    X(DisagreesWithHeader, "0x%1 disagrees with the rest of the header, which gives 0x%2")                         \
    X(NotToolsDefine, "the tool writes no %1: names of the ZR540_VAL_, ZR540_CFG_, ZR540_REG_, ZR540_STATUS_ and " \
                      "ZR540_CMD_ families are the tool's; give a define of your own another name")                \
    X(DefineDisagrees, "%1 disagrees with the registers, which give %2")                                           \
    X(DefineMissingRegistersGive, "%1 is missing; the registers give %2")                                          \
    X(CommentOutOfDate, "the comment block is out of date: it says %1 \"%2\", but %3 give \"%4\"; the registers "  \
                        "are taken")                                                                               \
    X(CommentOutOfDateOne, "the comment block is out of date: it says %1 \"%2\", but %3 gives \"%4\"; the "        \
                           "registers are taken")                                                                  \
    X(HolderAtLine, "%1 (line %2)")                                                                                \
    X(HoldersBoth, "%1 and %2")                                                                                    \
    X(OwnDefine, "%1 is the header's own define, not the tool's: the configuration does not keep it, and a "       \
                 "header written from it will not have it")                                                        \
    X(NoRegisterValues, "defines no ZR540_VAL_ register values: not a ZR540 register header")                      \
    X(EntryMoved, "%1 is entry %2 of zr540_init_table, where %5 writes it as entry %3 of %4")                      \
    X(EntryValue, "entry %1 of zr540_init_table is %2, where %4 writes %3")                                        \
    X(EntryMissing, "zr540_init_table lacks %1, entry %2 of the %3 that %4 writes")                                \
    X(EntryTwice, "entry %1 of zr540_init_table, %2, writes %3 a second time, which %4 does not")                  \
    X(EntryExtra, "entry %1 of zr540_init_table, %2, is none of the %3 that %4 writes")                            \
    /* register dumps: reading their text */                                                                       \
    X(DumpNoLine, "%1 is no dump line: a line is \"ZR540 0xADDRESS NAME 0xVALUE\" (zr540_dump), "                  \
                  "\"NAME[0xADDRESS] = 0xVALUE\" (the Registers tab), \"ADDRESS: VALUE\" or \"ADDRESS VALUE\" in "  \
                  "hex, or a hex table row \"ADDRESS: BYTE BYTE ...\"")                                            \
    X(DumpLineWords, "a zr540_dump() line has four words, \"ZR540 0xADDRESS NAME 0xVALUE\"")                       \
    X(DumpNoAddress, "\"%1\" is no address such as 0x01")                                                          \
    X(DumpNoRegister, "%1 is no register of the ZR540")                                                            \
    X(DumpRegisterAt, "%1 is at 0x%2, not %3")                                                                     \
    X(DumpNoValue, "\"%1\" is no value such as 0x30")                                                              \
    X(DumpNoRegisterWithAddress, "\"%1\" is no register with its address such as %2[0x%3]")                        \
    X(DumpNoEqualsValue, "%1 is followed by no \"= 0xVALUE\"")                                                     \
    X(DumpNameWithoutValue, "%1 is followed by no value such as 0x30")                                             \
    X(DumpNoBitField, "\"%1\" is no bit field of %2 such as %3=1")                                                 \
    X(DumpFieldNotNumber, "\"%1\": %2 is no number")                                                               \
    X(DumpFieldDisagrees, "%1 disagrees with the value %2, whose %3 is %4")                                        \
    X(DumpNoRegisterAddress, "%1 is no register address: the addresses run from 0x00 to 0x%2")                     \
    X(DumpAddressWithoutValue, "the address %1 is followed by no value")                                           \
    X(DumpNoHexValue, "\"%1\" is no hex value")                                                                    \
    X(DumpNoTableByte, "\"%1\" is no byte of two hex digits: a hex table row holds bytes")                         \
    X(DumpRowEndsInside, "the row ends inside %1: %2 of its %3 bytes")                                             \
    X(DumpRowPastEnd, "the row runs past address 0x%1")                                                            \
    X(DumpTooWideForByte, "%1 does not fit in the register's %2 byte")                                             \
    X(DumpTooWideForBytes, "%1 does not fit in the register's %2 bytes")                                           \
    X(DumpAddressDigits, "%1 has %2 hex digits: %3 takes %4 bytes, Addr[39:32] first, as %5 digits or a table row "\
                         "of %4 bytes")                                                                            \
    X(DumpValuesDiffer, "0x%1 here, 0x%2 on line %3")                                                              \
    X(DumpNoRegisterSkipped, "0x%1 is no register of the ZR540; skipped")                                          \
    X(DumpNoRegistersSkipped, "0x%1 to 0x%2 are no registers of the ZR540; skipped")                               \
    X(DumpTooLarge, "larger than %1 KiB: not a register dump")                                                     \
    X(DumpBinary, "binary bytes at byte %1: not a register dump")                                                  \
    X(DumpNoRegisterValues, "holds no register values: not a register dump of the ZR540")                          \
    /* register dumps: told from a configuration */                                                                \
    X(DumpReservedBitSays, "reserved bit %1 = %2; the configuration writes 0")                                     \
    X(DumpReservedBitsSay, "reserved bits %1 = %2; the configuration writes 0")                                    \
    X(DumpMeaningSays, "%1 = %2, %3; the configuration says %4")                                                   \
    X(DumpValueSays, "%1 = %2; the configuration says %3")                                                         \
    X(DumpLacksRegisters, "lacks %1: a configuration needs every register zr540_init() writes")                    \
    X(DumpNoConfiguredValue, "0x%1 is no value a configuration writes: %2")                                        \
    X(DumpSeedKeptFromPreset, "chip mode K3M always whitens with the seed 0x%1, so the dump does not tell the "    \
                              "configuration's own seed; whiteInit keeps \"%2\" of the first preset")              \
    X(DumpMultiPipeKeptFromPreset, "no pipe 1 to 5 listens, so the dump does not tell whether multi-pipe "         \
                                   "reception is on; enMultiPipe keeps %1 of the first preset")                    \
    X(DumpSelectionKeptFromPreset, "multi-pipe reception is off, so the dump does not tell which of pipes 1 to 5 " \
                                   "the address editor had selected; all five are, as in the first preset")        \
    X(DumpSpiClockKeptFromPreset, "no register holds the SPI clock; spiClk keeps %1 of the first preset")

// Enumerators take the numbers 0, 1, 2, ... in list order: Verbatim is 0, KindBoolean 1,
// KindNumber 2. entryOf uses that number as an index into the catalogue, which expands the same
// list. Entries may therefore be added or moved in ZR_PROBLEMS, but an enumerator written here by
// hand, or given a number of its own, would part ids from their patterns. The numbers change when
// the list does, so anything stored for longer should use the entry's name.
enum class ProblemId {
// Takes two parameters because ZR_PROBLEMS passes a name and a pattern to whatever macro it is
// given; the pattern is dropped here. X(NoValue, "has no value") becomes NoValue and a comma, and
// an enum allows the comma left after the last entry.
#define ZR_PROBLEM_ID(name, english) name,
    // The list is one macro held together by backslashes, so a note inside it has to be a block
    // comment: a line comment would run on and swallow the entries after it. A pattern split over
    // several lines, such as SeedKeptFromPreset, is a row of string literals that the compiler
    // joins, and commas inside the quotes do not split the macro's arguments.
    ZR_PROBLEMS(ZR_PROBLEM_ID)
#undef ZR_PROBLEM_ID
};

// A small tree: texts of its own and further problems below it. The members are filled by
// position, as {id, args, {}} in problemOf and verbatim, so their order must stay. The texts are
// owned copies and can outlive the input they came from. Nothing checks the number of values
// against the pattern: a placeholder without a value stays visible in the worded text, and a value
// that no placeholder names does not appear.
struct Problem {
    // The default is the phrase whose pattern is just "%1". With no argument there is nothing to
    // put in its place, so describe words a default-made Problem as the two characters %1; fill
    // args, or use verbatim, before showing one.
    ProblemId id = ProblemId::Verbatim;
    // Held as text, numbers included; args[0] fills %1 and args[1] fills %2. OutOfBounds made with
    // 300, 0 and 255 holds "300", "0" and "255" and reads "300 is out of range, expected 0 to
    // 255". Their count also decides where the parts begin, so leaving one out moves the parts one
    // placeholder down.
    std::vector<std::string> args;
    // Numbered on from the arguments: after two arguments the first part is %3. InPipe with the
    // argument 2 and one part, NotAByteNumber made with 300, gives the values "2" and "300 is not
    // a byte, expected a number from 0 to 255", and reads "pipe 2: 300 is not a byte, expected a
    // number from 0 to 255". They are kept as problems and not as finished text, so that the whole
    // can be worded in one language.
    std::vector<Problem> parts;

    // Compares id, args and parts, and reaches nested problems through the vector of parts, so two
    // problems are equal when their whole trees match. Order counts, and arguments compare as
    // text: the number 7 and the text "7" give equal problems, "7" and "0x07" do not.
    friend bool operator==(const Problem&, const Problem&) = default;
};

// Every problem, for the words' tables and their test.
struct ProblemEntry {
    ProblemId id;
    // Made from the enumerator by the preprocessor, so renaming an entry in the list changes this
    // text too, and a table matched by name has to follow. It views a string literal, which is
    // valid for the whole run.
    std::string_view name;    // "AutoDelayNotMultiple"
    // A placeholder has one digit: "%10" would be read as %1 followed by a 0. A "%" before
    // anything but 1 to 9 is printed as it is and needs no doubling. The numbers need not appear
    // in order, as in EntryMoved, where %5 stands before %3. A rewording can move them freely but
    // must keep what each number stands for, because values are passed by position.
    std::string_view english; // its pattern
};
// A view of a constant array that lives for the whole run, so it can be copied and kept without
// owning anything. It has one entry for each ProblemId in list order, phrases such as KindText
// included, so a table of words has to cover those as well as the full sentences.
std::span<const ProblemEntry> problemCatalogue();
// Uses the id's number directly as an index, with no search and no range check, so a number cast
// to ProblemId has to be compared with problemCatalogue().size() first. The reference points into
// the constant array and stays valid.
const ProblemEntry& entryOf(ProblemId id);

// A problem made of its arguments, each a text or a number: problemOf(ProblemId::NotMultipleOf, 7, 250).
std::string argumentText(std::string_view text);
// The exact match for a std::string, which is copied even when problemOf forwards a temporary, as
// the parameter is a const reference. It cannot stand in for the string_view overload, because a
// view does not turn into a std::string implicitly.
std::string argumentText(const std::string& text);
// Takes string literals. Without it a literal could become a string_view or a std::string equally
// well, and the call would be ambiguous. The text is read up to its terminating zero, so the
// pointer must not be null.
std::string argumentText(const char* text);
// The constraint admits the built-in number types only. An enum class or a std::optional does not
// compile as an argument and has to be turned into a number or a text by the caller; a nested
// Problem does not fit either and goes in through withParts. bool and char count as numbers: true
// becomes "1" and 'A' becomes "65", so a character that should show as itself has to be passed as
// text.
template <typename Number>
    requires std::is_arithmetic_v<Number>
std::string argumentText(Number number)
{
    // Gives plain decimal digits without padding. A pattern with "0x%1" only adds the prefix, so a
    // register value passed as the number 48 would read 0x48 where 0x30 is meant; pass its hex
    // digits as text there. A fraction gets whatever number of decimals std::to_string chooses, so
    // a caller that needs a certain form should format it first.
    return std::to_string(number);
}
// Picks an argumentText overload for each argument at compile time, so the first value after the
// id becomes %1. NotMultipleOf with 7 and 250 holds "7" and "250" and reads "7 is not a multiple
// of 250". With no values, as for FileEmpty, args stays empty and the pattern is used as it
// stands. The compiler does not compare the number of values with the pattern, so a change to a
// pattern's placeholders has to be followed at each call.
template <typename... Args>
Problem problemOf(ProblemId id, Args&&... args)
{
    // The inner braces make one element for each argument and fix the evaluation from left to
    // right. The last braces leave parts empty: InPipe made with just the argument 2 reads "pipe
    // 2: %2" until withParts has given it a part.
    return Problem {id, {argumentText(std::forward<Args>(args))...}, {}};
}
// The same with the parts it is made of after its arguments.
Problem withParts(Problem problem, std::vector<Problem> parts);
// A name or a value shown as it is.
Problem verbatim(std::string text);

// The problem in English: the pattern with the arguments and then the worded parts in place
// of %1, %2, ...
std::string describe(const Problem& problem);

// `pattern` with %1 ... %9 replaced by `values` in one pass, so a value holding "%2" stays as
// it is; a placeholder without a value is left.
std::string substituted(std::string_view pattern, const std::vector<std::string>& values);

} // namespace zr::config
