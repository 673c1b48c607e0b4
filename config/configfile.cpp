/*
 * Writes a configuration document as indented JSON and reads one back, gathering what is wrong so
 * that the user sees more than the first fault. readConfigFile checks the raw bytes, parses them
 * while RepeatedKeys watches the keys, then has Reader check the header and, only if that passes,
 * the two sections. A single problem refuses the whole file, while warnings travel with the opened
 * document. The names written here must match those the reader looks up: a section or list it
 * cannot find is a problem.
 */
#include "config/configfile.h"

#include "config/fieldcheck.h"
#include "config/fieldtable.h"
#include "config/fieldtext.h"
#include "config/hexbyte.h"
#include "base/utf8.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cstdint>
#include <set>

namespace zr::config {

namespace {

using OrderedJson = nlohmann::ordered_json;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// nlohmann's messages start with an internal tag ("[json.exception.parse_error.101] ").
std::string parseErrorText(const std::exception& e)
{
    std::string text = e.what();
    // A text without the tag, or without the "] " that closes it, stays whole.
    if (const auto end = text.find("] "); text.starts_with("[json.exception.") && end != std::string::npos)
        text.erase(0, end + 2);
    return text;
}

Problem byteProblem(const FieldValue& value)
{
    return problemOf(ProblemId::NotAByteNumber, shownInMessage(value));
}

Problem unknownKey()
{
    return problemOf(ProblemId::UnknownKeyIgnored);
}

// Compared as 64 bits, so 256 is refused and not cut down to 0. An unsigned number too large for
// the signed type turns negative and fails the lower bound. A value written as 2.0 is a
// floating-point number and is refused too.
bool isByte(const FieldValue& value)
{
    return value.is_number_integer() && value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= 255;
}

// `txAddr`: five byte values.
std::optional<Problem> problemWithByteList(const FieldValue& list)
{
    if (list.size() != 5)
        return problemOf(ProblemId::ExpectedBytes, 5, list.size());
    // Stops at the first bad value, so a list yields one problem at most.
    for (const auto& byte : list) {
        if (!isByte(byte))
            return byteProblem(byte);
    }
    return std::nullopt;
}

// `rxAddr`: six entries [enabled, [five bytes]], pipe 0 first.
std::optional<Problem> problemWithPipeList(const FieldValue& list)
{
    if (list.size() != 6)
        return problemOf(ProblemId::ExpectedPipeEntries, 6, list.size());
    for (std::size_t pipe = 0; pipe < list.size(); ++pipe) {
        const FieldValue& entry = list[pipe];
        // The order matters: the entry must be known to be a list of two before its elements are
        // looked at, since indexing past the end of a constant list is undefined.
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_boolean() || !entry[1].is_array())
            return problemOf(ProblemId::PipeEntryShape, pipe, shownInMessage(entry));
        // Wraps the byte's problem in the pipe's number, counted from 0: a 256 in the third entry
        // is reported for pipe 2.
        if (const auto problem = problemWithByteList(entry[1]))
            return withParts(problemOf(ProblemId::InPipe, pipe), {*problem});
    }
    return std::nullopt;
}

std::optional<Problem> problemWithField(const FieldDescriptor& field, const FieldValue& value)
{
    // A number input the user emptied leaves its field without a value; the record holds
    // that, so a file keeps it.
    if (value.is_null() && field.kind == FieldKind::Number && !field.caption.empty())
        return std::nullopt;
    // The general check by the field table comes first; the list checks look inside only a value
    // that has passed it.
    if (auto problem = problemWithValue(field, value))
        return problem;
    if (field.key == key::rxAddr)
        return problemWithPipeList(value);
    if (field.key == key::txAddr)
        return problemWithByteList(value);
    return std::nullopt;
}

// A file beyond what a configuration may hold, found while it is parsed, before the
// document is built any further.
struct TooLarge {
    // Carried out of the parser to the catch in readConfigFile. The type is not one of the JSON
    // library's exceptions, so a limit is not reported as bad syntax.
    Problem why;
};

// Keys that an object of the file names more than once. JSON readers keep the last value
// without a word, so the reader sees the keys as they are parsed. Each is named the way the
// other problems name its place: "format", "channel (Channel)", "addressEditor.pipeBytes".
class RepeatedKeys final {
public:
    std::vector<FileProblem> problems;

    // Follows the parser with a stack of the objects and lists still open, so a key is compared
    // only with the keys of its own object.
    void onEvent(OrderedJson::parse_event_t event, const OrderedJson& parsed)
    {
        using Event = OrderedJson::parse_event_t;
        switch (event) {
        case Event::object_start:
        case Event::array_start:
            // The path is worked out before the push, while the top is still the parent whose last
            // key leads to this container.
            m_open.push_back({pathOfNext(), event == Event::object_start, {}, {}});
            break;
        case Event::object_end:
        case Event::array_end:
            if (!m_open.empty())
                m_open.pop_back();
            break;
        case Event::key:
            if (!m_open.empty() && parsed.is_string())
                onKey(m_open.back(), parsed.get<std::string>());
            break;
        case Event::value:
            break;
        }
    }

private:
    // One object or list that has started and not yet ended; a list leaves its key set empty.
    struct Open {
        std::vector<std::string> path; // the keys that lead to it; a list adds none
        bool isObject;
        std::set<std::string> keys;
        // The key whose value is being parsed now.
        std::string lastKey;
    };

    // The root gets an empty path. The list under "rxAddr" in "config" gets {"config", "rxAddr"},
    // and so do the lists inside it.
    std::vector<std::string> pathOfNext() const
    {
        if (m_open.empty())
            return {};
        std::vector<std::string> path = m_open.back().path;
        if (m_open.back().isObject)
            path.push_back(m_open.back().lastKey);
        return path;
    }

    void onKey(Open& object, const std::string& name)
    {
        // Set before the return for a repeat, so a container under the repeated key gets the right
        // path too.
        object.lastKey = name;
        // Counts distinct names, so repeats do not use up the limit. Once it is reached, the next
        // key ends the parse, even if it is a repeat.
        if (object.keys.size() >= kMaxConfigObjectKeys)
            throw TooLarge {problemOf(ProblemId::ObjectTooWide, kMaxConfigObjectKeys)};
        if (object.keys.insert(name).second)
            return;
        // Only the object directly under "config" names its keys by the field table. Elsewhere the
        // path is joined by dots, and at the root, where it is empty, the name stands alone.
        std::string field = fmt::format("{}", fmt::join(object.path, "."));
        if (object.path == std::vector<std::string> {"config"}) {
            const FieldDescriptor* known = findField(name);
            field = known ? fieldNameInMessages(*known) : name;
        } else {
            field = field.empty() ? name : field + "." + name;
        }
        // Named once, however often it is repeated.
        if (std::ranges::find(problems, field, &FileProblem::field) == problems.end())
            problems.push_back({field, problemOf(ProblemId::GivenTwice)});
    }

    std::vector<Open> m_open;
};

// Checks the parsed tree and goes on after most problems. What it returns may be partly filled, so
// the caller must look at the problems before using it.
class Reader final {
public:
    std::vector<FileProblem> problems;
    std::vector<FileProblem> warnings;

    void problem(std::string field, Problem reason) { problems.push_back({std::move(field), std::move(reason)}); }

    // Returns at the first fault, unlike the section readers: without the right format and
    // version, the fields cannot be judged.
    bool checkHeader(const OrderedJson& file)
    {
        const auto format = file.find("format");
        if (format == file.end()) {
            problem("format", problemOf(ProblemId::FormatMissing, kConfigFileFormat));
            return false;
        }
        // The type is tested first, because taking a string from another kind of value throws.
        if (!format->is_string() || format->get<std::string>() != kConfigFileFormat) {
            problem("format",
                    problemOf(ProblemId::NotThisFormat, shownInMessage(FieldValue(*format)), kConfigFileFormat));
            return false;
        }
        const auto version = file.find("version");
        if (version == file.end()) {
            problem("version", problemOf(ProblemId::Missing));
            return false;
        }
        const auto number = wholeNumberOf(FieldValue(*version));
        if (!number) {
            problem("version", number.error());
            return false;
        }
        // Only the exact version passes; newer and older ones are both refused, under different
        // messages.
        if (*number > kConfigFileVersion) {
            problem("version", problemOf(ProblemId::NewerVersion, *number, kConfigFileVersion));
            return false;
        }
        if (*number < kConfigFileVersion) {
            problem("version", problemOf(ProblemId::UnknownVersion, *number, kConfigFileVersion));
            return false;
        }
        return true;
    }

    ChipConfig readConfig(const OrderedJson& config)
    {
        // Starting from the defaults, a refused field keeps its default, and the late keys stay
        // absent unless the file gives them.
        ChipConfig record = ChipConfig::withDefaults();
        for (const auto& [name, held] : config.items()) {
            const FieldDescriptor* field = findField(name);
            // An unknown key is not stored, so it is gone when the document is written again.
            if (!field) {
                warnings.push_back({name, unknownKey()});
                continue;
            }
            const FieldValue value(held);
            if (const auto why = problemWithField(*field, value))
                problem(fieldNameInMessages(*field), *why);
            else
                record.setNamed(name, value);
        }
        // Every field an export sends is in the file; the late keys may be absent.
        for (const FieldDescriptor& field : fieldTable()) {
            // Looks in the file's object, not in the record, which holds a default for such a
            // field whether or not the file gave it.
            if (field.defaultValue && !config.contains(std::string(field.key.name())))
                problem(fieldNameInMessages(field), problemOf(ProblemId::Missing));
        }
        return record;
    }

    // Fills the texts in place and reports one problem at most. After a bad element, the texts
    // from that one on keep what they held.
    template <std::size_t N>
    void readByteTexts(const OrderedJson& editor, const char* name, std::array<std::string, N>& texts)
    {
        const std::string field = fmt::format("addressEditor.{}", name);
        const auto list = editor.find(name);
        if (list == editor.end() || !list->is_array() || list->size() != N) {
            problem(field, problemOf(ProblemId::ExpectedHexTexts, N));
            return;
        }
        for (std::size_t i = 0; i < N; ++i) {
            const auto& text = (*list)[i];
            const bool isText = text.is_string();
            const std::string held = isText ? text.get<std::string>() : std::string();
            // The type needs its own test: a value that is not a text leaves the held text empty,
            // which alone would pass as an empty field.
            if (!isText || (!held.empty() && !parseHexByte(held))) {
                problem(field, problemOf(ProblemId::NotHexByteOrEmpty, shownInMessage(FieldValue(text))));
                return;
            }
            texts[i] = filterHexByteText(held);
        }
    }

    // The three lists are checked independently, so a fault in one does not hide a fault in
    // another.
    AddressEditorState readAddressEditor(const OrderedJson& editor)
    {
        AddressEditorState state;
        readByteTexts(editor, "sharedBytes", state.sharedBytes);
        readByteTexts(editor, "pipeBytes", state.pipeBytes);
        const auto selected = editor.find("selectedPipes");
        // Both the type and the length are settled here, so the loop below can index freely.
        if (selected == editor.end() || !selected->is_array() || selected->size() != state.selectedPipes.size()) {
            problem("addressEditor.selectedPipes", problemOf(ProblemId::ExpectedFlags, state.selectedPipes.size()));
        } else {
            for (std::size_t i = 0; i < state.selectedPipes.size(); ++i) {
                if (!(*selected)[i].is_boolean()) {
                    problem("addressEditor.selectedPipes",
                            problemOf(ProblemId::ExpectedFlag, shownInMessage(FieldValue((*selected)[i]))));
                    break;
                }
                state.selectedPipes[i] = (*selected)[i].get<bool>();
            }
        }
        for (const auto& [name, value] : editor.items()) {
            if (name != "sharedBytes" && name != "pipeBytes" && name != "selectedPipes")
                warnings.push_back({"addressEditor." + name, unknownKey()});
        }
        return state;
    }
};

// The arrays become JSON lists in index order, which is how readAddressEditor takes them back.
nlohmann::ordered_json addressEditorJson(const AddressEditorState& state)
{
    auto editor = OrderedJson::object();
    editor["sharedBytes"] = state.sharedBytes;
    editor["pipeBytes"] = state.pipeBytes;
    editor["selectedPipes"] = state.selectedPipes;
    return editor;
}

} // namespace

// One line for each problem, with breaks between lines and none at the end. A problem without a
// place, such as an empty file, gives just the file's name and the reason.
std::string problemLines(std::string_view fileName, const std::vector<FileProblem>& problems)
{
    std::string text;
    for (const FileProblem& p : problems) {
        if (!text.empty())
            text += '\n';
        const std::string place = placeText(p);
        text += place.empty() ? fmt::format("{}: {}", fileName, describe(p.reason))
                              : fmt::format("{}: {}: {}", fileName, place, describe(p.reason));
    }
    return text;
}

std::string placeText(const FileProblem& problem)
{
    if (problem.line <= 0)
        return problem.field;
    return problem.field.empty() ? fmt::format("line {}", problem.line)
                                 : fmt::format("line {}: {}", problem.line, problem.field);
}

std::string ConfigFileError::text() const
{
    return problemLines(fileName, problems);
}

std::string writeConfigFile(const ConfigDocument& document)
{
    auto file = OrderedJson::object();
    file["format"] = kConfigFileFormat;
    file["version"] = kConfigFileVersion;
    file["config"] = document.config.toJson();
    file["addressEditor"] = addressEditorJson(document.addressEditor);
    // Characters beyond ASCII are written as they are. Bytes that are not UTF-8 are replaced,
    // where the default handler would throw; the reader refuses a file that is not UTF-8.
    return file.dump(2, ' ', false, OrderedJson::error_handler_t::replace) + '\n';
}

std::expected<OpenedConfig, ConfigFileError> readConfigFile(std::string_view bytes, std::string_view fileName)
{
    const auto fail = [&](std::vector<FileProblem> problems) {
        return std::unexpected(ConfigFileError {std::string(fileName), std::move(problems)});
    };
    // Comes first, so the scans and the parse below run on a bounded size.
    if (bytes.size() > kMaxConfigFileBytes)
        return fail({{"", problemOf(ProblemId::FileTooLarge, kMaxConfigFileBytes / 1024)}});
    // Removed before the test for emptiness, so a file that holds only this mark counts as empty.
    if (bytes.starts_with(kUtf8Bom))
        bytes.remove_prefix(kUtf8Bom.size());
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return fail({{"", problemOf(ProblemId::FileEmpty)}});
    // Checked ahead of the parser so that a wrong encoding gets its own message, not a syntax
    // error.
    if (!zr::isUtf8(bytes))
        return fail({{"", problemOf(ProblemId::FileNotUtf8)}});
    OrderedJson file;
    RepeatedKeys repeated;
    try {
        file = OrderedJson::parse(bytes, [&repeated](int depth, OrderedJson::parse_event_t event, OrderedJson& parsed) {
            using Event = OrderedJson::parse_event_t;
            // The root starts at depth 0, so a limit of N allows N levels and refuses the next.
            // Thrown before onEvent, so its stack does not outgrow the limit either.
            if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxConfigFileDepth)
                throw TooLarge {problemOf(ProblemId::NestedTooDeep, kMaxConfigFileDepth)};
            repeated.onEvent(event, parsed);
            // False would drop the value from the tree; this callback only watches.
            return true;
        });
    } catch (const TooLarge& large) {
        return fail({{"", withParts(problemOf(ProblemId::FileBeyondLimit), {large.why})}});
    } catch (const nlohmann::json::exception& e) {
        return fail({{"", problemOf(ProblemId::FileNotJson, parseErrorText(e))}});
    }
    // A list or a bare number is valid JSON too, and the key lookups below need an object.
    if (!file.is_object())
        return fail({{"", problemOf(ProblemId::FileNotObject)}});

    Reader reader;
    // Taken over before the header check, so repeated keys are reported even when the header
    // fails.
    reader.problems = std::move(repeated.problems);
    if (!reader.checkHeader(file))
        return fail(std::move(reader.problems));
    OpenedConfig opened;
    const auto config = file.find("config");
    // A missing or misshapen section is noted and reading goes on, so the faults of the other
    // section are listed in the same run.
    if (config == file.end() || !config->is_object())
        reader.problem("config", problemOf(ProblemId::ConfigNotObject));
    else
        opened.document.config = reader.readConfig(*config);
    const auto editor = file.find("addressEditor");
    if (editor == file.end() || !editor->is_object())
        reader.problem("addressEditor", problemOf(ProblemId::EditorNotObject));
    else
        opened.document.addressEditor = reader.readAddressEditor(*editor);
    for (const auto& [name, value] : file.items()) {
        if (name != "format" && name != "version" && name != "config" && name != "addressEditor")
            reader.warnings.push_back({name, unknownKey()});
    }
    // Decided only after both sections are read. On failure the warnings are dropped and the
    // partly filled document is not returned.
    if (!reader.problems.empty())
        return fail(std::move(reader.problems));
    opened.warnings = std::move(reader.warnings);
    return opened;
}

} // namespace zr::config
