// Configuration files: what is written comes back unchanged, bad files are refused with
// one clear error and leave the page alone, and a reopened file exports the same request.
#include "config/configfile.h"
#include "config/editormodel.h"
#include "tests/config/support/addresseditorwatcher.h"
#include "config/generationrequest.h"
#include "config/internal/presets.h"

#include <gtest/gtest.h>

#include <string>

using namespace zr::config;
using zr::config::testing::AddressEditorWatcher;

namespace {

// A page's model with an address editor, started as the page starts.
struct Page {
    // Runs once both members exist, so the editor is already watching when the model starts.
    Page() { model.start(); }

    // The user's edit in the multi-pipe editor.
    void setEditor(const AddressEditorState& state) { model.editAddressEditor(state); }

    // Declared before the editor that refers to it, so it is built first and destroyed last.
    EditorModel model;
    AddressEditorWatcher editor {model};
};

// The values differ from the "CC" and the fully selected pipes of a fresh page. The one-digit and
// the empty bytes would also show up a reader or writer that pads or fills them.
AddressEditorState pipesSet()
{
    AddressEditorState state;
    state.sharedBytes = {"12", "34", "56", "78"};
    state.pipeBytes = {"1", "2", "", "A", "FF"};
    state.selectedPipes = {true, true, false, true, false};
    return state;
}

// A configuration the user has worked on: multi-pipe reception with its pipes set, an
// enhance-mode length against the rule's suggestion, a hand-set timeout, an emptied byte.
void editHeavily(Page& page)
{
    page.model.selectRow(2);
    auto& formData = page.model.formData();
    {
        // Groups the five changes up to the closing brace. The two fields after it are set one at
        // a time, when the batch is over.
        ChangeBatch action(formData);
        formData.set(key::enMultiPipe, 1);
        formData.set(key::txAddr0, "E7");
        formData.set(key::rxAddr4, "");
        formData.set(key::channel, 2444);
        formData.set(key::spiClk, 8);
    }
    formData.set(key::enDPL, 0);
    formData.set(key::rxTimeoutUs, 1234);
    page.setEditor(pipesSet());
}

TEST(ConfigFile, EveryPresetAndAnEditedConfigurationComeBackUnchanged)
{
    // One round more than there are presets: with N of them, rounds 0 to N - 1 select a row each
    // and round N takes the edited configuration.
    for (int row = 0; row < static_cast<int>(presetConfigs().size()) + 1; ++row) {
        SCOPED_TRACE(row);
        Page page;
        if (row < static_cast<int>(presetConfigs().size()))
            page.model.selectRow(row);
        else
            editHeavily(page);
        const ConfigDocument written = page.model.document();
        const std::string text = writeConfigFile(written);

        const auto read = readConfigFile(text, "a.zr540");
        // Stops the test here, as the lines below reach into the result, which holds a document
        // only on success.
        ASSERT_TRUE(read) << read.error().text();
        EXPECT_EQ(read->document, written);
        // A warning here would mean that the writer puts out a key its own reader does not know.
        EXPECT_TRUE(read->warnings.empty());
        // Written again, the bytes are the same: saving an unchanged file makes no diff.
        EXPECT_EQ(writeConfigFile(read->document), text);
    }
}

TEST(ConfigFile, IsPrettyPrintedJsonInRecordOrderEndingWithANewline)
{
    Page page;
    const ConfigDocument document = page.model.document();
    const std::string text = writeConfigFile(document);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // Compared as text, because the indentation and the line breaks are gone once the file is
    // parsed.
    EXPECT_TRUE(text.starts_with("{\n  \"format\": \"zr540-config\",\n  \"version\": 1,\n  \"config\": {\n"
                                 "    \"endian\": 1,\n    \"chipMode\": 0,\n"))
        << text.substr(0, 200);

    // ordered_json keeps the keys as they stand in the file. The plain json type sorts them, which
    // would make the comparisons of order below worthless.
    const auto file = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : file.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string> {"format", "version", "config", "addressEditor"}));
    std::vector<std::string> fields;
    for (const auto& [key, value] : file["config"].items())
        fields.push_back(key);
    // The expected order comes from the record itself, so a field added there needs no second list
    // in this test.
    std::vector<std::string> recordOrder;
    for (const auto& [key, value] : document.config.fields())
        recordOrder.push_back(key);
    EXPECT_EQ(fields, recordOrder);
    // dump() without arguments leaves out all spacing, so this compares content and order, not
    // layout. It is the editor's state on a page nobody has touched.
    EXPECT_EQ(file["addressEditor"].dump(),
              R"({"sharedBytes":["CC","CC","CC","CC"],"pipeBytes":["CC","CC","CC","CC","CC"],"selectedPipes":[true,true,true,true,true]})");
}

TEST(ConfigFile, AReopenedFileExportsTheSameRequestBody)
{
    Page before;
    editHeavily(before);
    // Taken before the file is written and opened elsewhere, this body is what both later ways
    // have to reproduce.
    const std::string exported = before.model.buildGenerationRequest();
    const std::string file = writeConfigFile(before.model.document());

    // After a restart: a fresh page on its first row opens the file.
    Page after;
    after.model.selectRow(4); // a clicked row leaves display texts that the file does not hold
    const auto opened = after.model.openFile(file, "edited.zr540");
    ASSERT_TRUE(opened) << opened.error().text();
    EXPECT_EQ(after.model.buildGenerationRequest(), exported);
    // An opened file belongs to no preset row, so the earlier selection of row 4 has to be gone.
    EXPECT_EQ(after.model.selectedRow(), -1);
    // The editor is handed its state exactly once, and the next line checks that it is the state
    // from the file.
    EXPECT_EQ(after.editor.loadedStates, 1);
    EXPECT_EQ(after.editor.editorState, pipesSet());

    // The same body straight from the file, as a tool without a page builds it.
    const auto read = readConfigFile(file, "edited.zr540");
    ASSERT_TRUE(read);
    // No page takes part here: the document alone has to carry all that the request needs.
    EXPECT_EQ(generationRequestOf(read->document), exported);
}

// Row 3 is saved from one page and opened in another that is still in its starting state. The
// second page must end with the same record, and those who observe it must hear of the change as
// one action.
TEST(ConfigFile, AnOpenedFileGoesTheRoadOfAPresetSoTheRulesAndViewsFollow)
{
    Page source;
    source.model.selectRow(3); // enhance receiver
    const std::string file = writeConfigFile(source.model.document());

    Page page;
    std::vector<std::pair<int, int>> framesShown;
    // What the frame diagram is told: the page passes the modes on after each action.
    const Subscription modes = page.model.formData().observe({key::chipMode, key::workMode}, [&](const auto&) {
        framesShown.emplace_back(page.model.record().numberOr(key::chipMode, 0), page.model.record().numberOr(key::workMode, 0));
    });
    ASSERT_TRUE(page.model.openFile(file, "rx.zr540"));
    // A single entry shows that both modes had their new values when the callback ran. A call for
    // each field would have left more pairs in the list.
    EXPECT_EQ(framesShown, (std::vector<std::pair<int, int>> {{0, 1}}));
    // A fixed number is checked besides the comparison with the source, since two records that are
    // wrong in the same way would still be equal.
    EXPECT_EQ(page.model.record().number(key::tRxDelayTimeUs), 281);
    EXPECT_EQ(page.model.record(), source.model.record());
}

// The file of an untouched page. The replacements in the rows below search for its exact text, for
// instance "channel": 2402, so a change of the starting values or of the layout has to be followed
// there.
std::string validFile()
{
    Page page;
    return writeConfigFile(page.model.document());
}

// `text` with `from` replaced by `to` once.
std::string withReplaced(std::string text, const std::string& from, const std::string& to)
{
    // Only the first occurrence counts. If there is none, a failure is recorded and the text comes
    // back unchanged, so a row whose pattern has gone stale is noticed. EXPECT is used because
    // ASSERT cannot stand in a function that returns a value.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// `validFile()` with `from` replaced by `to` once.
std::string withReplaced(const std::string& from, const std::string& to)
{
    // Starts from the valid file; the version with three arguments can be wrapped around it to
    // make a second change.
    return withReplaced(validFile(), from, to);
}

TEST(ConfigFile, BadFilesAreRefusedWithOneErrorAndThePageKeepsItsConfiguration)
{
    struct Row {
        const char* what;
        std::string bytes;
        // The whole error text, compared exactly. Each problem has a line of its own that starts
        // with the file name, so a file with two bad fields gives two lines.
        std::string error;
    };
    // Most rows spoil one spot of a valid file. Taking the first "CC" out of pipeBytes leaves four
    // of the five entries, for example. In "format = zr540" the parser takes the f for the start
    // of false and stops at the o, hence column 2 and 'fo'. The key version stands there three
    // times in the last row and is still reported once.
    const Row rows[] = {
        {"empty", "\n", "bad.zr540: not a configuration file: the file is empty"},
        {"not JSON", "format = zr540", "bad.zr540: not a configuration file: not JSON: parse error at line 1, column 2: "
                                       "syntax error while parsing value - invalid literal; last read: 'fo'"},
        {"not UTF-8", withReplaced("\"endian\"", "\"end\xFF\xFEian\""),
         "bad.zr540: not a configuration file: the text is not UTF-8"},
        {"a list at the top", "[1, 2]", "bad.zr540: not a configuration file: expected a JSON object at the top"},
        {"another format", withReplaced("\"zr540-config\"", "\"zr540-project\""),
         "bad.zr540: format: \"zr540-project\" is not a ZR540 configuration, expected \"zr540-config\""},
        {"no format", withReplaced("\"format\": \"zr540-config\",", ""),
         "bad.zr540: format: missing, expected \"zr540-config\""},
        {"no version", withReplaced("\"version\": 1,", ""), "bad.zr540: version: missing"},
        {"a newer version", withReplaced("\"version\": 1", "\"version\": 2"),
         "bad.zr540: version: 2: made by a newer version of the tool, which writes version 1"},
        {"no configuration", withReplaced("\"config\"", "\"settings\""),
         "bad.zr540: config: expected an object holding the configuration's fields"},
        {"four pipe bytes", withReplaced("\"pipeBytes\": [\n      \"CC\",", "\"pipeBytes\": ["),
         "bad.zr540: addressEditor.pipeBytes: expected a list of 5 hex byte texts"},
        {"a pipe byte that is no byte", withReplaced("\"sharedBytes\": [\n      \"CC\"", "\"sharedBytes\": [\n      \"XY\""),
         "bad.zr540: addressEditor.sharedBytes: \"XY\" is not a byte, expected one or two hex digits or \"\""},
        {"a text where a number belongs", withReplaced("\"channel\": 2402", "\"channel\": \"2402\""),
         "bad.zr540: channel (Channel): expected a number, got a text (\"2402\")"},
        {"out of range, and an option the select lacks, both listed",
         withReplaced("\"txPower\": 3,\n    \"crc\": 2", "\"txPower\": 12,\n    \"crc\": 7"),
         "bad.zr540: txPower (TxPower): 12 is out of range, expected 0 to 9\n"
         "bad.zr540: crc (Crc): 7 is not a valid choice, expected one of 0 (disable), 1 (1bytes), 2 (2bytes), 3 (3bytes)"},
        {"a hex text that is no byte", withReplaced("\"txAddr0\": \"CC\"", "\"txAddr0\": \"CCC\""),
         "bad.zr540: txAddr0 (Addr[39:32]): \"CCC\" is not a byte, expected one or two hex digits"},
        {"a pipe entry of the wrong shape", withReplaced("\"rxAddr\": [\n      [\n        true,", "\"rxAddr\": [\n      [\n        1,"),
         "bad.zr540: rxAddr: pipe 0: expected [true or false, [5 bytes]], got [1,[204,204,204,204,204]]"},
        {"a field left out", withReplaced("\"spiClk\": 1,", ""), "bad.zr540: spiClk (SPI CLK): missing"},
        // A reader would take the last value without a word.
        {"a field given twice", withReplaced("\"channel\": 2402,", "\"channel\": 2402,\n    \"channel\": 2480,"),
         "bad.zr540: channel (Channel): given twice"},
        {"keys given twice at the top and in the address editor, each named once",
         withReplaced(withReplaced("\"version\": 1,", "\"version\": 1,\n  \"version\": 1,\n  \"version\": 1,"),
                      "\"sharedBytes\": [", "\"pipeBytes\": [],\n    \"sharedBytes\": ["),
         "bad.zr540: version: given twice\nbad.zr540: addressEditor.pipeBytes: given twice"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Page page;
        // Row 4 differs from the starting state and from the -1 that a successful open leaves
        // behind, so any trace of the refused file would show.
        page.model.selectRow(4);
        // A copy and not a reference, so it keeps the state from before the attempt.
        const ChipConfig before = page.model.record();
        const auto opened = page.model.openFile(row.bytes, "bad.zr540");
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error().text(), row.error);
        EXPECT_EQ(page.model.record(), before);
        EXPECT_EQ(page.model.selectedRow(), 4);
        // The editor must not have been given anything, not even the parts of the file that were
        // valid.
        EXPECT_EQ(page.editor.loadedStates, 0);
    }
}

// Files made to crash or stall the reader are refused while they are parsed, before a
// document is built: depth (each level is walked and copied recursively), width (an object
// finds each key among those before it) and size. At the limits a file still opens.
TEST(ConfigFile, HostileFilesAreRefusedBeforeTheyAreBuilt)
{
    // Leaves the outer object open: each row that uses it adds a value for config and the closing
    // brace.
    const std::string head = R"({"format": "zr540-config", "version": 1, "config": )";
    // Two levels of "[" and "]" give "[[0]]".
    const auto nested = [](std::size_t levels, const std::string& open, const std::string& close) {
        std::string text;
        for (std::size_t i = 0; i < levels; ++i)
            text += open;
        text += "0";
        for (std::size_t i = 0; i < levels; ++i)
            text += close;
        return text;
    };
    // A count of 2 gives {"k0": 0, "k1": 0}. The keys all differ, so the rule against keys given
    // twice plays no part.
    const auto keys = [](std::size_t count) {
        std::string text = "{";
        for (std::size_t i = 0; i < count; ++i)
            text += (i == 0 ? "\"k" : ", \"k") + std::to_string(i) + "\": 0";
        return text + "}";
    };
    // A valid file with `extra` as the value of an unknown top-level key.
    const auto withExtra = [](const std::string& extra) {
        // The extra value sits inside the top-level object, which is itself one level: 15 nested
        // lists make 16 levels in all.
        return withReplaced("\"format\"", "\"extra\": " + extra + ",\n  \"format\"");
    };
    struct Row {
        const char* what;
        std::string bytes;
        std::string error; // empty: the file opens
    };
    // The sizes are chosen so that one limit answers at a time. 50,000 keys of at most 13 bytes
    // come to about 640 KB, under the 1024 KiB allowed, so the number of keys is reported; a
    // million keys are past the size limit, and that is reported instead. The later rows come in
    // pairs around a limit: 16 and 17 levels, 1000 and 1001 keys. The last file is filled with
    // spaces to exactly kMaxConfigFileBytes and still opens.
    const Row rows[] = {
        {"100,000 nested lists where a field belongs", head + nested(100'000, "[", "]") + "}",
         "deep.zr540: not a configuration file: nested deeper than 16 levels"},
        {"100,000 nested objects", head + nested(100'000, "{\"a\": ", "}") + "}",
         "deep.zr540: not a configuration file: nested deeper than 16 levels"},
        {"an object of 50,000 keys", head + keys(50'000) + "}",
         "deep.zr540: not a configuration file: an object holds more than 1000 keys"},
        {"a million keys", head + keys(1'000'000) + "}", "deep.zr540: not a configuration file: larger than 1024 KiB"},
        {"a valid file padded past 1 MiB", validFile() + std::string(kMaxConfigFileBytes, ' '),
         "deep.zr540: not a configuration file: larger than 1024 KiB"},
        {"16 levels in all", withExtra(nested(15, "[", "]")), ""},
        {"17 levels in all", withExtra(nested(16, "[", "]")),
         "deep.zr540: not a configuration file: nested deeper than 16 levels"},
        {"1000 keys in one object", withExtra(keys(1000)), ""},
        {"1001 keys in one object", withExtra(keys(1001)),
         "deep.zr540: not a configuration file: an object holds more than 1000 keys"},
        {"a valid file padded to 1 MiB", validFile() + std::string(kMaxConfigFileBytes - validFile().size(), ' '), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto read = readConfigFile(row.bytes, "deep.zr540");
        // The files at a limit carry at most an unknown key or trailing spaces, neither of which
        // keeps a file from opening.
        if (row.error.empty()) {
            EXPECT_TRUE(read) << read.error().text();
        } else {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().text(), row.error);
        }
    }
}

TEST(ConfigFile, UnknownKeysAreReportedButTheFileOpens)
{
    std::string text = withReplaced("\"endian\": 1,", "\"endian\": 1,\n    \"colour\": \"red\",");
    // Replacing zero characters inserts the text in front of "format", so the unknown key becomes
    // the first one in the file.
    text = text.replace(text.find("\"format\""), 0, "\"comment\": \"bench unit 3\",\n  ");
    const auto read = readConfigFile(text, "extra.zr540");
    ASSERT_TRUE(read) << read.error().text();
    // The unknown key inside config is listed before the one at the top level, although comment
    // stands earlier in the file.
    EXPECT_EQ(problemLines("extra.zr540", read->warnings),
              "extra.zr540: colour: unknown key, ignored\nextra.zr540: comment: unknown key, ignored");
    // Ignored means dropped: the key does not get into the record, so it would not be written
    // again from there.
    EXPECT_FALSE(read->document.config.hasNamed("colour"));
}

} // namespace
