// The select of the form: the shown entry, the order of write and reaction, the enable rules.
#include "ui/formcontrols/boundselect.h"
#include "config/observedconfig.h"
#include "config/optiontables.h"
#include "ui/formcontrols/selectarrow.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QImage>

#include <QTest>
#include <gtest/gtest.h>

namespace zr::ui {
namespace {

using config::ChipConfig;
using config::ObservedConfig;
namespace key = zr::config::key;

// Collects the labels in display order, so a comparison covers their number and sequence too.
QStringList entriesOf(const QComboBox& box)
{
    QStringList labels;
    for (int i = 0; i < box.count(); ++i)
        labels << box.itemText(i);
    return labels;
}

// Value and position differ in this table: the default 1 shows "1MHz", the entry at index 0, and 8
// sits at index 3. A select that took the value for an index would show "2MHz" at first.
TEST(BoundSelect, OffersTheTableInOrderAndShowsTheLabelOfTheValue)
{
    ObservedConfig formData {ChipConfig::withDefaults()};
    BoundSelect select(formData, key::spiClk, config::spiClkOptions);
    EXPECT_EQ(entriesOf(select), (QStringList {"1MHz", "2MHz", "4MHz", "8MHz"}));
    EXPECT_EQ(select.currentText(), QStringLiteral("1MHz"));

    formData.set(key::spiClk, 8); // values map to labels, not to positions
    EXPECT_EQ(select.currentText(), QStringLiteral("8MHz"));
    // 3 lies between the entries 2 and 4, and neither is picked as the nearest.
    formData.set(key::spiClk, 3); // a value the table lacks shows nothing
    EXPECT_EQ(select.currentIndex(), -1);
}

// The default record has no value for trxMode. Index -1 keeps that visible, where a preselected
// first entry would look like a choice.
TEST(BoundSelect, FieldNotYetHeldShowsNoEntryUntilWritten)
{
    ObservedConfig formData {ChipConfig::withDefaults()};
    BoundSelect select(formData, key::trxMode, config::trxModeOptions);
    EXPECT_EQ(select.currentIndex(), -1);
    formData.set(key::trxMode, 1);
    EXPECT_EQ(select.currentText(), QStringLiteral("TX"));
}

// Code reacting to a choice reads the record, so the new value has to be there before the signal
// goes out. The handler therefore samples the record itself and ignores the argument.
TEST(BoundSelect, UserChoiceIsWrittenBeforeTheReactionRuns)
{
    ObservedConfig formData {ChipConfig::withDefaults()};
    BoundSelect select(formData, key::crc, config::crcOptions);
    std::vector<config::FieldValue> heldAtReaction;
    QObject::connect(&select, &BoundSelect::chosen, [&](int) { heldAtReaction.push_back(formData.record().value(key::crc)); });
    QTest::keyClick(&select, Qt::Key_Down);
    EXPECT_EQ(formData.record().value(key::crc), 1);
    // The size is asserted before front() is called, which is undefined on an empty vector.
    ASSERT_EQ(heldAtReaction.size(), 1u);
    EXPECT_EQ(heldAtReaction.front(), 1);
}

// If a write by the program also raised the signal, reactions meant for the user's choice would
// run on each load or reset of the record.
TEST(BoundSelect, ProgramWritesAreShownWithoutCountingAsAChoice)
{
    ObservedConfig formData {ChipConfig::withDefaults()};
    BoundSelect select(formData, key::crc, config::crcOptions);
    int reactions = 0;
    QObject::connect(&select, &BoundSelect::chosen, [&](int) { ++reactions; });
    formData.set(key::crc, 3);
    EXPECT_EQ(select.currentText(), QStringLiteral("3bytes"));
    EXPECT_EQ(reactions, 0);
}

// With a handler set, the select leaves the write to it and takes its label from what the record
// then holds. The handler's own writes come back to the select as changes and must not count as
// further choices, so exactly one call is expected.
TEST(BoundSelect, ChoiceHandlerReplacesThePlainWrite)
{
    ObservedConfig formData {ChipConfig::withDefaults()};
    BoundSelect select(formData, key::workMode, config::workModeOptions);
    std::vector<int> handled;
    // A handler that writes the value and then a field of its own rule, as the model's choices do.
    select.setChoiceHandler([&](int value) {
        handled.push_back(value);
        formData.set(key::workMode, value);
        formData.set(key::scrSkipAddr, 0);
    });
    QTest::keyClick(&select, Qt::Key_Down);
    EXPECT_EQ(handled, std::vector<int> {1});
    EXPECT_EQ(select.currentText(), QStringLiteral("enhance"));
}

TEST(BoundSelect, RefusedChoiceSnapsBackToTheHeldValue)
{
    ObservedConfig formData {ChipConfig::withDefaults()};
    BoundSelect select(formData, key::chipMode, config::chipModeOptions);
    // The key has moved the box to another entry, but the field keeps its value, so no change of
    // the record brings the label back. The select has to compare with the record again after the
    // handler returns.
    select.setChoiceHandler([](int) {}); // writes nothing
    QTest::keyClick(&select, Qt::Key_Down);
    EXPECT_EQ(select.currentText(), QStringLiteral("K3M"));
}

// In these rows endian is enabled with chip mode 2, crcSkip with chip modes 1 and 2, and dpl with
// work mode 1. The selects share one record, so a single write to a mode has to reach each of
// them.
TEST(BoundSelect, EnableRulesFollowTheModes)
{
    ObservedConfig formData {ChipConfig::withDefaults()};
    BoundSelect endian(formData, key::endian, config::endianOptions);
    BoundSelect crcSkip(formData, key::crcSkipAddr, config::enableOptions);
    BoundSelect dpl(formData, key::enDPL, config::enableOptions);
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
        // The rows build on each other without a reset, which tests switching off as well as on:
        // endian goes false, false, true, false.
        formData.set(key::chipMode, r.chipMode);
        formData.set(key::workMode, r.workMode);
        EXPECT_EQ(endian.isEnabled(), r.endian);
        EXPECT_EQ(crcSkip.isEnabled(), r.crcSkip);
        EXPECT_EQ(dpl.isEnabled(), r.dpl);
    }
    // A disabled select still shows its value.
    formData.set(key::chipMode, 2);
    formData.set(key::endian, 0);
    formData.set(key::chipMode, 1);
    // The value was written while chip mode 2 had the select enabled; the change to mode 1 must
    // keep it.
    EXPECT_FALSE(endian.isEnabled());
    EXPECT_EQ(endian.currentText(), QStringLiteral("little"));
}

// The chevron is drawn by the select itself, in the border colour, centred in the 22 px
// drop-down area at the right, and the same on a select that cannot be changed.
TEST(BoundSelect, DrawsItsChevronInTheDropDownAreaEnabledOrNot)
{
    // The chevron's colour and the drop-down measures are checked against the theme, so it is
    // applied before the select is built.
    applyTheme(*qApp);
    ObservedConfig formData {ChipConfig::withDefaults()};
    BoundSelect select(formData, key::crc, config::crcOptions);
    select.resize(200, 30);
    const QRect arrow = selectArrowRect(select);
    // From the width of 200, the border of 1 and the area of 22 leave x = 177; centring 12 px in
    // 22 adds 5, giving 182. Vertically, (30 - 12) / 2 = 9.
    EXPECT_EQ(arrow, QRect(200 - 1 - 22 + 5, 9, 12, 12)); // inside the 1 px border

    for (const bool enabled : {true, false}) {
        select.setEnabled(enabled);
        const QImage shot = select.grab().toImage();
        // A point in the drop-down area but two pixels left of the arrow's rectangle. It is
        // sampled anew in each pass, as a disabled select may have another background.
        const QColor background = shot.pixelColor(arrow.left() - 2, arrow.top());
        QRect drawn;
        int darkest = 255;
        // The drop-down area, clear of the border and its rounded corners.
        for (int y = 3; y < shot.height() - 3; ++y) {
            for (int x = 200 - 1 - 22; x < shot.width() - 3; ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                if (pixel == background)
                    continue;
                // Grows the bounding box of the pixels that differ from the background; uniting
                // with the initial null rectangle gives just the first pixel.
                drawn |= QRect(x, y, 1, 1);
                darkest = std::min(darkest, pixel.red());
            }
        }
        EXPECT_TRUE(arrow.contains(drawn)) << enabled;
        // Also catches a chevron that is not drawn at all, as the width is then 0.
        EXPECT_GE(drawn.width(), 8) << enabled;
        // Smoothed edge pixels are lighter mixtures with the background, so the darkest one is
        // taken as the pen's own colour.
        EXPECT_EQ(darkest, QColor(QLatin1String(kBorderColour)).red()) << enabled;
    }
}

} // namespace
} // namespace zr::ui
