// The Registers tab against the reference generation service: for every preset and for
// random valid configurations, the values the tab shows are the ZR540_VAL_* values of the
// header the service returns for the same configuration.
#include "config/fieldtable.h"
#include "config/hexbyte.h"
#include "ui/page/homepage.h"
#include "ui/registers/registermodel.h"
#include "ui/registers/registerstab.h"
#include "generator/requestparser.h"
#include "tests/flows/support/testhost.h"
#include "tests/ui/support/testpage.h"
#include "tests/genservice/support/testserver.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <regex>

namespace zr::ui {
namespace {

namespace key = config::key;

std::map<std::string, int> headerValues(const std::string& header)
{
    std::map<std::string, int> values;
    const std::regex define(R"(#define ZR540_VAL_([A-Z0-9_]+)\s+0x([0-9A-F]{2})u)");
    for (auto it = std::sregex_iterator(header.begin(), header.end(), define); it != std::sregex_iterator(); ++it)
        values[(*it)[1]] = std::stoi((*it)[2], nullptr, 16);
    return values;
}

// A random value inside each number, flag and hex field's bounds or options, work mode first
// so that its bounds apply; the rules then run as after an edit in the form.
void randomEdit(config::ObservedConfig& formData, std::mt19937& random)
{
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    config::ChangeBatch action(formData);
    const int workMode = pick(0, 1);
    formData.set(key::workMode, workMode);
    for (const config::FieldDescriptor& field : config::fieldTable()) {
        if (field.key == key::workMode || !field.defaultValue || pick(0, 2) == 0)
            continue;
        if (!field.options.empty()) {
            formData.set(field.key, field.options[std::size_t(pick(0, int(field.options.size()) - 1))].value);
        } else if (field.kind == config::FieldKind::HexText) {
            formData.set(field.key, config::formatHexByte(pick(0, 255)));
        } else if (field.kind == config::FieldKind::Number) {
            const config::NumberBounds bounds = config::boundsIn(field, workMode);
            if (!bounds.min || !bounds.max)
                continue;
            const int steps = (*bounds.max - *bounds.min) / field.multipleOf;
            formData.set(field.key, *bounds.min + pick(0, steps) * field.multipleOf);
        }
    }
}

class RegistersAgainstServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tool.showAndStart());
        page.tabs()->setCurrentIndex(HomePage::kRegistersTabIndex);
        ASSERT_TRUE(test::waitForAddressEditor(page));
    }

    // The tab's values against the service's header for the configuration the page holds.
    void expectTheTabShowsTheServicesValues(const std::string& what)
    {
        SCOPED_TRACE(what);
        QApplication::processEvents();
        const auto answer = service.post("queryHeaderFile", page.model().buildGenerationRequest());
        ASSERT_EQ(answer.status, 200) << answer.body;
        QApplication::processEvents();
        const auto expected = headerValues(answer.body);
        ASSERT_EQ(expected.size(), 23u);
        std::size_t compared = 0;
        for (const generator::DecodedRegister& reg : page.registersTab()->registers()->registers()) {
            const auto it = expected.find(std::string(reg.name));
            if (it == expected.end())
                continue;
            EXPECT_EQ(reg.value, std::uint64_t(it->second)) << reg.name;
            ++compared;
        }
        EXPECT_EQ(compared, expected.size());
    }

    genservice::test::TestServer service;
    test::TestHost host;
    test::TestPage tool {host.channel()};
    HomePage& page = tool.page;
};

TEST_F(RegistersAgainstServiceTest, EveryPresetShowsTheServicesRegisterValues)
{
    for (int row = 0; row < 6; ++row) {
        page.model().selectRow(row);
        ASSERT_TRUE(test::waitForAddressEditor(page)); // the address editor loads the row 200 ms later
        expectTheTabShowsTheServicesValues("preset " + std::to_string(row + 1));
    }
}

TEST_F(RegistersAgainstServiceTest, FiftyRandomValidConfigurationsShowTheServicesRegisterValues)
{
    std::mt19937 random(540);
    int valid = 0;
    for (int attempt = 0; valid < 50 && attempt < 500; ++attempt) {
        page.model().selectRow(attempt % 6);
        randomEdit(page.model().formData(), random);
        QApplication::processEvents();
        // Only configurations the service takes count; a random mixture may break a rule
        // between fields.
        if (!generator::parseGenerationRequest(page.model().buildGenerationRequest()))
            continue;
        expectTheTabShowsTheServicesValues("random configuration " + std::to_string(valid));
        ++valid;
    }
    EXPECT_EQ(valid, 50);
}

} // namespace
} // namespace zr::ui
