// The number input of the form: what reaches the field while typing, on focus loss and on Enter.
#include "ui/formcontrols/boundnumberinput.h"
#include "config/observedconfig.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace zr::ui {
namespace {

using config::ChipConfig;
using config::ObservedConfig;
namespace key = zr::config::key;

// A window with the input under test and a second field to move the focus to.
class NumberInputTest : public ::testing::Test {
protected:
    // Tests call this first, since input and elsewhere are null until then. It has to wait for the
    // window to become active: the cases depend on real focus changes, and Qt gives keyboard focus
    // only within an active window. The ASSERT inside also requires the function to return void.
    void make(config::FieldKey key)
    {
        // The window is the parent and so deletes both fields; the raw pointers here own nothing.
        input = new BoundNumberInput(formData, key, &window);
        elsewhere = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(input);
        layout->addWidget(elsewhere);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        input->setFocus();
    }

    // Selecting the whole text first makes the first key replace it. The keys arrive one at a
    // time, so "3000" passes through 3, 30 and 300, and the input reacts to each of these. An
    // empty text has no key to send, so Backspace deletes the selection instead.
    void typeReplacing(const QString& text)
    {
        input->setFocus();
        input->selectAll();
        if (text.isEmpty())
            QTest::keyClick(input, Qt::Key_Backspace);
        else
            QTest::keyClicks(input, text);
    }

    // The click gives the focus to the second field, which is what makes the input lose it.
    void leave() { QTest::mouseClick(elsewhere, Qt::LeftButton); }

    // Reads the record, not the input's text, so a test can tell what was written from what is
    // shown.
    const config::FieldValue& field(config::FieldKey key) const { return formData.record().value(key); }

    // Declared before the window, so it is destroyed after it: the input built on this record goes
    // first.
    ObservedConfig formData {ChipConfig::withDefaults()};
    QWidget window;
    BoundNumberInput* input = nullptr;
    QLineEdit* elsewhere = nullptr;
};

// One row: the text typed into the field, then what the record holds before and after the focus
// leaves.
struct OutOfBoundsCase {
    config::FieldKey key;
    const char* typed;
    int heldWhileTyping; // the last in-bounds value typed, or the default: nothing outside the bounds is written
    int afterLeaving;
};

// Typing "12" into txPower passes through 1, which is in bounds and gets written; 12 is above 9
// and is held back until leaving turns it into 9. None of the steps of "3000" fits the channel
// bounds 2400 to 2485, so there the default 2410 stays until leaving writes 2485.
TEST_F(NumberInputTest, OutOfBoundsValueIsHeldBackWhileTypingAndBroughtToTheNearerBoundOnLeaving)
{
    const OutOfBoundsCase cases[] = {
        {key::channel, "3000", 2410, 2485},
        {key::channel, "1", 2410, 2400},
        {key::txPower, "12", 1, 9},
        {key::autoMaxCnt, "0", 3, 1},
        {key::txLen, "200", 20, 128},
    };
    make(key::channel);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.str());
        // Deleting the old input also takes it out of the window and its layout, so each row has
        // one input, bound to its own key.
        delete input;
        input = new BoundNumberInput(formData, c.key, &window);
        window.layout()->addWidget(input);
        input->show(); // a child added to a shown window starts hidden
        // Rows share the record. Without this reset the second channel row would start from the
        // 2485 left by the first and not from 2410.
        formData.set(c.key, ChipConfig::withDefaults().value(c.key));
        formData.set(key::workMode, 1); // enable the enhance-only inputs
        formData.set(key::workMode, 0);
        // The other rows stay in work mode 0. For txLen this matters, as its upper bound is 128
        // there but 64 in mode 1.
        if (c.key == key::autoMaxCnt)
            formData.set(key::workMode, 1);
        typeReplacing(QString::fromLatin1(c.typed));
        EXPECT_EQ(field(c.key), c.heldWhileTyping);
        leave();
        EXPECT_EQ(field(c.key), c.afterLeaving);
        EXPECT_EQ(input->text(), QString::number(c.afterLeaving));
    }
}

TEST_F(NumberInputTest, ValueInsideBoundsIsWrittenAtEveryKeystroke)
{
    make(key::channel);
    typeReplacing(QStringLiteral("2450"));
    EXPECT_EQ(field(key::channel), 2450);
    QTest::keyClick(input, Qt::Key_Backspace); // "245" is below the bounds: not written
    EXPECT_EQ(field(key::channel), 2450);
    QTest::keyClick(input, Qt::Key_1);
    // The digit joins the shown "245", although the record still held 2450 at that point.
    EXPECT_EQ(field(key::channel), 2451);
}

TEST_F(NumberInputTest, EnterCorrectsLikeFocusLossButKeepsFocus)
{
    make(key::txPower);
    typeReplacing(QStringLiteral("12"));
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(field(key::txPower), 9);
    EXPECT_EQ(input->text(), QStringLiteral("9"));
    EXPECT_TRUE(input->hasFocus());
}

// An emptied field is a null of its own, not a number below the bounds, so leaving does not raise
// it to 2400.
TEST_F(NumberInputTest, EmptyingLeavesTheFieldWithoutValueAlsoAfterLeaving)
{
    make(key::channel);
    typeReplacing(QString());
    EXPECT_TRUE(field(key::channel).is_null());
    leave();
    EXPECT_TRUE(field(key::channel).is_null());
    EXPECT_TRUE(input->text().isEmpty());
}

// A change of bounds alone corrects nothing; the correction waits for a focus loss, even if the
// value was valid when entered.
TEST_F(NumberInputTest, LoweredBoundsLeaveAnEnteredLengthUntilFocusNextLeaves)
{
    make(key::txLen);
    typeReplacing(QStringLiteral("100"));
    leave();
    ASSERT_EQ(field(key::txLen), 100);

    formData.set(key::workMode, 1); // the length bounds drop to 64
    EXPECT_EQ(field(key::txLen), 100);
    EXPECT_EQ(input->text(), QStringLiteral("100"));

    // The focus already went elsewhere above, so it must come back before it can be lost again.
    input->setFocus();
    leave();
    EXPECT_EQ(field(key::txLen), 64);
    EXPECT_EQ(input->text(), QStringLiteral("64"));
}

// The bounds apply to what the user enters. A value set by the program, such as 3000 above the
// limit of 2485, is neither refused nor corrected, and a null shows as an empty text.
TEST_F(NumberInputTest, ProgramWritesAreShownUncorrected)
{
    make(key::channel);
    elsewhere->setFocus();
    formData.set(key::channel, 3000);
    EXPECT_EQ(input->text(), QStringLiteral("3000"));
    EXPECT_EQ(field(key::channel), 3000);
    formData.set(key::channel, nullptr);
    EXPECT_TRUE(input->text().isEmpty());
}

TEST_F(NumberInputTest, UnwrittenTypingSurvivesChangesOfOtherFields)
{
    make(key::channel);
    typeReplacing(QStringLiteral("3000"));
    // The record still holds 2410 for the channel. Refreshing the input from it on this unrelated
    // change would wipe out the 3000 being typed.
    formData.set(key::txPower, 5);
    EXPECT_EQ(input->text(), QStringLiteral("3000"));
}

TEST_F(NumberInputTest, FocusLeftFollowsTheCorrection)
{
    make(key::autoDelayUs);
    formData.set(key::workMode, 1);
    std::vector<config::FieldValue> seen;
    // The field is read inside the handler, so the recorded value shows whether the correction was
    // written before the signal: 4000 if it was.
    QObject::connect(input, &BoundNumberInput::focusLeft, [&] { seen.push_back(field(key::autoDelayUs)); });
    typeReplacing(QStringLiteral("4100"));
    QTest::keyClick(input, Qt::Key_Return); // Enter corrects but is no focus loss
    EXPECT_TRUE(seen.empty());
    // Enter has already corrected the first entry, so a value above the bound is typed again to
    // give the focus loss something to correct.
    typeReplacing(QStringLiteral("4100"));
    leave();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front(), 4000);
}

TEST_F(NumberInputTest, EnableRuleFollowsTheWorkMode)
{
    make(key::rxTimeoutUs);
    EXPECT_FALSE(input->isEnabled());
    formData.set(key::workMode, 1);
    EXPECT_TRUE(input->isEnabled());
    typeReplacing(QStringLiteral("9"));
    EXPECT_EQ(field(key::rxTimeoutUs), 9);
}

TEST_F(NumberInputTest, LettersAreNotAccepted)
{
    make(key::channel);
    typeReplacing(QStringLiteral("24x5"));
    // The letter is dropped, and the digit after it does not join the ones before.
    EXPECT_EQ(input->text(), QStringLiteral("24"));
}

// "2402.5" used to become 24025 and then 2485: a dropped character joined its neighbours.
TEST_F(NumberInputTest, ADroppedCharacterNeverJoinsTheDigitsAroundIt)
{
    struct Case {
        const char* typed;
        const char* shown;
        // The digits that stay are still subject to the bounds: "2,5" leaves 2, which rises to
        // 2400.
        int afterLeaving;
    };
    const Case cases[] = {
        {"2402.5", "2402", 2402},
        {"2,5", "2", 2400},
        {"1e3", "1", 2400},
        {"2-410", "2", 2400},
        {"2410", "2410", 2410},
    };
    make(key::channel);
    for (const Case& c : cases) {
        // The row before may have ended in dropped characters. The first digit here must be
        // accepted all the same, so the dropping may not carry over into a new entry.
        typeReplacing(QString::fromLatin1(c.typed));
        EXPECT_EQ(input->text(), QLatin1String(c.shown)) << c.typed;
        leave();
        EXPECT_EQ(field(key::channel), c.afterLeaving) << c.typed;
    }

    // Any other key ends the dropping: the user goes on typing on purpose.
    typeReplacing(QStringLiteral("24."));
    // The cursor is at the end already, so End changes nothing but the dropping; 05 then joins 24.
    QTest::keyClick(input, Qt::Key_End);
    QTest::keyClicks(input, QStringLiteral("05"));
    EXPECT_EQ(input->text(), QStringLiteral("2405"));
}

// Unlike typing, a paste is taken whole or not at all: "2402.5" typed leaves 2402, but pasted it
// leaves the old 2410, even though that was selected. A leading space is enough to refuse it.
TEST_F(NumberInputTest, APasteThatIsNoWholeNumberChangesNothing)
{
    struct Case {
        const char* pasted;
        const char* shown;
    };
    const Case cases[] = {{"2402.5", "2410"}, {"2,5", "2410"}, {"1e3", "2410"}, {" 2402", "2410"}, {"2402", "2402"}};
    make(key::channel);
    for (const Case& c : cases) {
        // Puts back the value a refused paste must leave, whatever the row before did.
        formData.set(key::channel, 2410);
        input->selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(input->text(), QLatin1String(c.shown)) << c.pasted;
    }
}

} // namespace
} // namespace zr::ui
