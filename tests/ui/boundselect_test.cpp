// The select of the form: the shown entry, the order of write and reaction, the enable rules.
#include "boundselect.h"
#include "observedconfig.h"
#include "optiontables.h"

#include <QTest>
#include <gtest/gtest.h>

namespace zr::ui {
namespace {

using config::ChipConfig;
using config::ObservedConfig;

QStringList entriesOf(const QComboBox& box)
{
    QStringList labels;
    for (int i = 0; i < box.count(); ++i)
        labels << box.itemText(i);
    return labels;
}

TEST(BoundSelect, OffersTheTableInOrderAndShowsTheLabelOfTheValue)
{
    ObservedConfig formData {ChipConfig::withDefaults()};
    BoundSelect select(formData, "spiClk", config::spiClkOptions);
    EXPECT_EQ(entriesOf(select), (QStringList {"1MHz", "2MHz", "4MHz", "8MHz"}));
    EXPECT_EQ(select.currentText(), QStringLiteral("1MHz"));

    formData.set("spiClk", 8); // values map to labels, not to positions
    EXPECT_EQ(select.currentText(), QStringLiteral("8MHz"));
    formData.set("spiClk", 3); // a value the table lacks shows nothing
    EXPECT_EQ(select.currentIndex(), -1);
}

TEST(BoundSelect, FieldNotYetHeldShowsNoEntryUntilWritten)
{
    ObservedConfig formData {ChipConfig::withDefaults()};
    BoundSelect select(formData, "trxMode", config::trxModeOptions);
    EXPECT_EQ(select.currentIndex(), -1);
    formData.set("trxMode", 1);
    EXPECT_EQ(select.currentText(), QStringLiteral("TX"));
}

TEST(BoundSelect, UserChoiceIsWrittenBeforeTheReactionRuns)
{
    ObservedConfig formData {ChipConfig::withDefaults()};
    BoundSelect select(formData, "crc", config::crcOptions);
    std::vector<config::FieldValue> heldAtReaction;
    QObject::connect(&select, &BoundSelect::chosen, [&](int) { heldAtReaction.push_back(formData.record().value("crc")); });
    QTest::keyClick(&select, Qt::Key_Down);
    EXPECT_EQ(formData.record().value("crc"), 1);
    ASSERT_EQ(heldAtReaction.size(), 1u);
    EXPECT_EQ(heldAtReaction.front(), 1);
}

TEST(BoundSelect, ProgramWritesAreShownWithoutCountingAsAChoice)
{
    ObservedConfig formData {ChipConfig::withDefaults()};
    BoundSelect select(formData, "crc", config::crcOptions);
    int reactions = 0;
    QObject::connect(&select, &BoundSelect::chosen, [&](int) { ++reactions; });
    formData.set("crc", 3);
    EXPECT_EQ(select.currentText(), QStringLiteral("3bytes"));
    EXPECT_EQ(reactions, 0);
}

TEST(BoundSelect, ChoiceHandlerReplacesThePlainWrite)
{
    ObservedConfig formData {ChipConfig::withDefaults()};
    BoundSelect select(formData, "workMode", config::workModeOptions);
    std::vector<int> handled;
    // A handler that writes the value and then a field of its own rule, as the model's choices do.
    select.setChoiceHandler([&](int value) {
        handled.push_back(value);
        formData.set("workMode", value);
        formData.set("scrSkipAddr", 0);
    });
    QTest::keyClick(&select, Qt::Key_Down);
    EXPECT_EQ(handled, std::vector<int> {1});
    EXPECT_EQ(select.currentText(), QStringLiteral("enhance"));
}

TEST(BoundSelect, RefusedChoiceSnapsBackToTheHeldValue)
{
    ObservedConfig formData {ChipConfig::withDefaults()};
    BoundSelect select(formData, "chipMode", config::chipModeOptions);
    select.setChoiceHandler([](int) {}); // writes nothing
    QTest::keyClick(&select, Qt::Key_Down);
    EXPECT_EQ(select.currentText(), QStringLiteral("K3M"));
}

TEST(BoundSelect, EnableRulesFollowTheModes)
{
    ObservedConfig formData {ChipConfig::withDefaults()};
    BoundSelect endian(formData, "endian", config::endianOptions);
    BoundSelect crcSkip(formData, "crcSkipAddr", config::enableOptions);
    BoundSelect dpl(formData, "enDPL", config::enableOptions);
    struct Row {
        int chipMode, workMode;
        bool endian, crcSkip, dpl;
    };
    const Row rows[] = {
        {0, 0, false, false, false},
        {1, 0, false, true, false},
        {2, 1, true, true, true},
        {0, 1, false, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "chip " << r.chipMode << " work " << r.workMode);
        formData.set("chipMode", r.chipMode);
        formData.set("workMode", r.workMode);
        EXPECT_EQ(endian.isEnabled(), r.endian);
        EXPECT_EQ(crcSkip.isEnabled(), r.crcSkip);
        EXPECT_EQ(dpl.isEnabled(), r.dpl);
    }
    // A disabled select still shows its value.
    formData.set("chipMode", 2);
    formData.set("endian", 0);
    formData.set("chipMode", 1);
    EXPECT_FALSE(endian.isEnabled());
    EXPECT_EQ(endian.currentText(), QStringLiteral("little"));
}

} // namespace
} // namespace zr::ui
