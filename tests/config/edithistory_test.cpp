// The edit history of the editor page: every kind of step, undone and redone, gives back the
// page exactly as it was before and after it; typing is one step; the clean point, the bound,
// a new history and an export, which is no step.
#include "config/editormodel.h"
#include "tests/config/support/addresseditorwatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace zr::config;
using zr::config::testing::AddressEditorWatcher;

namespace {

// What the page shows: every field of the record, the multi-pipe editor and the list's selection.
struct PageState {
    // The selection counts as page state, so an undo that puts the fields back but leaves the list
    // on another row still fails the comparison.
    ChipConfig record;
    AddressEditorState editor;
    int selectedRow;

    // Compares the three members in turn, so a new member joins each undo check below without more
    // code.
    friend bool operator==(const PageState&, const PageState&) = default;
};

// GoogleTest finds this by argument-dependent lookup and calls it when a comparison of two states
// fails. Of the address texts only the first shared byte is printed; the record goes out whole as
// JSON.
void PrintTo(const PageState& state, std::ostream* out)
{
    *out << "row " << state.selectedRow << ", pipes";
    for (const bool selected : state.editor.selectedPipes)
        *out << ' ' << selected;
    *out << ", shared byte " << state.editor.sharedBytes[0] << ", " << state.record.toJson().dump();
}

// A started page for one test. The model is declared before the watcher that refers to it, so it
// is built first and destroyed last.
struct Page {
    // Both members exist before this body runs, so the watcher is already in place when the start
    // loads the editor.
    Page() { model.start(); }

    PageState state() const { return {model.record(), model.addressEditorState(), model.selectedRow()}; }
    // Goes through the form data as a user's edit does, so outside a typing a call that changes
    // the value makes a step of its own.
    void set(FieldKey key, FieldValue value) { model.formData().set(key, std::move(value)); }
    // The user's edit in the multi-pipe editor, which the view sends as the editor's new state.
    void editAddresses(const std::function<void(AddressEditorState&)>& edit)
    {
        // Works on a copy: the model sees nothing of the edit until the whole state is handed
        // back, which makes the edit one step however many bytes or pipes it touches.
        AddressEditorState state = model.addressEditorState();
        edit(state);
        model.editAddressEditor(state);
    }

    EditorModel model;
    AddressEditorWatcher editor {model};
};

using Act = std::function<void(Page&)>;

// Types 2440 digit by digit. The four writes lie between beginTyping and endTyping and so become
// one step, whose undo goes back to the channel before the first digit, not to 244.
void typeChannel(Page& page)
{
    page.model.history().beginTyping();
    for (const int typed : {2, 24, 244, 2440})
        page.set(key::channel, typed);
    page.model.history().endTyping();
}

} // namespace

TEST(EditHistory, EachKindOfStepUndoneAndRedoneGivesBackThePageBeforeAndAfterIt)
{
    // One kind of step. What setUp does lies before the first snapshot and may take several steps;
    // act has to change the page and add exactly one step.
    struct Row {
        const char* name;
        Act setUp;
        Act act;
    };
    const Row rows[] = {
        {"a number field", [](Page&) {}, [](Page& p) { p.set(key::channel, 2450); }},
        {"a number field emptied", [](Page&) {}, [](Page& p) { p.set(key::txLen, nullptr); }},
        {"a text field", [](Page&) {}, [](Page& p) { p.set(key::txAddr0, "AB"); }},
        {"a number field typed key by key", [](Page&) {}, typeChannel},
        // The delay the check resets on leaving belongs to the typing it corrects.
        {"an auto delay typed and corrected on leaving", [](Page& p) { p.model.selectRow(2); },
         [](Page& p) {
             // 300 is no multiple of 250, so the check puts the field to 0 and returns a problem.
             // It has to run before endTyping: after it, the reset would be a second step and the
             // count below would be off by one.
             p.model.history().beginTyping();
             for (const int typed : {3, 30, 300})
                 p.set(key::autoDelayUs, typed);
             ASSERT_TRUE(p.model.checkAutoDelay());
             p.model.history().endTyping();
         }},
        // The receive mode set against the mode rule comes back: no rule runs on an undo.
        {"a work-mode choice with its rules", [](Page& p) { p.set(key::rxMode, 1); },
         [](Page& p) {
             // The choice writes the mode and the fields its rules derive, all in one step. Undo
             // has to bring back work mode 0 together with rxMode 1, a pair that choosing work
             // mode 0 would not leave, as its rule sets rxMode to 2.
             p.model.chooseWorkMode(1);
             ASSERT_EQ(p.model.record().number(key::rxMode), 0);
             ASSERT_NE(p.model.record().number(key::rxTimeoutUs), 0) << "the timing rule ran";
         }},
        {"a chip-mode choice that moves the timing and disabled fields",
         [](Page& p) {
             // Sets the three fields to values that chip mode 0 does not keep, so that the choice
             // has something to correct and the undo something to bring back.
             p.model.selectRow(5);
             p.model.chooseWorkMode(1);
             p.set(key::endian, 0);
             p.set(key::crcSkipAddr, 1);
             p.set(key::scrSkipAddr, 1);
         },
         [](Page& p) {
             // Held as a copy, because the choice below recalculates the timeout in the live
             // record.
             const auto timeoutBefore = p.model.record().value(key::rxTimeoutUs);
             p.model.chooseChipMode(0);
             ASSERT_EQ(p.model.record().number(key::endian), 1);
             ASSERT_EQ(p.model.record().number(key::crcSkipAddr), 0);
             ASSERT_EQ(p.model.record().number(key::scrSkipAddr), 0);
             ASSERT_NE(p.model.record().value(key::rxTimeoutUs), timeoutBefore);
         }},
        {"a pipe toggled in the multi-pipe editor", [](Page&) {},
         [](Page& p) { p.editAddresses([](AddressEditorState& s) { s.selectedPipes[2] = false; }); }},
        {"an address byte edited in the multi-pipe editor", [](Page&) {},
         [](Page& p) { p.editAddresses([](AddressEditorState& s) { s.sharedBytes[0] = "12"; }); }},
        // The row brings its display texts and its selection; the hand edits come back.
        {"a preset applied over hand edits",
         [](Page& p) {
             // These are separate steps, all taken before the snapshot. Undoing the preset must
             // bring them back together, not one at a time.
             p.set(key::channel, 2450);
             p.set(key::txPower, 1);
             p.model.chooseChipMode(2);
             p.editAddresses([](AddressEditorState& s) { s.pipeBytes[4] = "5"; });
         },
         [](Page& p) {
             // The start leaves the record without display texts. The clicked row adds them, so
             // undo has to remove fields here as well as restore values.
             p.model.selectRow(3);
             ASSERT_TRUE(p.model.record().has(key::channelName));
         }},
        {"the selected preset applied again over hand edits", [](Page& p) { p.set(key::channel, 2450); },
         [](Page& p) { p.model.selectRow(0); }},
        // An imported header's configuration replaces the page as one step, its editor and
        // the list's selection included.
        {"a document imported over hand edits",
         [](Page& p) {
             p.set(key::channel, 2450);
             p.editAddresses([](AddressEditorState& s) { s.pipeBytes[4] = "5"; });
         },
         [](Page& p) {
             // Takes the fourth row's record and the page's present editor state, then changes one
             // thing in each, so that both halves of the document differ from the page.
             ConfigDocument imported {p.model.configList()[3], p.model.addressEditorState()};
             imported.config.set(key::channel, 2470);
             imported.addressEditor.selectedPipes[1] = false;
             // The import keeps the history and adds a step to it, whereas openDocument starts a
             // new one. The result belongs to no row of the list, hence the selection of -1.
             p.model.importDocument(imported);
             ASSERT_EQ(p.model.record().number(key::channel), 2470);
             ASSERT_EQ(p.model.selectedRow(), -1);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh page for each row, so no step or edit of one case reaches the next.
        Page page;
        row.setUp(page);
        const PageState before = page.state();
        // Counted after setUp, since its edits have made steps of their own.
        const std::size_t steps = page.model.history().undoCount();
        row.act(page);
        const PageState after = page.state();
        // An action that changed nothing would let the undo and redo comparisons below pass
        // without proving anything.
        ASSERT_NE(after, before);
        EXPECT_EQ(page.model.history().undoCount(), steps + 1) << "one action, one step";

        ASSERT_TRUE(page.model.history().undo());
        EXPECT_EQ(page.state(), before);
        // The model's own state is compared above; this looks at what the watcher was shown, and
        // only where the action moved the editor.
        if (before.editor != after.editor)
            EXPECT_EQ(page.editor.editorState, before.editor) << "the editor is shown the state put back";
        ASSERT_TRUE(page.model.history().redo());
        EXPECT_EQ(page.state(), after);
        if (before.editor != after.editor)
            EXPECT_EQ(page.editor.editorState, after.editor);
        EXPECT_FALSE(page.model.history().canRedo());
    }
}

TEST(EditHistory, StepsAreUndoneInTurnAndANewActionDropsWhatWasUndone)
{
    Page page;
    const PageState start = page.state();
    page.set(key::channel, 2450);
    const PageState first = page.state();
    page.model.selectRow(4);
    EXPECT_EQ(page.model.history().undoCount(), 2u);

    ASSERT_TRUE(page.model.history().undo());
    EXPECT_EQ(page.state(), first);
    ASSERT_TRUE(page.model.history().undo());
    EXPECT_EQ(page.state(), start);
    // A refused undo returns false and leaves the two undone steps ready for redo.
    EXPECT_FALSE(page.model.history().undo()) << "nothing before the start";
    EXPECT_EQ(page.model.history().redoCount(), 2u);

    // Both undone steps are dropped, not just the nearer one, so the history holds this single
    // step instead of three.
    page.set(key::txPower, 2);
    EXPECT_FALSE(page.model.history().canRedo());
    EXPECT_FALSE(page.model.history().redo());
    EXPECT_EQ(page.model.history().undoCount(), 1u);
}

TEST(EditHistory, TypingThatEndsWhereItBeganIsNoStep)
{
    Page page;
    // An ordinary step first, so that the count below shows the empty typing neither added a step
    // nor took this one away.
    page.set(key::txPower, 2);
    page.model.history().beginTyping();
    page.set(key::channel, 24);
    page.set(key::channel, 2402); // the value before
    page.model.history().endTyping();
    EXPECT_EQ(page.model.history().undoCount(), 1u);

    // Two typings of the same field are two steps.
    typeChannel(page);
    page.model.history().beginTyping();
    page.set(key::channel, 2460);
    page.model.history().endTyping();
    // The txPower step and the two typings make three. The undo gives 2440, the end of the first
    // typing; had the two been merged it would give 2402.
    EXPECT_EQ(page.model.history().undoCount(), 3u);
    ASSERT_TRUE(page.model.history().undo());
    EXPECT_EQ(page.model.record().number(key::channel), 2440);
}

TEST(EditHistory, TheCleanPointFollowsUndoAndRedo)
{
    Page page;
    EditHistory& history = page.model.history();
    EXPECT_TRUE(history.isClean()) << "a new history stands at the saved configuration";
    page.set(key::channel, 2450);
    // The clean point now lies after the first step, at channel 2450. Being one step before it or
    // after it is equally unclean.
    history.markClean(); // saved
    page.set(key::channel, 2460);
    EXPECT_FALSE(history.isClean());
    history.undo();
    EXPECT_TRUE(history.isClean());
    history.undo();
    EXPECT_FALSE(history.isClean());
    history.redo();
    history.redo();
    EXPECT_FALSE(history.isClean());

    // Typing begun at the saved configuration grows a step of its own, never the saved one.
    history.undo();
    // The history stands at 2450 with the step to 2460 undone. The typed 2470 replaces that step
    // and makes the page unclean at once, before endTyping.
    history.beginTyping();
    page.set(key::channel, 2470);
    EXPECT_FALSE(history.isClean());
    history.endTyping();
    history.undo();
    EXPECT_TRUE(history.isClean());

    // Saved, undone and branched off: the saved configuration is out of reach.
    history.redo();
    // Moves the clean point from 2450 to 2470. The undo leaves it ahead, and the txPower edit then
    // drops the step that led there, so going back to 2450 does not make the page clean again.
    history.markClean();
    history.undo();
    page.set(key::txPower, 1);
    history.undo();
    EXPECT_FALSE(history.isClean());

    history.forgetClean();
    EXPECT_FALSE(history.isClean());
    // Clearing takes the present page as the saved one, even after forgetClean, and leaves nothing
    // to undo.
    history.clear();
    EXPECT_TRUE(history.isClean());
    EXPECT_FALSE(history.canUndo());
}

TEST(EditHistory, TheOldestStepsGoBeyondTheBound)
{
    Page page;
    EditHistory& history = page.model.history();
    const int actions = static_cast<int>(EditHistory::kStepLimit) + 50;
    // Each pass writes a new number and so makes a step; the first 50 are pushed out by the last
    // 50.
    for (int i = 1; i <= actions; ++i)
        page.set(key::autoMaxCnt, i);
    EXPECT_EQ(history.undoCount(), EditHistory::kStepLimit);
    EXPECT_FALSE(history.isClean()) << "the saved start went off the end";
    while (history.undo()) {
    }
    // With 50 actions more than the limit, the earliest page still in reach is the one after the
    // fiftieth, so the field reads 50 and not its default.
    EXPECT_EQ(page.model.record().number(key::autoMaxCnt), actions - static_cast<int>(EditHistory::kStepLimit));
    EXPECT_FALSE(history.isClean());
}

// The address lists an export rebuilds change no setting: Ctrl+Z after it undoes the edit before.
TEST(EditHistory, AnExportIsNoStep)
{
    Page page;
    page.set(key::channel, 2450);
    const std::size_t steps = page.model.history().undoCount();
    (void)page.model.buildGenerationRequest();
    // The record now holds the address list, yet the count stays the same and the next undo takes
    // back the channel edit.
    ASSERT_TRUE(page.model.record().has(key::txAddr));
    EXPECT_EQ(page.model.history().undoCount(), steps);
    ASSERT_TRUE(page.model.history().undo());
    EXPECT_EQ(page.model.record().number(key::channel), 2402);
}

TEST(EditHistory, OpeningAFileStartsANewHistory)
{
    Page page;
    page.set(key::channel, 2450);
    page.model.selectRow(2);
    // Taken before the 2460 edit, so the document holds the third row with its own channel.
    const ConfigDocument document = page.model.document();
    page.set(key::channel, 2460);
    ASSERT_TRUE(page.model.history().canUndo());

    page.model.openDocument(document);
    EXPECT_FALSE(page.model.history().canUndo());
    EXPECT_TRUE(page.model.history().isClean());
    // The first edit after opening can be undone only as far as the opened document; the steps of
    // the earlier page are gone.
    page.set(key::txPower, 1);
    ASSERT_TRUE(page.model.history().undo());
    EXPECT_EQ(page.model.record(), document.config);
    EXPECT_EQ(page.model.selectedRow(), -1);
}
