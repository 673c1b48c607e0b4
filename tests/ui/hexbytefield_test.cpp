// The hex byte field's per-edit filter, driven through real keystrokes, pastes and
// input-method commits.
#include "ui/formcontrols/formlabel.h"
#include "ui/formcontrols/hexbytefield.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace zr::ui;

namespace {

// Passed to the field as its name and used again to find the inner line edit, so both places need
// the same text.
const QString kName = QStringLiteral("TxAddress Addr[39:32]");

// Goes through the real shortcut and replaces the contents of the application's clipboard, so each
// caller sets its own text first.
void paste(QLineEdit* input, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
}

// A commit inserts its text without any key press, so a filter that watched keys alone would miss
// it. sendEvent() delivers at once, which is why the event can live on the stack.
void commitInputMethod(QLineEdit* input, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(input, &event);
}

// The edit starts with the cursor behind the last character of the starting text; an edit that
// needs another position or a selection sets it itself.
struct EditCase {
    const char* name;
    QString before;
    std::function<void(QLineEdit*)> edit;
    QString expected;
};

} // namespace

TEST(HexByteField, EveryKindOfEditKeepsAtMostTwoUpperCaseHexDigits)
{
    const EditCase cases[] = {
        {"typed a then f", {}, [](QLineEdit* in) { QTest::keyClicks(in, QStringLiteral("af")); }, QStringLiteral("AF")},
        {"typed g", QStringLiteral("A"), [](QLineEdit* in) { QTest::keyClicks(in, QStringLiteral("g")); }, QStringLiteral("A")},
        {"typed minus", QStringLiteral("A"), [](QLineEdit* in) { QTest::keyClicks(in, QStringLiteral("-")); }, QStringLiteral("A")},
        {"typed space", QStringLiteral("A"), [](QLineEdit* in) { QTest::keyClicks(in, QStringLiteral(" ")); }, QStringLiteral("A")},
        {"third character at the end", QStringLiteral("AF"), [](QLineEdit* in) { QTest::keyClicks(in, QStringLiteral("1")); },
         QStringLiteral("AF")},
        // Refused, not pushing out the second digit.
        {"third character in the middle", QStringLiteral("AF"),
         [](QLineEdit* in) {
             // Typing 1 here would make A1F. Cutting that to two characters would leave A1 and
             // lose the F, so the expected AF shows that the new digit is refused instead.
             in->setCursorPosition(1);
             QTest::keyClicks(in, QStringLiteral("1"));
         },
         QStringLiteral("AF")},
        {"pasted 0x1g2", {}, [](QLineEdit* in) { paste(in, QStringLiteral("0x1g2")); }, QStringLiteral("01")},
        {"pasted over a full selected field", QStringLiteral("AF"),
         [](QLineEdit* in) {
             // The selection is replaced, so there is room for both digits: dropping the spaces
             // and the minus from " b-3 " leaves b3, shown as B3.
             in->selectAll();
             paste(in, QStringLiteral(" b-3 "));
         },
         QStringLiteral("B3")},
        {"input method commit", {}, [](QLineEdit* in) { commitInputMethod(in, QStringLiteral("ｚc-d9")); }, QStringLiteral("CD")},
        {"backspace empties", QStringLiteral("C"), [](QLineEdit* in) { QTest::keyClick(in, Qt::Key_Backspace); }, QString()},
    };
    for (const EditCase& c : cases) {
        // A fresh field for each case, so no text, cursor or selection carries over.
        HexByteField field(QStringLiteral("Addr[39:32]"), HexByteField::Caption::Below, kName);
        field.setText(c.before);
        QLineEdit* input = field.findChild<QLineEdit*>(kName);
        ASSERT_NE(input, nullptr);
        // Must come before the edit: typing at the start of a full or half-full field would test a
        // different insertion.
        input->setCursorPosition(input->text().size());
        // Created after the starting text is set, so the signals checked below stem from the edit.
        QSignalSpy edited(&field, &HexByteField::edited);
        c.edit(input);
        EXPECT_EQ(field.text(), c.expected) << c.name;
        // Whoever listens never sees an unfiltered text.
        static const QRegularExpression filtered(QStringLiteral("^[0-9A-F]{0,2}$"));
        for (const QList<QVariant>& signal : edited)
            EXPECT_TRUE(filtered.match(signal.at(0).toString()).hasMatch()) << c.name << ": " << signal.at(0).toString().toStdString();
        // An edit that is refused outright may report nothing, so the last report is compared only
        // when there is one.
        if (!edited.isEmpty())
            EXPECT_EQ(edited.last().at(0).toString(), c.expected) << c.name;
    }
}

TEST(HexByteField, TypingContinuesAtTheCursorAfterDroppedCharacters)
{
    // The dropped "x" must not leave the cursor behind the text it was filtered from.
    HexByteField field(QStringLiteral("Pipe1_Addr[7:0]"), HexByteField::Caption::Right, QStringLiteral("Pipe1_Addr[7:0]"));
    QLineEdit* input = field.input();
    // The x is dropped and the 1 stays, which should put the cursor at 1. A cursor left at 0 would
    // make the following b land in front and give B1.
    QTest::keyClicks(input, QStringLiteral("x1"));
    QTest::keyClicks(input, QStringLiteral("b"));
    EXPECT_EQ(field.text(), QStringLiteral("1B"));
    EXPECT_EQ(input->cursorPosition(), 2);
}

TEST(HexByteField, ProgramTextPassesTheSameFilter)
{
    HexByteField field(QStringLiteral("Addr[7:0]"), HexByteField::Caption::Below, kName);
    QSignalSpy edited(&field, &HexByteField::edited);
    // Filtering comes before the length limit: x and g go first, leaving 012, which is then cut to
    // 01. Cutting first would leave just 0.
    field.setText(QStringLiteral("0x1g2"));
    EXPECT_EQ(field.text(), QStringLiteral("01"));
    field.setText(QStringLiteral("abc"));
    EXPECT_EQ(field.text(), QStringLiteral("AB"));
    EXPECT_TRUE(edited.isEmpty()) << "only the user's edits are reported";
}

TEST(HexByteField, LooksDifferInTheFramesAndTheEditor)
{
    HexByteField below(QStringLiteral("Addr[39:32]"), HexByteField::Caption::Below, kName);
    HexByteField right(QStringLiteral("Pipe3_Addr[7:0]"), HexByteField::Caption::Right, QStringLiteral("Pipe3_Addr[7:0]"));
    // Shown as separate windows, the fields get their preferred size here; the positions compared
    // below are read once both windows are exposed.
    below.resize(below.sizeHint());
    right.resize(right.sizeHint());
    below.show();
    right.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&below));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&right));

    // Tested as a flag, since the alignment may carry a vertical part as well.
    EXPECT_TRUE(below.input()->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(right.input()->alignment() & Qt::AlignLeft);
    // Address bytes carry their caption underneath, pipe bytes to the right.
    EXPECT_GE(below.captionLabel()->geometry().top(), below.input()->geometry().bottom());
    EXPECT_GE(right.captionLabel()->geometry().left(), right.input()->geometry().right());
    EXPECT_GE(right.captionLabel()->width(), 100);
    EXPECT_EQ(below.captionLabel()->text(), QStringLiteral("Addr[39:32]"));
    EXPECT_EQ(right.captionLabel()->text(), QStringLiteral("Pipe3_Addr[7:0]"));
}
