// The multi-pipe editor as a view of the model's state: when it shows what the model holds,
// and how the user's edits reach the model.
#include "ui/addresseditor/addresseditorbinding.h"
#include "ui/addresseditor/multipipeaddresseditor.h"
#include "ui/formcontrols/hexbytefield.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace zr::ui {
namespace {

namespace key = config::key;
using config::AddressEditorState;

// Multi-pipe reception with pipe 3 off and bytes of their own.
config::ChipConfig multiPipeConfig()
{
    auto config = config::ChipConfig::withDefaults();
    config.set(key::enMultiPipe, 1);
    auto rxAddr = config::FieldValue::array({config::FieldValue::array({true, {1, 2, 3, 4, 5}})});
    for (int pipe = 1; pipe < 6; ++pipe)
        rxAddr.push_back(config::FieldValue::array({pipe != 3, {0xA0, 0xA1, 0xA2, 0xA3, pipe}}));
    config.set(key::rxAddr, rxAddr);
    return config;
}

AddressEditorState typedState()
{
    AddressEditorState state;
    state.sharedBytes = {"12", "34", "", "78"};
    state.pipeBytes = {"1", "2", "3", "A", "FF"};
    state.selectedPipes = {true, false, true, false, true};
    return state;
}

class AddressEditorBindingTest : public ::testing::Test {
protected:
    void attachAndStart()
    {
        binding.attach(editor);
        model.start();
        ASSERT_TRUE(loadsLanded());
    }

    bool loadsLanded()
    {
        return QTest::qWaitFor([this] { return editor.pendingLoads() == 0; }, 5000);
    }

    config::EditorModel model;
    AddressEditorBinding binding {model};
    MultiPipeAddressEditor editor;
};

TEST_F(AddressEditorBindingTest, AnAppliedConfigurationShowsAfterTheViewsDelayAFileAtOnce)
{
    binding.attach(editor);
    model.start();
    EXPECT_EQ(editor.state(), AddressEditorState {}) << "the start's row shows 200 ms later, not at once";
    EXPECT_EQ(editor.pendingLoads(), 1);
    ASSERT_TRUE(loadsLanded());
    EXPECT_EQ(editor.state(), model.addressEditorState());
    EXPECT_EQ(editor.state().sharedBytes[0], "CC");

    const AddressEditorState before = editor.state();
    model.applyConfig(multiPipeConfig());
    EXPECT_EQ(editor.state(), before);
    ASSERT_TRUE(loadsLanded());
    EXPECT_EQ(editor.state(), model.addressEditorState());
    EXPECT_FALSE(editor.isPipeSelected(3));

    // A file takes the road of a row, then puts its own state in: that shows at once and the
    // row's load never lands.
    model.openDocument({model.record(), typedState()});
    EXPECT_EQ(editor.state(), typedState());
    EXPECT_EQ(editor.pendingLoads(), 0);
}

TEST_F(AddressEditorBindingTest, TheUsersEditsAreTheModelsActionsAndUndoShowsAtOnce)
{
    attachAndStart();
    editor.setBytesLocked(false);
    QTest::mouseClick(editor.pipeTag(2), Qt::LeftButton);
    EXPECT_FALSE(model.addressEditorState().selectedPipes[1]);
    QLineEdit* shared = editor.findChild<QLineEdit*>(QStringLiteral("MultiPipeAddr Addr[39:32]"));
    ASSERT_NE(shared, nullptr);
    shared->clear();
    QTest::keyClicks(shared, QStringLiteral("ab"));
    EXPECT_EQ(model.addressEditorState().sharedBytes[0], "AB");
    EXPECT_EQ(model.document().addressEditor, editor.state());

    ASSERT_TRUE(model.history().undo()); // "B", then "A": each key is an edit
    ASSERT_TRUE(model.history().undo());
    ASSERT_TRUE(model.history().undo()); // the pipe toggled
    EXPECT_TRUE(editor.isPipeSelected(2));
    EXPECT_EQ(editor.state(), model.addressEditorState());
    EXPECT_EQ(editor.state().sharedBytes[0], "CC");
    EXPECT_EQ(editor.pendingLoads(), 0);
}

// What the user changes is what the editor shows: a load of a row applied a moment before
// that has not shown yet would overwrite it, so it is dropped and the model takes the edit.
TEST_F(AddressEditorBindingTest, AnEditBeforeAnAppliedRowShowsWinsOverItsLoad)
{
    attachAndStart();
    model.applyConfig(multiPipeConfig());
    ASSERT_EQ(editor.pendingLoads(), 1);
    QTest::mouseClick(editor.pipeTag(4), Qt::LeftButton);
    EXPECT_EQ(editor.pendingLoads(), 0);
    EXPECT_FALSE(editor.isPipeSelected(4));
    EXPECT_TRUE(editor.isPipeSelected(3));
    EXPECT_EQ(model.addressEditorState(), editor.state());
}

// The page builds its "Address" tab after the first paint.
TEST_F(AddressEditorBindingTest, AnEditorBuiltLateShowsWhatTheModelHoldsAndAPendingLoadOnItsTime)
{
    model.start();
    model.openDocument({model.record(), typedState()});
    MultiPipeAddressEditor late;
    binding.attach(late);
    EXPECT_EQ(late.state(), typedState()) << "a file's state is shown as the editor comes";
    EXPECT_EQ(late.pendingLoads(), 0);

    config::EditorModel other;
    AddressEditorBinding beforeTheTab {other};
    other.start();
    other.openDocument({other.record(), typedState()});
    other.applyConfig(multiPipeConfig());
    MultiPipeAddressEditor built;
    beforeTheTab.attach(built);
    EXPECT_EQ(built.state(), typedState()) << "what showed before the row, until the row's load is due";
    EXPECT_EQ(built.pendingLoads(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return built.pendingLoads() == 0; }, 5000));
    EXPECT_EQ(built.state(), other.addressEditorState());
}

} // namespace
} // namespace zr::ui
