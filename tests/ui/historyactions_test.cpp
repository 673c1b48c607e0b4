// Undo and redo in the window: the modified marker follows the history, a preset clicked over
// edits is undone to the edits with the list's selection and the address connectors as they
// were, a text input undoes its own uncommitted typing first, and the list's menu offers both.
#include "ui/page/addresstab.h"
#include "tests/ui/support/testpage.h"
#include "host/appidentity.h"
#include "ui/formcontrols/boundnumberinput.h"
#include "host/commandchannel.h"
#include "ui/configlist/configlistview.h"
#include "ui/document/documentactions.h"
#include "flows/documentcontroller.h"
#include "ui/document/documentprompts.h"
#include "host/filescope.h"
#include "ui/document/historyactions.h"
#include "ui/page/homepage.h"
#include "host/keyvaluestore.h"
#include "host/mainwindow.h"
#include "ui/addresseditor/multipipeaddresseditor.h"
#include "flows/pageflows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace zr::ui {
namespace {

// Drives a complete main window with synthetic keys and mouse clicks, then compares the model's
// record, the modified state and what the widgets show. Each test builds its own window over a
// profile path in a temporary directory, so no saved state passes from one test to the next. Edits
// go in through the inputs and the list, Ctrl+Z and Ctrl+Y go to whatever holds the focus, and the
// checks read the model and the widgets separately, so a view that lags behind the model shows up.
const QString kTitle = QString::fromUtf8(host::kWindowTitle);
// Background of the applied row as the list's model reports it. A hovered row reports grey
// instead, even when it is the applied one.
const QColor kSelectedRow("#9bdbdd");

// Answers every prompt at once, so no dialog blocks the event loop. Only a save can be given a
// path; opening, importing a header and restoring are declined, and unsaved changes cancel the
// action.
class SavingPrompts final : public DocumentPrompts {
public:
    // One entry is used up per save prompt, front first. With the queue empty a save prompt counts
    // as cancelled.
    std::deque<std::optional<QString>> saves;
    std::optional<QString> openPath(const QString&) override { return std::nullopt; }
    std::optional<QString> headerPath(const QString&) override { return std::nullopt; }
    std::optional<QString> savePath(const QString&) override
    {
        if (saves.empty())
            return std::nullopt;
        // Copied before pop_front() destroys the element.
        auto path = saves.front();
        saves.pop_front();
        return path;
    }
    UnsavedChoice askUnsaved(const QString&) override { return UnsavedChoice::Cancel; }
    bool askRestore(const QString&, const QDateTime&) override { return false; }
};

// The window as the program puts it together, active, so that its keys work.
struct Tool {
    explicit Tool(const QString& profile)
        : store(profile), flows(channel, model), documents(model, store, profile), page(new HomePage(model, flows, &window)),
          actions(*page, documents, window, prompts), history(*page, window)
    {
        // Undo and redo join the list's menu here; the menu test expects them as its first two
        // entries.
        actions.addMenuActions({history.undoAction(), history.redoAction()});
        window.setCentralWidget(page);
        window.show();
        window.activateWindow();
        // EXPECT because a constructor cannot use ASSERT, which returns from the function.
        // Shortcuts need the active window, so the wait comes before any key is sent.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        page->start();
        documents.startTracking();
        EXPECT_TRUE(test::waitForAddressEditor(*page)); // the address editor loads the first row
    }

    const config::ChipConfig& record() const { return model.record(); }
    BoundNumberInput* input(const char* caption) const { return page->findChild<BoundNumberInput*>(QString::fromUtf8(caption)); }
    // Types `text` over the input's value; Tab commits it.
    void type(QLineEdit* input, const QString& text, bool commit = true)
    {
        input->setFocus();
        // With everything selected the first key replaces the old value; otherwise 2450 would be
        // inserted into 2402.
        input->selectAll();
        QTest::keyClicks(input, text);
        if (commit)
            QTest::keyClick(input, Qt::Key_Tab);
    }
    // The keys, pressed wherever the focus is.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        // The focused widget gets the key first, which lets a text input undo its own typing
        // before the history is asked. With no focus the window takes it.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : static_cast<QWidget*>(&window), key, modifiers);
    }
    void clickRow(int row)
    {
        QTableView* table = page->configList()->table();
        // A row outside the viewport has no visible cell to click, so it is scrolled in first. The
        // click goes to the viewport because visualRect() uses its coordinates.
        table->scrollTo(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 3)).center());
    }
    QColor rowColour(int row) const
    {
        return page->configList()->table()->model()->index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color();
    }

    // Members are built in this order and destroyed in reverse: scope exists before the window
    // that takes it, and the model outlives all that refers to it.
    host::FileScope scope;
    host::CommandChannel channel;
    host::KeyValueStore store;
    SavingPrompts prompts;
    config::EditorModel model;
    flows::PageFlows flows;
    flows::DocumentController documents;
    host::MainWindow window {scope};
    // Owned by the window, which deletes it after history and actions are gone but while
    // documents, flows and model still exist.
    HomePage* page;
    DocumentActions actions;
    HistoryActions history;
};

// A new fixture, and so a new directory, is made for each test; the directory is removed with it.
class HistoryActionsTest : public ::testing::Test {
protected:
    QString profile() const { return QDir(dir.path()).filePath(QStringLiteral("profile")); }
    QTemporaryDir dir;
};

TEST_F(HistoryActionsTest, UndoBackToTheSavedConfigurationClearsTheModifiedMarkerAndRedoSetsIt)
{
    Tool tool(profile());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("bench.zr540"));
    const QString saved = QStringLiteral("bench.zr540 - ") + kTitle;
    const QString modified = QStringLiteral("bench.zr540* - ") + kTitle;
    tool.type(tool.input("Channel"), QStringLiteral("2450"));
    // One path for the one prompt that Ctrl+S brings up.
    tool.prompts.saves = {path};
    tool.press(Qt::Key_S);
    ASSERT_EQ(tool.window.windowTitle(), saved);

    tool.type(tool.input("Channel"), QStringLiteral("2460"));
    ASSERT_EQ(tool.window.windowTitle(), modified);
    tool.press(Qt::Key_Z);
    EXPECT_EQ(tool.record().number(config::key::channel), 2450);
    EXPECT_EQ(tool.input("Channel")->text(), QStringLiteral("2450"));
    EXPECT_FALSE(tool.documents.isModified());
    EXPECT_EQ(tool.window.windowTitle(), saved);

    tool.press(Qt::Key_Y);
    EXPECT_EQ(tool.record().number(config::key::channel), 2460);
    EXPECT_TRUE(tool.documents.isModified());
    EXPECT_EQ(tool.window.windowTitle(), modified);

    // Before the save, and back: Ctrl+Shift+Z redoes as Ctrl+Y does.
    tool.press(Qt::Key_Z);
    tool.press(Qt::Key_Z);
    // From 2460 through 2450 to 2402. A state older than the save differs from the file too, so
    // the marker is back.
    EXPECT_EQ(tool.record().number(config::key::channel), 2402);
    EXPECT_EQ(tool.window.windowTitle(), modified);
    tool.press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tool.record().number(config::key::channel), 2450);
    EXPECT_EQ(tool.window.windowTitle(), saved);
}

TEST_F(HistoryActionsTest, APresetClickedOverEditsIsUndoneToTheEditsWithTheSelectionAndTheConnectors)
{
    Tool tool(profile());
    tool.type(tool.input("Channel"), QStringLiteral("2450"));
    // The address inputs must be on the visible tab to take focus and clicks.
    tool.page->tabs()->setCurrentIndex(HomePage::kAddressTabIndex);
    MultiPipeAddressEditor* editor = tool.page->addressTab()->editor();
    tool.type(tool.page->findChild<QLineEdit*>(QStringLiteral("TxAddress Addr[39:32]")), QStringLiteral("AB"));
    QTest::mouseClick(editor->pipeTag(2), Qt::LeftButton);
    ASSERT_FALSE(editor->isPipeSelected(2));
    // Connectors are redrawn with a delay, so the lines are read only when no redraw is pending.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->pendingRedraws() == 0; }));
    // A copy, since record() returns a reference that would change with the preset and the undo.
    const config::ChipConfig edits = tool.record();
    const config::AddressEditorState editorEdits = editor->state();
    const QList<Connector> linesOfTheEdits = editor->lines();
    ASSERT_EQ(linesOfTheEdits.size(), 5 + 4) << "every tag to the shared bytes, and those to the four pipes selected";

    tool.clickRow(3);
    ASSERT_TRUE(test::waitForAddressEditor(*tool.page)); // the editor loads the row
    ASSERT_EQ(tool.model.selectedRow(), 3);
    ASSERT_TRUE(editor->isPipeSelected(2));
    // The first row starts without this key, so its presence shows that the preset's own values
    // arrived.
    ASSERT_TRUE(tool.record().has(config::key::channelName));

    tool.press(Qt::Key_Z);
    // A single Ctrl+Z has to restore the record, the selected row and the address editor together.
    EXPECT_EQ(tool.record(), edits);
    EXPECT_EQ(tool.model.selectedRow(), 0);
    EXPECT_EQ(tool.rowColour(0), kSelectedRow);
    EXPECT_NE(tool.rowColour(3), kSelectedRow);
    EXPECT_EQ(editor->state(), editorEdits);
    EXPECT_FALSE(editor->isPipeSelected(2));
    EXPECT_EQ(tool.page->findChild<QLineEdit*>(QStringLiteral("TxAddress Addr[39:32]"))->text(), QStringLiteral("AB"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->pendingRedraws() == 0; }));
    EXPECT_EQ(editor->lines(), linesOfTheEdits);

    tool.press(Qt::Key_Y);
    EXPECT_EQ(tool.model.selectedRow(), 3);
    EXPECT_EQ(tool.rowColour(3), kSelectedRow);
    EXPECT_TRUE(editor->isPipeSelected(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->pendingRedraws() == 0; }));
    // The preset selects pipe 2 again: five lines to the shared bytes and five to the pipes make
    // 10, against 9 with the edits.
    EXPECT_EQ(editor->lines().size(), 5 + 5);
}

// Ctrl+Z in an input with typing of its own not yet committed undoes that typing first.
TEST_F(HistoryActionsTest, AnInputUndoesItsOwnUncommittedTypingFirst)
{
    Tool tool(profile());
    BoundNumberInput* channel = tool.input("Channel");
    tool.type(channel, QStringLiteral("2450"));
    const std::size_t steps = tool.model.history().undoCount();
    tool.type(channel, QStringLiteral("2460"), false);
    // A valid value reaches the record while it is typed, before Tab commits it.
    ASSERT_EQ(tool.record().number(config::key::channel), 2460);

    tool.press(Qt::Key_Z);
    EXPECT_EQ(channel->text(), QStringLiteral("2450"));
    EXPECT_EQ(tool.record().number(config::key::channel), 2450);
    EXPECT_EQ(tool.model.history().undoCount(), steps) << "typing taken back is no step";

    tool.press(Qt::Key_Z); // nothing typed is left: the history's turn
    EXPECT_EQ(channel->text(), QStringLiteral("2402"));
    EXPECT_EQ(tool.record().number(config::key::channel), 2402);
    EXPECT_EQ(QApplication::focusWidget(), channel);

    // Typed again after the undo: a step of its own.
    QTest::keyClick(channel, Qt::Key_Backspace);
    QTest::keyClick(channel, Qt::Key_5);
    QTest::keyClick(channel, Qt::Key_Return);
    // Backspace turns 2402 into 240, the 5 makes 2405 and Return commits it.
    EXPECT_EQ(tool.record().number(config::key::channel), 2405);
    // A new edit drops the undone 2450, so there is nothing left to redo.
    EXPECT_FALSE(tool.model.history().canRedo());
    tool.press(Qt::Key_Z);
    EXPECT_EQ(tool.record().number(config::key::channel), 2402);
}

TEST_F(HistoryActionsTest, TheListsMenuOffersUndoAndRedoWithTheirKeysWhenThereIsSomethingToDo)
{
    Tool tool(profile());
    const auto menuItems = [&] {
        // The menu is deleted on return, but the two actions belong to the history and stay valid
        // for the checks below.
        std::unique_ptr<QMenu> menu(tool.actions.contextMenu(tool.page));
        QList<QAction*> items = menu->actions().mid(0, 3);
        EXPECT_TRUE(items[2]->isSeparator());
        return std::make_pair(items[0], items[1]);
    };
    auto [undo, redo] = menuItems();
    EXPECT_EQ(undo->text(), QStringLiteral("撤销"));
    EXPECT_EQ(undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(redo->text(), QStringLiteral("重做"));
    EXPECT_EQ(redo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Y")));
    // Applying the first row at start is no step.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    tool.clickRow(4);
    // The same action objects follow the history, without the menu being opened again.
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    undo->trigger();
    EXPECT_EQ(tool.model.selectedRow(), 0);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
}

} // namespace
} // namespace zr::ui
