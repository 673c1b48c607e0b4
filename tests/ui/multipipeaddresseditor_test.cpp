// The multi-pipe address editor: loading, reading back, pipe selection and the connector
// lines it draws over itself.
#include "ui/addresseditor/connectoroverlay.h"
#include "tests/ui/support/geometryprinters.h"
#include "ui/formcontrols/hexbytefield.h"
#include "ui/addresseditor/multipipeaddresseditor.h"
#include "config/observedconfig.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zr::ui;
using zr::config::ObservedConfig;
using zr::config::PipeAddressEntry;
namespace key = zr::config::key;

namespace {

using Json = nlohmann::json;

// Builds one entry in the form the configuration holds, the flag followed by the byte array:
// entry(false, {0x21, 0x22, 0x23, 0x24, 0x0A}) becomes [false,[33,34,35,36,10]].
Json entry(bool enabled, std::array<int, 5> bytes)
{
    return Json::array({enabled, bytes});
}

// The tests find a pipe's field by this object name, so it has to match the editor's exactly,
// including the bit range.
QString pipeByteName(int pipe)
{
    return QStringLiteral("Pipe%1_Addr[7:0]").arg(pipe);
}

// Highest byte first, so index i here is also byte i of an address entry. Byte 4, bits 7 to 0, is
// the pipe's own and has its name from pipeByteName.
const QString kSharedNames[4] = {QStringLiteral("MultiPipeAddr Addr[39:32]"), QStringLiteral("MultiPipeAddr Addr[31:24]"),
                                 QStringLiteral("MultiPipeAddr Addr[23:16]"), QStringLiteral("MultiPipeAddr Addr[15:8]")};

class MultiPipeAddressEditorTest : public ::testing::Test {
protected:
    MultiPipeAddressEditorTest()
    {
        editor.resize(900, 240);
    }

    // An ASSERT cannot be used in a function that returns a value, so an unknown name is recorded
    // as a failure and null is returned to the caller.
    QLineEdit* input(const QString& name) const
    {
        auto* found = editor.findChild<QLineEdit*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QLineEdit* pipeInput(int pipe) const { return input(pipeByteName(pipe)); }

    // Sends real key events, so the field's own input rules apply and a disabled field takes
    // nothing. Tests therefore unlock the bytes first; an empty text just leaves the field
    // cleared.
    void type(const QString& name, const QString& text)
    {
        QLineEdit* field = input(name);
        field->clear();
        QTest::keyClicks(field, text);
    }

    // Positions are compared only after the window is exposed, when the layout has placed the
    // widgets. Tests that look at lines call this first.
    void showEditor()
    {
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    }

    // Redraws run on timers, so the event loop has to turn until none is pending. It returns true
    // at once when nothing was requested, and false after three seconds.
    bool waitForRedraws()
    {
        return QTest::qWaitFor([this] { return editor.pendingRedraws() == 0; }, 3000);
    }

    // Maps into the editor's coordinates, those of the connector lines. The conversion to QRectF
    // matters: a widget at x 10 and 50 wide has its right edge at 60 there, while QRect::right()
    // would give 59 and miss the line's end by a pixel.
    QRectF rectOf(const QWidget* widget) const
    {
        return QRectF(QRect(widget->mapTo(&editor, QPoint(0, 0)), widget->size()));
    }

    ObservedConfig formData;
    MultiPipeAddressEditor editor;
};

// Six entries, pipe 0 first; every pipe's bytes differ so that a wrong source shows.
Json sampleRxAddr()
{
    // Pipes 2 and 4 are switched off. The last bytes 0x01, 0x0A and 0x00 test how leading zeros
    // are dropped, and the 0xEE of entry 0 must not turn up in any field.
    return Json::array({entry(true, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE}), entry(true, {0x12, 0x34, 0x56, 0x78, 0x01}),
                        entry(false, {0x21, 0x22, 0x23, 0x24, 0x0A}), entry(true, {0x31, 0x32, 0x33, 0x34, 0x00}),
                        entry(false, {0x41, 0x42, 0x43, 0x44, 0xFF}), entry(true, {0x51, 0x52, 0x53, 0x54, 0x5C})});
}

} // namespace

TEST_F(MultiPipeAddressEditorTest, StartsWithEveryPipeSelectedEmptyFieldsAndDisabledBytes)
{
    for (int pipe = 1; pipe <= 5; ++pipe) {
        EXPECT_TRUE(editor.isPipeSelected(pipe));
        EXPECT_TRUE(editor.pipeTag(pipe)->isChecked());
        EXPECT_EQ(editor.pipeTag(pipe)->text(), QStringLiteral("Pipe%1").arg(pipe));
        EXPECT_TRUE(pipeInput(pipe)->text().isEmpty());
        EXPECT_FALSE(pipeInput(pipe)->isEnabled());
    }
    for (const auto& name : kSharedNames) // the shared bytes too are left-aligned in the editor
        EXPECT_TRUE(input(name)->alignment() & Qt::AlignLeft) << name.toStdString();
    EXPECT_TRUE(editor.isDisabled());
    EXPECT_TRUE(editor.lines().isEmpty());
}

TEST_F(MultiPipeAddressEditorTest, PipeAddrsCombineTheSharedBytesWithEachPipeByte)
{
    // The byte fields start disabled, so without this the key clicks below would be lost.
    editor.setBytesLocked(false);
    const QString shared[4] = {QStringLiteral("12"), QStringLiteral("34"), QStringLiteral("56"), QStringLiteral("78")};
    for (int i = 0; i < 4; ++i)
        type(kSharedNames[i], shared[i]);
    for (int pipe = 1; pipe <= 5; ++pipe)
        type(pipeByteName(pipe), QString::number(pipe));
    // All pipes start selected, so one click deselects pipe 2. Its entry must still come back with
    // its bytes, as false and 12 34 56 78 02.
    QTest::mouseClick(editor.pipeTag(2), Qt::LeftButton);

    const auto pipes = editor.getPipeAddrs();
    for (int pipe = 1; pipe <= 5; ++pipe) {
        // The result starts with pipe 1 at index 0, unlike the array given to loadConfig, where
        // index 0 is pipe 0.
        const PipeAddressEntry expected {pipe != 2, {0x12, 0x34, 0x56, 0x78, pipe}};
        EXPECT_EQ(pipes[pipe - 1], expected) << "pipe " << pipe;
    }
}

TEST_F(MultiPipeAddressEditorTest, EmptyFieldsReadAsCC)
{
    editor.setBytesLocked(false);
    // The second shared byte and the byte of pipe 4 stay empty. Pipe 4 then reads 12 CC 56 78 CC,
    // and pipe 5 reads 12 CC 56 78 05.
    const QString shared[4] = {QStringLiteral("12"), QString(), QStringLiteral("56"), QStringLiteral("78")};
    for (int i = 0; i < 4; ++i)
        type(kSharedNames[i], shared[i]);
    for (int pipe = 1; pipe <= 5; ++pipe)
        type(pipeByteName(pipe), pipe == 4 ? QString() : QString::number(pipe));

    const auto pipes = editor.getPipeAddrs();
    for (int pipe = 1; pipe <= 5; ++pipe) {
        // An empty shared byte counts in every entry; an empty pipe byte only in its own.
        const PipeAddressEntry expected {true, {0x12, 0xCC, 0x56, 0x78, pipe == 4 ? 0xCC : pipe}};
        EXPECT_EQ(pipes[pipe - 1], expected) << "pipe " << pipe;
    }
}

TEST_F(MultiPipeAddressEditorTest, LoadConfigTakesFlagsOnlyWithMultiPipeOn)
{
    struct Case {
        int enMultiPipe;
        std::array<bool, 5> selected;
    };
    // With the switch at 0 the flags in the sample are passed over and every pipe is selected;
    // with 1 the flags of entries 1 to 5 count, which leaves out pipes 2 and 4.
    const Case cases[] = {
        {0, {true, true, true, true, true}},
        {1, {true, false, true, false, true}},
    };
    for (const Case& c : cases) {
        // Start from the opposite selection so that a skipped write shows.
        for (int pipe = 1; pipe <= 5; ++pipe) {
            if (editor.isPipeSelected(pipe) == c.selected[pipe - 1])
                QTest::mouseClick(editor.pipeTag(pipe), Qt::LeftButton);
        }
        editor.loadConfig(c.enMultiPipe, sampleRxAddr());
        for (int pipe = 1; pipe <= 5; ++pipe) {
            EXPECT_EQ(editor.isPipeSelected(pipe), c.selected[pipe - 1]) << "enMultiPipe " << c.enMultiPipe << " pipe " << pipe;
            EXPECT_EQ(editor.pipeTag(pipe)->isChecked(), c.selected[pipe - 1]);
            // isHidden tells whether the row itself was hidden. isVisible would be false for every
            // row here, because the editor is not shown in this test.
            EXPECT_EQ(editor.pipeRow(pipe)->isHidden(), !c.selected[pipe - 1]);
        }
    }
}

TEST_F(MultiPipeAddressEditorTest, LoadConfigWritesBytesWithoutLeadingZerosFromTheirOwnEntries)
{
    editor.loadConfig(1, sampleRxAddr());
    // Shared bytes from pipe 1 only; entry 0 and the upper bytes of pipes 2 to 5 are ignored.
    const QString shared[4] = {QStringLiteral("12"), QStringLiteral("34"), QStringLiteral("56"), QStringLiteral("78")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(input(kSharedNames[i])->text(), shared[i]);
    // A zero byte must be written as "0" and not as an empty text, since an empty field reads back
    // as CC.
    const QString pipeBytes[5] = {QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("FF"),
                                  QStringLiteral("5C")};
    for (int pipe = 1; pipe <= 5; ++pipe)
        EXPECT_EQ(pipeInput(pipe)->text(), pipeBytes[pipe - 1]) << "pipe " << pipe;

    // Reading back gives pipe 1's upper bytes to every pipe; hidden fields are read too.
    const auto pipes = editor.getPipeAddrs();
    // Index 1 is pipe 2. Its own upper bytes 21 22 23 24 are gone and pipe 1's stand in their
    // place, while the flag and the last byte 0A are its own.
    EXPECT_EQ(pipes[1], (PipeAddressEntry {false, {0x12, 0x34, 0x56, 0x78, 0x0A}}));
    EXPECT_EQ(pipes[3], (PipeAddressEntry {false, {0x12, 0x34, 0x56, 0x78, 0xFF}}));
}

TEST_F(MultiPipeAddressEditorTest, LoadConfigIsDeferredAndTakesTheAppliedSwitch)
{
    editor.scheduleLoadConfig(1, sampleRxAddr());
    EXPECT_TRUE(pipeInput(1)->text().isEmpty()) << "loaded before its time";
    // A change of the switch meanwhile does not replace the applied configuration's value.
    formData.set(key::enMultiPipe, 0);
    // Pipe 1's byte is "1" in the sample, so a text in its field is the sign that the deferred
    // load has run.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !pipeInput(1)->text().isEmpty(); }, 3000));
    // Pipes 2 and 4 off proves that the load used the 1 it was scheduled with; a switch of 0 would
    // have selected every pipe.
    EXPECT_FALSE(editor.isPipeSelected(2));
    EXPECT_FALSE(editor.isPipeSelected(4));
    EXPECT_TRUE(editor.isPipeSelected(5));
}

TEST_F(MultiPipeAddressEditorTest, DisabledLocksTheBytesButNotTheTags)
{
    editor.loadConfig(1, sampleRxAddr());
    const auto enabledResult = editor.getPipeAddrs();
    editor.setBytesLocked(true);
    EXPECT_EQ(editor.getPipeAddrs(), enabledResult);

    for (const QString& name : kSharedNames)
        EXPECT_FALSE(input(name)->isEnabled()) << name.toStdString();
    // The field holds "1" from the load. If the lock let keys through, the text would change.
    QTest::keyClicks(pipeInput(1), QStringLiteral("7"));
    EXPECT_EQ(pipeInput(1)->text(), QStringLiteral("1"));

    // The load left pipe 2 off, so this click selects it although the bytes are locked.
    QTest::mouseClick(editor.pipeTag(2), Qt::LeftButton);
    EXPECT_TRUE(editor.isPipeSelected(2));
    // Exactly one: loadConfig on an editor that is not shown asks for no redraw, so the count
    // comes from the click alone.
    EXPECT_EQ(editor.pendingRedraws(), 1) << "a tag click redraws the lines";

    editor.setBytesLocked(false);
    for (int pipe = 1; pipe <= 5; ++pipe)
        EXPECT_TRUE(pipeInput(pipe)->isEnabled());
}

TEST_F(MultiPipeAddressEditorTest, LinesJoinTagsToTheSharedBlockAndTheBlockToShownPipes)
{
    showEditor();
    // Positions are kept from before the click, to prove that hiding one row leaves the others in
    // their slots.
    QList<QRectF> rowsBefore;
    for (int pipe = 1; pipe <= 5; ++pipe)
        rowsBefore.append(rectOf(editor.pipeRow(pipe)));

    QTest::mouseClick(editor.pipeTag(3), Qt::LeftButton);
    EXPECT_TRUE(editor.lines().isEmpty()) << "a click removes the lines at once";
    ASSERT_TRUE(waitForRedraws());

    EXPECT_FALSE(editor.isPipeSelected(3));
    EXPECT_TRUE(editor.pipeRow(3)->isHidden());
    for (int pipe : {1, 2, 4, 5})
        EXPECT_EQ(rectOf(editor.pipeRow(pipe)), rowsBefore[pipe - 1]) << "pipe " << pipe << " moved";

    const QList<Connector> lines = editor.lines();
    ASSERT_EQ(lines.size(), 9); // five tag lines, four pipe lines
    const QRectF block = rectOf(editor.sharedBlock());
    const QPointF blockLeft(block.left(), block.center().y());
    const QPointF blockRight(block.right(), block.center().y());
    for (int pipe = 1; pipe <= 5; ++pipe) {
        const QRectF tag = rectOf(editor.pipeTag(pipe));
        EXPECT_EQ(lines[pipe - 1].route.first(), QPointF(tag.right(), tag.center().y())) << "tag " << pipe;
        EXPECT_EQ(lines[pipe - 1].route.last(), blockLeft) << "tag " << pipe;
        EXPECT_EQ(lines[pipe - 1].arrowhead.first(), blockLeft);
    }
    int line = 5;
    for (int pipe : {1, 2, 4, 5}) {
        const QRectF row = rectOf(editor.pipeRow(pipe));
        EXPECT_EQ(lines[line].route.first(), blockRight) << "pipe " << pipe;
        EXPECT_EQ(lines[line].route.last(), QPointF(row.left(), row.center().y())) << "pipe " << pipe;
        ++line;
    }

    // The hidden pipe is still read back, unselected and with the byte its field holds.
    EXPECT_FALSE(editor.getPipeAddrs()[2].enabled);
}

// A preset applied while the tab is shown used to bring back a pipe's slot without its line.
TEST_F(MultiPipeAddressEditorTest, LoadConfigRedrawsTheLinesOnlyWhileShown)
{
    showEditor();
    QTest::mouseClick(editor.pipeTag(2), Qt::LeftButton);
    ASSERT_TRUE(waitForRedraws());
    ASSERT_EQ(editor.lines().size(), 9);

    // A switch of 0 selects pipe 2 again, so the five tag lines are joined by five pipe lines
    // instead of four.
    editor.loadConfig(0, sampleRxAddr());
    EXPECT_TRUE(editor.isPipeSelected(2));
    ASSERT_TRUE(waitForRedraws());
    EXPECT_EQ(editor.lines().size(), 10) << "every selected pipe has its line again";

    // The wait above has brought the pending count to 0, so a redraw asked for by the hidden load
    // would show in the check below.
    editor.hide();
    editor.loadConfig(1, sampleRxAddr());
    EXPECT_EQ(editor.pendingRedraws(), 0) << "a hidden editor draws nothing";
}

TEST_F(MultiPipeAddressEditorTest, EachLoadLinesHasItsOwnTimerAndRedrawsFromScratch)
{
    showEditor();
    editor.loadLines();
    editor.loadLines();
    EXPECT_EQ(editor.pendingRedraws(), 2) << "requests must not be merged";
    EXPECT_TRUE(editor.lines().isEmpty());
    ASSERT_TRUE(waitForRedraws());
    // Both timers draw the full set of five tag and five pipe lines; if the second added to the
    // first there would be 20.
    EXPECT_EQ(editor.lines().size(), 10) << "the second timer replaces the lines, it does not add to them";

    editor.clearLines();
    EXPECT_TRUE(editor.lines().isEmpty());
}

TEST_F(MultiPipeAddressEditorTest, LinesLetTheMouseThroughAndCoverTheWholeEditor)
{
    showEditor();
    editor.loadLines();
    ASSERT_TRUE(waitForRedraws());
    auto* overlay = editor.findChild<ConnectorOverlay*>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->geometry(), editor.rect());
    // Qt paints later siblings over earlier ones, so the last child is the topmost. A widget added
    // to the editor afterwards would cover the lines.
    EXPECT_EQ(editor.children().last(), overlay) << "the lines lie above the editor's widgets";

    // Where a line ends on a widget, a click still reaches that widget.
    const QPointF tip = editor.lines().first().arrowhead.first() + QPointF(2, 0);
    // The point lies two pixels beyond the arrow's tip, inside the shared block. childAt passes
    // over widgets that are transparent for mouse events, so it must not return the overlay
    // although that lies on top.
    EXPECT_NE(editor.childAt(tip.toPoint()), overlay);
    const QRectF tag = rectOf(editor.pipeTag(1));
    EXPECT_EQ(editor.childAt(tag.center().toPoint()), editor.pipeTag(1));

    editor.resize(1000, 300);
    EXPECT_EQ(overlay->geometry(), editor.rect());
}

TEST(MultiPipeAddressEditorWindow, WindowResizesRedrawAtTheNewPositions)
{
    // The editor sits in a page that is put into a window only later, as the real page is.
    ObservedConfig formData;
    // Created without a parent; adding it to the window's layout below makes the window its owner,
    // so page and editor are deleted with the window.
    auto* page = new QWidget;
    auto* editor = new MultiPipeAddressEditor(page);
    (new QHBoxLayout(page))->addWidget(editor);
    QWidget window;
    (new QHBoxLayout(&window))->addWidget(page);
    window.resize(900, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto settle = [editor] { return QTest::qWaitFor([editor] { return editor->pendingRedraws() == 0; }, 3000); };
    // Pipe 5's row sits at the right end of its slot, so it follows the window's width.
    auto rowLeft = [editor] {
        const QWidget* row = editor->pipeRow(5);
        const QRectF rect(QRect(row->mapTo(editor, QPoint(0, 0)), row->size()));
        return QPointF(rect.left(), rect.center().y());
    };
    // Redraws caused by showing the window have to finish first, so that the lines checked below
    // are those of the explicit loadLines call.
    ASSERT_TRUE(settle());
    editor->loadLines();
    ASSERT_TRUE(settle());
    const QPointF before = rowLeft();
    ASSERT_EQ(editor->lines().size(), 10);
    // The pipe lines come last and in ascending order, so the last line is the one to pipe 5.
    EXPECT_EQ(editor->lines().last().route.last(), before);

    window.resize(1200, 300);
    EXPECT_TRUE(editor->lines().isEmpty()) << "a resize removes the lines at once";
    // One window resize may reach the editor as more than one resize event, and requests are not
    // merged, so the exact count is left open.
    EXPECT_GE(editor->pendingRedraws(), 1);
    ASSERT_TRUE(settle());
    ASSERT_EQ(editor->lines().size(), 10);
    // Guards the last check: had the row stayed where it was, lines drawn at the old positions
    // would pass it too.
    EXPECT_NE(rowLeft(), before) << "the window's growth should have moved the row";
    EXPECT_EQ(editor->lines().last().route.last(), rowLeft());
}
