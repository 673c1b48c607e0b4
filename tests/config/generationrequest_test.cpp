/*
 * Edits a started editor model through its form data and address editor, exports the generation
 * request and compares it with expected JSON. An export is more than a read: it rebuilds the
 * address lists and writes them into the live record, so several tests check both the returned
 * text and the record afterwards. Edits have to come before the export that should carry them. The
 * last test leaves the model out and calls the request builder on a bare configuration.
 */
#include "config/editormodel.h"
#include "config/generationrequest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using namespace zr::config;

namespace {

// A file that can't be opened gives an empty string, not an error, so the caller has to check for
// that. Without ZR_TEST_DATA the path depends on the working directory.
std::string readTestData(const std::string& name)
{
    const char* dir = std::getenv("ZR_TEST_DATA");
    std::ifstream in(std::string(dir ? dir : "tests/data") + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    if (!content.empty() && content.back() == '\n') // the file's own line end is not part of the document
        content.pop_back();
    return content;
}

class GenerationRequestTest : public ::testing::Test {
protected:
    GenerationRequestTest() { model.start(); }

    // ordered_json keeps the keys in the order they were sent; plain json would sort them by name
    // and hide the order checked further down.
    nlohmann::ordered_json exportJson() { return nlohmann::ordered_json::parse(model.buildGenerationRequest()); }

    EditorModel model;
};

} // namespace

TEST_F(GenerationRequestTest, FirstExportAfterStartMatchesTheFixtureByteForByte)
{
    const std::string expected = readTestData("first-export.json");
    ASSERT_FALSE(expected.empty()) << "fixture missing";
    const std::string first = model.buildGenerationRequest();
    EXPECT_EQ(first, expected);
    EXPECT_EQ(model.buildGenerationRequest(), first) << "two exports without an edit differ";

    // The export writes the rebuilt lists into the live record; whiteInit stays a hex text there.
    EXPECT_EQ(model.record().value(key::txAddr), FieldValue::array({204, 204, 204, 204, 204}));
    EXPECT_EQ(model.record().value(key::whiteInit), "7F");
}

TEST_F(GenerationRequestTest, AddressTextsBecomeBytes)
{
    // Texts are read as hex and an empty one as 0xCC: "a" and "0A" both give 10, "1f" gives 31,
    // and the emptied bytes give 204 like the untouched ones.
    model.formData().set(key::txAddr0, "");
    model.formData().set(key::txAddr1, "a");
    model.formData().set(key::txAddr4, "0A");
    model.formData().set(key::rxAddr2, "A");
    model.formData().set(key::rxAddr3, "");
    model.formData().set(key::rxAddr4, "1f");
    const auto request = exportJson();
    EXPECT_EQ(request["txAddr"], nlohmann::ordered_json::array({204, 10, 204, 204, 10}));
    EXPECT_EQ(request["rxAddr"][0], nlohmann::ordered_json::parse("[true,[204,204,10,204,31]]"));
    EXPECT_EQ(request["txAddr0"], "") << "the key carries the text as typed";
    EXPECT_EQ(request["rxAddr4"], "1f");
}

TEST_F(GenerationRequestTest, PipeFlagsFollowTheMultiPipeSwitchAndBytesTheEditor)
{
    AddressEditorState editor;
    editor.sharedBytes = {"12", "34", "56", "78"};
    for (std::size_t i = 0; i < 5; ++i) {
        // Indexes 0, 2 and 4 are selected, which are pipes 1, 3 and 5 in the exported list, since
        // its entry 0 is the main address. The four shared bytes lead each of these pipes (hex 12
        // 34 56 78 is 18, 52, 86, 120) and pipeBytes adds the last one. With the switch at 0 the
        // flags go out false, but the bytes are still sent.
        editor.selectedPipes[i] = i % 2 == 0;
        editor.pipeBytes[i] = std::to_string(i + 1);
    }
    model.editAddressEditor(editor);
    struct Case {
        int enMultiPipe;
        std::string rxAddr;
    };
    const std::vector<Case> cases = {
        {0, "[[true,[204,204,204,204,204]],[false,[18,52,86,120,1]],[false,[18,52,86,120,2]],"
            "[false,[18,52,86,120,3]],[false,[18,52,86,120,4]],[false,[18,52,86,120,5]]]"},
        {1, "[[true,[204,204,204,204,204]],[true,[18,52,86,120,1]],[false,[18,52,86,120,2]],"
            "[true,[18,52,86,120,3]],[false,[18,52,86,120,4]],[true,[18,52,86,120,5]]]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enMultiPipe);
        model.formData().set(key::enMultiPipe, c.enMultiPipe);
        EXPECT_EQ(exportJson()["rxAddr"].dump(), c.rxAddr);
        EXPECT_EQ(model.record().value(key::rxAddr).dump(), c.rxAddr) << "written back into the live record";
    }
}

TEST_F(GenerationRequestTest, WhiteInitGoesOutAsANumberAndChipModeZeroForcesTheSeed)
{
    struct Case {
        int chipMode;
        std::string whiteInit;
        int sent;
    };
    // In chip mode 0 the text is ignored, so even "01" sends the seed. In the other modes it is
    // read as hex: "A" sends 10 and an empty text 0xCC.
    const std::vector<Case> cases = {
        {0, "01", kWhiteningSeed}, {0, "", kWhiteningSeed}, {1, "01", 1}, {2, "7F", kWhiteningSeed},
        {2, "A", 10}, {1, "", 0xCC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.chipMode) + " " + c.whiteInit);
        model.formData().set(key::chipMode, c.chipMode);
        model.formData().set(key::whiteInit, c.whiteInit);
        EXPECT_EQ(exportJson()["whiteInit"], c.sent);
        EXPECT_EQ(model.record().text(key::whiteInit), c.whiteInit);
    }
}

TEST_F(GenerationRequestTest, EmptiedNumbersGoOutAsNullAndWholeNumbersWithoutFraction)
{
    model.formData().set(key::txPower, nullptr);
    model.formData().set(key::channel, 2450.0);
    const std::string request = model.buildGenerationRequest();
    EXPECT_NE(request.find("\"txPower\":null"), std::string::npos) << request;
    // The raw text is searched because parsed JSON treats 2450 and 2450.0 as equal; the comma in
    // the pattern rules out a trailing ".0".
    EXPECT_NE(request.find("\"channel\":2450,"), std::string::npos) << request;
}

TEST_F(GenerationRequestTest, DisplayTextsOfTheClickedRowTravelUnchangedBeforeTxAddr)
{
    model.selectRow(0);
    model.formData().set(key::channel, 2450);
    const auto request = exportJson();
    EXPECT_EQ(request["channel"], 2450);
    // The name still comes from the clicked row, although the channel itself was edited to 2450.
    EXPECT_EQ(request["channel_name"], "2402MHz");
    std::vector<std::string> tail;
    for (auto it = request.items().begin(); it != request.items().end(); ++it)
        tail.push_back(it.key());
    // Only the last eleven keys are kept, so the comparison pins their order at the end of the
    // request.
    tail.erase(tail.begin(), tail.end() - 11);
    EXPECT_EQ(tail, (std::vector<std::string> {"trxMode", "is_def", "channel_name", "chipMode_name", "workMode_name",
                                               "dataRate_name", "crc_name", "enDPL_name", "enWhite_name", "txAddr",
                                               "isTest"}));
}

TEST(GenerationRequest, UnicodeTextsGoOutAsUtf8)
{
    ObservedConfig config;
    config.set(key::channelName, "不过滤");
    const std::string request = buildGenerationRequest(config, PipeEntries {});
    EXPECT_NE(request.find("\"channel_name\":\"不过滤\""), std::string::npos) << request;
}
