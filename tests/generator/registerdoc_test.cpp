// docs/register-map.md says what the register table says: its two tables are the ones
// zr540-register-doc writes from it.
#include "generator/registerdoc.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zr::generator::test {
namespace {

// Finds the document from the test data folder, two levels below the project's root, and returns
// its whole text. Problems are recorded without stopping, because a function that returns a string
// cannot use the fatal checks.
std::string registerMapDocument()
{
    const char* data = std::getenv("ZR_TEST_DATA");
    EXPECT_NE(data, nullptr);
    // The fallback path keeps a null pointer out of std::string when the variable is not set.
    // Binary mode leaves the line ends as stored, since the text is compared byte for byte.
    std::ifstream in(std::string(data ? data : "tests/data") + "/../../docs/register-map.md", std::ios::binary);
    EXPECT_TRUE(in) << "docs/register-map.md not found";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RegisterDocTest, TheDocumentsTablesAreTheRegisterTables)
{
    const std::string document = registerMapDocument();
    // Writing the tables into the document again must change nothing; a difference means that the
    // register table has moved on without it.
    const auto written = withRegisterTables(document);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(*written, document) << "run: zr540-register-doc docs/register-map.md";
}

TEST(RegisterDocTest, OnlyTheTextBetweenTheMarkersIsRewritten)
{
    // The first pair of markers holds old rows and the second pair nothing, so both replacing and
    // filling are covered.
    const std::string document = fmt::format("intro\n{}\nold rows\n{}\nmiddle\n{}\n{}\nend\n", kRegisterListBegin,
                                             kRegisterListEnd, kBitFieldsBegin, kBitFieldsEnd);
    const auto written = withRegisterTables(document);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(*written, fmt::format("intro\n{}\n{}{}\nmiddle\n{}\n{}{}\nend\n", kRegisterListBegin,
                                    registerListMarkdown(), kRegisterListEnd, kBitFieldsBegin, bitFieldsMarkdown(),
                                    kBitFieldsEnd));
    // The comparison above uses the same table functions on both sides and would miss a wrong row,
    // so one row is spelled out here.
    EXPECT_NE(written->find("| WL_CTRL | 7:4 | LEN | `whilteListLen` | 0 to 15 |\n"), std::string::npos);
    EXPECT_EQ(written->find("reserved"), std::string::npos) << "reserved bits are not listed";
}

TEST(RegisterDocTest, AMissingMarkerIsNamed)
{
    const auto noEnd = withRegisterTables(fmt::format("{}\nrows\n", kRegisterListBegin));
    ASSERT_FALSE(noEnd);
    EXPECT_EQ(noEnd.error(), fmt::format("the marker \"{}\" is missing after \"{}\"", kRegisterListEnd,
                                         kRegisterListBegin));
    // The first pair is complete now, so the search gets as far as the second pair and names its
    // opening marker.
    const auto noBitFields = withRegisterTables(fmt::format("{}\n{}\n", kRegisterListBegin, kRegisterListEnd));
    ASSERT_FALSE(noBitFields);
    EXPECT_EQ(noBitFields.error(), fmt::format("the marker \"{}\" is missing", kBitFieldsBegin));
}

} // namespace
} // namespace zr::generator::test
