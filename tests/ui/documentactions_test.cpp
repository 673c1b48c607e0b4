// Configuration files in the window: the unsaved-changes guard on close and on open, a
// failed save, dropped files, the title, exports, autosave, and recovery after the tool was
// killed, with several copies running at once.
#include "ui/page/addresstab.h"
#include "tests/ui/support/testpage.h"
#include "host/appidentity.h"
#include "ui/page/basicsettingtab.h"
#include "host/commandchannel.h"
#include "config/configfile.h"
#include "ui/configlist/configlistview.h"
#include "ui/document/documentactions.h"
#include "flows/documentcontroller.h"
#include "ui/document/documentprompts.h"
#include "ui/page/exportbutton.h"
#include "host/filescope.h"
#include "config/generationrequest.h"
#include "generator/headerwriter.h"
#include "flows/pageflows.h"
#include "ui/page/homepage.h"
#include "host/keyvaluestore.h"
#include "host/mainwindow.h"
#include "ui/common/messagenotice.h"
#include "ui/common/messages.h"
#include "ui/addresseditor/multipipeaddresseditor.h"
#include "config/internal/presets.h"
#include "generator/requestparser.h"
#include "tests/ui/support/failingwrites.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace zr::ui {
namespace {

// Drives the file actions through a whole window on a temporary profile folder, with scripted
// answers in place of the dialogs. An edit made on the model travels through the document
// controller to the title, the autosave and the files on disk, and the tests read the result
// there. Several windows on one profile stand for several copies of the program, and the recovery
// tests also start this executable again as a child process and kill it. Autosaves are written
// after a delay, so a test has to wait for one before it relies on it.
const QString kTitle = QString::fromUtf8(host::kWindowTitle);

// Answers every question at once from queues that a test fills beforehand, so no dialog blocks the
// run. An exhausted queue answers as a user who cancels, which means that a question the test did
// not expect makes the action fail instead of hanging. Unsaved-changes and restore questions are
// also recorded, so that tests can check how often and about which file they were asked.
class ScriptedPrompts final : public DocumentPrompts {
public:
    // An entry of nullopt is a dialog the user cancelled. An entry still queued after the action
    // shows that the dialog was not reached.
    std::deque<std::optional<QString>> opens;
    std::deque<std::optional<QString>> saves;
    std::deque<std::optional<QString>> headers;
    std::deque<UnsavedChoice> unsaved;
    // One answer for all restore questions of a test. Left at false, every autosave offered is
    // turned down.
    bool restore = false;
    QStringList askedAbout; // the file of every unsaved-changes question
    int restoreQuestions = 0;
    QStringList restoreAskedAbout; // the file of every restore question

    std::optional<QString> openPath(const QString&) override { return next(opens); }
    std::optional<QString> savePath(const QString&) override { return next(saves); }
    std::optional<QString> headerPath(const QString&) override { return next(headers); }
    UnsavedChoice askUnsaved(const QString& fileName) override
    {
        askedAbout << fileName;
        if (unsaved.empty())
            return UnsavedChoice::Cancel;
        const UnsavedChoice choice = unsaved.front();
        unsaved.pop_front();
        return choice;
    }
    bool askRestore(const QString& fileName, const QDateTime&) override
    {
        ++restoreQuestions;
        restoreAskedAbout << fileName;
        return restore;
    }

private:
    static std::optional<QString> next(std::deque<std::optional<QString>>& script)
    {
        if (script.empty())
            return std::nullopt;
        auto answer = script.front();
        script.pop_front();
        return answer;
    }
};

// The window as the program puts it together, on a profile folder of the test's choosing.
struct Tool {
    explicit Tool(const QString& profile)
        : store(profile), flows(channel, model), documents(model, store, profile), page(new HomePage(model, flows, &window)),
          actions(*page, documents, window, prompts)
    {
        window.setCentralWidget(page);
        window.show();
        // The page loads its first row before tracking starts, so the start itself comes ahead of
        // anything that could count as an edit.
        page->start();
        documents.startTracking();
    }

    const config::ChipConfig& record() const { return page->model().record(); }
    // Sets the value in the form data, the shortest way to make an edit that marks the document as
    // modified and leads to an autosave.
    void setChannel(int channel) { page->model().formData().set(config::key::channel, channel); }
    // A click on a row of the configuration list.
    void clickRow(int row)
    {
        QTableView* table = page->configList()->table();
        // A row outside the viewport has no visible rectangle to click, so it is scrolled into
        // view before its position is taken.
        table->scrollTo(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 3)).center());
    }
    bool waitForAutosave() const
    {
        return QTest::qWaitFor([this] { return documents.hasAutosave(); }, 10000);
    }

    // Members are built in this order, whatever order the initialiser list has. The channel, store
    // and model come before the flows and the controller that take them, and the prompts and
    // window before the actions. The actions are declared last and so destroyed first, while
    // everything they were given still exists.
    host::FileScope scope;
    host::CommandChannel channel;
    host::KeyValueStore store;
    ScriptedPrompts prompts;
    config::EditorModel model;
    flows::PageFlows flows;
    flows::DocumentController documents;
    host::MainWindow window {scope};
    HomePage* page;
    DocumentActions actions;
};

// Files dropped onto the window, as a file manager drops them; true when the drag was taken.
bool dropFiles(QWidget& target, const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter); // the drag's target is chosen on entering
    if (!enter.isAccepted())
        return false;
    QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
    return event.isAccepted();
}

// Supplies each test with its own temporary folder, writes configuration files and headers into it
// by way of a short-lived Tool, and places the shared profile inside it.
class DocumentActionsTest : public ::testing::Test {
protected:
    // A file holding preset `row` (0 based) with `channel`.
    QString writeFile(const QString& name, int row, int channel)
    {
        // This Tool serves only to produce a document and goes away on return, before the event
        // loop could run a delayed autosave. The recovery tests count on that: they expect one
        // restore question, for the killed copy, and none for this helper.
        Tool source(profile());
        // The row goes first because choosing a preset loads its whole record, channel included.
        // For row 4 and channel 2466, the preset brings 2410 and the next line replaces it; the
        // other way round the file would hold 2410.
        source.page->model().selectRow(row);
        source.setChannel(channel);
        const QString path = folder.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // cannot be used in a function that returns a path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(config::writeConfigFile(source.page->model().document())));
        return path;
    }

    // The register header of preset `row` (0 based) with `channel`, as an export writes it.
    QString writeHeader(const QString& name, int row, int channel)
    {
        Tool source(profile());
        source.page->model().selectRow(row);
        source.setChannel(channel);
        // Takes the document through the generation request and its parser to the header writer,
        // so the imports are tested on text the generator really produces.
        const auto settings =
            generator::parseGenerationRequest(config::generationRequestOf(source.page->model().document()));
        EXPECT_TRUE(settings);
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(generator::writeHeader(*settings)));
        return path;
    }

    static QByteArray contentsOf(const QString& path)
    {
        // A file that cannot be opened reads as empty. Tests can therefore poll an autosave that
        // does not exist yet, and a check for some content simply fails.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Only names the folder and does not make it, so that a test can begin as a first run does.
    QString profile() const { return QDir(folder.path()).filePath(QStringLiteral("profile")); }

    // The autosaves in the profile folder, by name.
    QStringList autosavesInProfile() const
    {
        // The pattern matches the plain "autosave.zr540" as well as names with something after
        // "autosave", so the tests see both kinds.
        return QDir(profile()).entryList({QStringLiteral("autosave*.zr540")}, QDir::Files, QDir::Name);
    }

    // Removes the folder and its contents when the test ends. It is declared before the QDir that
    // takes its path.
    QTemporaryDir dir;
    QDir folder {dir.path()};
};

TEST_F(DocumentActionsTest, TitleNamesTheDocumentAndMarksUnsavedChanges)
{
    const QString path = writeFile(QStringLiteral("bench.zr540"), 1, 2420);
    Tool tool(profile());
    EXPECT_EQ(tool.window.windowTitle(), kTitle);
    // An edit without a document is marked from the first one, under the name the
    // unsaved-changes question gives it; a preset clicked holds nothing to save.
    tool.setChannel(2430);
    EXPECT_EQ(tool.window.windowTitle(), QStringLiteral("未命名* - ") + kTitle);
    tool.clickRow(2);
    EXPECT_EQ(tool.window.windowTitle(), kTitle);
    tool.setChannel(2431);
    EXPECT_EQ(tool.window.windowTitle(), QStringLiteral("未命名* - ") + kTitle);
    tool.prompts.unsaved = {UnsavedChoice::Discard};

    ASSERT_TRUE(tool.actions.openPath(path));
    EXPECT_EQ(tool.window.windowTitle(), QStringLiteral("bench.zr540 - ") + kTitle);
    EXPECT_EQ(tool.record().number(config::key::channel), 2420);
    EXPECT_EQ(tool.record().number(config::key::trxMode), 0);
    EXPECT_EQ(tool.page->model().selectedRow(), -1);

    tool.setChannel(2421);
    EXPECT_EQ(tool.window.windowTitle(), QStringLiteral("bench.zr540* - ") + kTitle);
    ASSERT_TRUE(tool.actions.save());
    EXPECT_EQ(tool.window.windowTitle(), QStringLiteral("bench.zr540 - ") + kTitle);
    EXPECT_TRUE(contentsOf(path).contains("\"channel\": 2421,"));
    EXPECT_EQ(tool.documents.recentFiles(), QStringList {QFileInfo(path).absoluteFilePath()});

    // A pipe toggled in the multi-pipe editor is an unsaved change as well.
    tool.page->addressTab()->editor()->pipeTag(2)->click();
    EXPECT_EQ(tool.window.windowTitle(), QStringLiteral("bench.zr540* - ") + kTitle);
}

// An export rebuilds the address lists it posts from the fields it read; that edits nothing.
TEST_F(DocumentActionsTest, AnExportLeavesTheDocumentUnmodified)
{
    const QString path = writeFile(QStringLiteral("bench.zr540"), 1, 2420);
    Tool tool(profile());
    ASSERT_TRUE(tool.actions.openPath(path));
    tool.page->basicSettingTab()->headerExportButton()->click();
    // Until its answer, or the failure to get one, has come back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tool.flows.headerExport.isBusy(); }, 20000));
    EXPECT_TRUE(tool.record().has(config::key::txAddr)); // the export did rebuild its lists
    EXPECT_EQ(tool.window.windowTitle(), QStringLiteral("bench.zr540 - ") + kTitle);
    EXPECT_FALSE(tool.documents.isModified());

    tool.setChannel(2421);
    EXPECT_EQ(tool.window.windowTitle(), QStringLiteral("bench.zr540* - ") + kTitle);
}

// The first run has no profile folder yet: the first autosave makes it.
TEST_F(DocumentActionsTest, TheFirstAutosaveMakesTheProfileFolder)
{
    Tool tool(profile());
    // Building the window must not make the folder, or the wait below would prove nothing about
    // the autosave.
    ASSERT_FALSE(QFileInfo::exists(profile()));
    tool.setChannel(2430);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tool.documents.hasAutosave(); }, 5000));
}

// An autosave that cannot be written is told once, not at every edit, until one succeeds.
TEST_F(DocumentActionsTest, AFailingAutosaveIsToldOnce)
{
    {
        // The inner scope closes the handle, but the file stays on disk. As a file has the
        // folder's name, the folder cannot be made and the autosave fails.
        QFile blocker(profile()); // a file where the profile folder should be
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    Tool tool(profile());
    tool.setChannel(2430);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !MessageNotice::noticesOf(&tool.window).isEmpty(); }, 5000));
    const auto notices = MessageNotice::noticesOf(&tool.window);
    EXPECT_EQ(notices.front()->kind(), MessageKind::Error);
    EXPECT_TRUE(notices.front()->text().startsWith(QStringLiteral("自动保存失败:"))) << notices.front()->text().toStdString();

    tool.setChannel(2431); // fails again a second later, within the notice's 3 seconds
    // One and a half delays leave time for the second attempt to fail as well. The first notice is
    // still showing by then, so a second one would make the count 2.
    QTest::qWait(static_cast<int>(flows::DocumentController::kAutosaveDelayMs * 1.5));
    EXPECT_EQ(MessageNotice::noticesOf(&tool.window).size(), 1);

    // With the blocking file gone, the folder can be made, and the next edit sets off an attempt
    // that succeeds.
    ASSERT_TRUE(QFile::remove(profile()));
    tool.setChannel(2432);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tool.documents.hasAutosave(); }, 5000));
}

TEST_F(DocumentActionsTest, ClosingWithUnsavedChangesAsksSaveDiscardOrCancel)
{
    struct Row {
        UnsavedChoice choice;
        bool closes;
        const char* fileHolds;
    };
    const Row rows[] = {
        {UnsavedChoice::Cancel, false, "\"channel\": 2420,"},
        {UnsavedChoice::Discard, true, "\"channel\": 2420,"},
        {UnsavedChoice::Save, true, "\"channel\": 2477,"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.choice));
        const QString path = writeFile(QStringLiteral("close.zr540"), 0, 2420);
        Tool tool(profile());
        ASSERT_TRUE(tool.actions.openPath(path));
        tool.setChannel(2477);
        tool.prompts.unsaved = {row.choice};
        ASSERT_TRUE(tool.waitForAutosave());
        ASSERT_TRUE(QFileInfo::exists(tool.documents.autosavePath()));

        EXPECT_EQ(tool.window.close(), row.closes);
        EXPECT_EQ(tool.window.isVisible(), !row.closes);
        EXPECT_EQ(tool.prompts.askedAbout, QStringList {QStringLiteral("close.zr540")});
        EXPECT_TRUE(contentsOf(path).contains(row.fileHolds));
        // A clean close leaves nothing to recover.
        EXPECT_EQ(QFileInfo::exists(tool.documents.autosavePath()), !row.closes);
    }
}

TEST_F(DocumentActionsTest, ClosingWithoutUnsavedChangesAsksNothing)
{
    const QString path = writeFile(QStringLiteral("saved.zr540"), 0, 2420);
    Tool tool(profile());
    ASSERT_TRUE(tool.actions.openPath(path));
    EXPECT_TRUE(tool.window.close());
    // No answer is scripted, so an unexpected question would be answered with Cancel and the close
    // above would fail too.
    EXPECT_TRUE(tool.prompts.askedAbout.isEmpty());
}

// Without a document the question comes when anything changed since the last preset click;
// a preset as the list gives it closes at once.
TEST_F(DocumentActionsTest, ClosingAConfigurationNeverSavedAsksWhenItWasEdited)
{
    const QString target = folder.filePath(QStringLiteral("chosen.zr540"));
    const auto edit = [](Tool& tool) {
        tool.setChannel(2477);
        ASSERT_TRUE(tool.waitForAutosave());
    };
    struct Row {
        const char* name;
        std::function<void(Tool&)> act;
        std::deque<UnsavedChoice> choices;
        std::deque<std::optional<QString>> saveDialog;
        bool asks;
        bool closes;
    };
    const Row rows[] = {
        {"the first row untouched", [](Tool&) {}, {}, {}, false, true},
        {"edited, then a row clicked",
         [&](Tool& tool) {
             edit(tool);
             tool.clickRow(2);
             ASSERT_TRUE(test::waitForAddressEditor(*tool.page)); // the address editor loads the row 200 ms later
         },
         {}, {}, false, true},
        {"edited, cancel", edit, {UnsavedChoice::Cancel}, {}, true, false},
        {"edited, don't save", edit, {UnsavedChoice::Discard}, {}, true, true},
        {"edited, save, the dialog cancelled", edit, {UnsavedChoice::Save}, {std::nullopt}, true, false},
        {"edited, saved to a file", edit, {UnsavedChoice::Save}, {target}, true, true},
        {"a row clicked, then a pipe toggled",
         [](Tool& tool) {
             tool.clickRow(1);
             ASSERT_TRUE(test::waitForAddressEditor(*tool.page));
             tool.page->addressTab()->editor()->pipeTag(3)->click();
             ASSERT_TRUE(tool.waitForAutosave());
         },
         {UnsavedChoice::Cancel}, {}, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Tool tool(profile());
        row.act(tool);
        tool.prompts.unsaved = row.choices;
        tool.prompts.saves = row.saveDialog;

        EXPECT_EQ(tool.window.close(), row.closes);
        EXPECT_EQ(tool.window.isVisible(), !row.closes);
        EXPECT_EQ(tool.prompts.askedAbout, row.asks ? QStringList {QStringLiteral("未命名")} : QStringList {});
        EXPECT_TRUE(tool.prompts.saves.empty()) << "the save-as dialog was asked for";
        // A window that stays keeps its recovery; a closed one leaves nothing.
        EXPECT_EQ(tool.documents.hasAutosave(), !row.closes);
    }
    EXPECT_TRUE(contentsOf(target).contains("\"channel\": 2477,"));
}

TEST_F(DocumentActionsTest, OpeningAnotherFileAsksFirstAndCancelKeepsTheConfiguration)
{
    const QString first = writeFile(QStringLiteral("first.zr540"), 0, 2420);
    const QString second = writeFile(QStringLiteral("second.zr540"), 4, 2466);
    Tool tool(profile());
    ASSERT_TRUE(tool.actions.openPath(first));
    tool.setChannel(2401);

    tool.prompts.unsaved = {UnsavedChoice::Cancel};
    // Cancel stops the action before the file dialog, so this entry stays queued, and the second
    // trigger below uses it.
    tool.prompts.opens = {second};
    tool.actions.openAction()->trigger();
    EXPECT_EQ(tool.record().number(config::key::channel), 2401);
    EXPECT_EQ(tool.documents.path(), first);
    EXPECT_EQ(tool.prompts.opens.size(), 1u) << "the file dialog comes after the question";

    tool.prompts.unsaved = {UnsavedChoice::Discard};
    tool.actions.openAction()->trigger();
    EXPECT_EQ(tool.record().number(config::key::channel), 2466);
    // Row 4 is the fifth preset, whose chip is VX1, stored as 1. Together with the channel it
    // shows that the whole record was replaced.
    EXPECT_EQ(tool.record().number(config::key::chipMode), 1);
    EXPECT_EQ(tool.window.windowTitle(), QStringLiteral("second.zr540 - ") + kTitle);
    EXPECT_TRUE(contentsOf(first).contains("\"channel\": 2420,"));
    // Both questions name the first file, because the cancelled attempt left it as the open
    // document.
    EXPECT_EQ(tool.prompts.askedAbout, (QStringList {QStringLiteral("first.zr540"), QStringLiteral("first.zr540")}));
}

// Every way of putting another configuration on the page asks the question closing asks,
// about the configuration as the title names it, whenever it holds changes since it was last
// saved, opened or taken from the list; an answer that does not let it go keeps everything.
TEST_F(DocumentActionsTest, ReplacingAnEditedConfigurationAsksAsClosingDoes)
{
    const QString edited = writeFile(QStringLiteral("edited.zr540"), 1, 2420);
    const QString second = writeFile(QStringLiteral("second.zr540"), 4, 2466);
    const QString imported = writeHeader(QStringLiteral("imported.h"), 2, 2444);
    const QString header = writeHeader(QStringLiteral("easy_reg.h"), 3, 2470);
    const QString target = folder.filePath(QStringLiteral("saved.zr540"));
    {
        Tool earlier(profile()); // leaves the second file in the recent list
        ASSERT_TRUE(earlier.actions.openPath(second));
    }

    struct State {
        const char* name;
        std::function<void(Tool&)> make;
        QString asked; // empty: no question
        int channel; // -1: not checked, nothing was changed
    };
    const State states[] = {
        {"an edited file", [&](Tool& tool) { ASSERT_TRUE(tool.actions.openPath(edited)); tool.setChannel(2401); },
         QStringLiteral("edited.zr540"), 2401},
        {"an edited preset", [](Tool& tool) { tool.setChannel(2411); }, QStringLiteral("未命名"), 2411},
        {"an imported header", [&](Tool& tool) { ASSERT_TRUE(tool.actions.importHeaderPath(imported)); },
         QStringLiteral("imported.h (imported)"), 2444},
        {"a file as opened", [&](Tool& tool) { ASSERT_TRUE(tool.actions.openPath(edited)); }, QString(), -1},
        {"an edit undone by a list click",
         [](Tool& tool) {
             tool.setChannel(2403);
             tool.clickRow(2);
             ASSERT_TRUE(test::waitForAddressEditor(*tool.page)); // the address editor loads the row 200 ms later
         },
         QString(), -1},
    };
    struct Way {
        const char* name;
        std::function<void(Tool&)> replace;
        int channel; // of what replaces the configuration
    };
    const Way ways[] = {
        {"Ctrl+O",
         [&](Tool& tool) {
             tool.prompts.opens = {second};
             tool.actions.openAction()->trigger();
         },
         2466},
        {"the recent list",
         [&](Tool& tool) {
             std::unique_ptr<QMenu> menu(tool.actions.contextMenu(tool.page));
             const QString shown = QDir::toNativeSeparators(QFileInfo(second).absoluteFilePath());
             QAction* entry = nullptr;
             for (QAction* action : menu->actions()) {
                 if (action->text().endsWith(shown))
                     entry = action;
             }
             ASSERT_NE(entry, nullptr);
             entry->trigger();
         },
         2466},
        {"a drop", [&](Tool& tool) { EXPECT_TRUE(dropFiles(tool.window, {second})); }, 2466},
        {"the header import",
         [&](Tool& tool) {
             tool.prompts.headers = {header};
             tool.actions.importHeaderAction()->trigger();
         },
         2470},
    };
    enum class Answer { Cancel, SaveFails, Save, Discard };
    for (const State& state : states) {
        for (const Way& way : ways) {
            for (const Answer answer : {Answer::Cancel, Answer::SaveFails, Answer::Save, Answer::Discard}) {
                if (state.asked.isEmpty() && answer != Answer::Discard)
                    continue; // no question to answer
                SCOPED_TRACE(testing::Message() << state.name << ", " << way.name << ", answer " << static_cast<int>(answer));
                QFile::remove(target);
                QFile::remove(edited);
                writeFile(QStringLiteral("edited.zr540"), 1, 2420);
                Tool tool(profile());
                state.make(tool);
                const int before = tool.record().number(config::key::channel).value_or(-1);
                ASSERT_TRUE(state.asked.isEmpty() || before == state.channel);
                const QString title = tool.window.windowTitle();
                const QString path = tool.documents.path();
                const bool hasFile = tool.documents.hasDocument();
                tool.prompts.unsaved = {answer == Answer::Discard ? UnsavedChoice::Discard
                                            : answer == Answer::Cancel ? UnsavedChoice::Cancel
                                                                       : UnsavedChoice::Save};
                // Without a file, saving asks where: cancelled there, or a new file.
                if (!hasFile && answer == Answer::SaveFails)
                    tool.prompts.saves = {std::nullopt};
                if (!hasFile && answer == Answer::Save)
                    tool.prompts.saves = {target};
                {
                    std::optional<test::FailingWrites> failing;
                    if (hasFile && answer == Answer::SaveFails)
                        failing.emplace(path);
                    way.replace(tool);
                }

                EXPECT_EQ(tool.prompts.askedAbout, state.asked.isEmpty() ? QStringList {} : QStringList {state.asked});
                const bool replaced = answer == Answer::Save || answer == Answer::Discard;
                if (replaced) {
                    EXPECT_EQ(tool.record().number(config::key::channel), way.channel);
                } else {
                    EXPECT_EQ(tool.record().number(config::key::channel), before);
                    EXPECT_EQ(tool.window.windowTitle(), title);
                    EXPECT_EQ(tool.documents.path(), path);
                    EXPECT_TRUE(tool.documents.isModified());
                    EXPECT_TRUE(tool.prompts.opens.size() + tool.prompts.headers.size() <= 1u);
                }
                if (answer == Answer::Save) {
                    const QString saved = hasFile ? edited : target;
                    EXPECT_TRUE(contentsOf(saved).contains(QStringLiteral("\"channel\": %1,").arg(before).toUtf8()));
                }
                if (!hasFile && answer != Answer::Save)
                    EXPECT_FALSE(QFileInfo::exists(target));
                if (answer != Answer::Save)
                    EXPECT_TRUE(contentsOf(edited).contains("\"channel\": 2420,"));
            }
        }
    }
}

TEST_F(DocumentActionsTest, AFailedSaveShowsTheErrorKeepsTheOldFileAndTheModifiedMarker)
{
    const QString path = writeFile(QStringLiteral("full.zr540"), 0, 2420);
    const QByteArray old = contentsOf(path);
    Tool tool(profile());
    ASSERT_TRUE(tool.actions.openPath(path));
    tool.setChannel(2450);

    {
        const test::FailingWrites failing(path);
        EXPECT_FALSE(tool.actions.save());
    }
    EXPECT_EQ(contentsOf(path), old);
    EXPECT_EQ(tool.window.windowTitle(), QStringLiteral("full.zr540* - ") + kTitle);
    EXPECT_TRUE(tool.documents.isModified());

    // The folder is gone: the error names the file.
    tool.prompts.saves = {folder.filePath(QStringLiteral("gone/elsewhere.zr540"))};
    EXPECT_FALSE(tool.actions.saveAs());
    EXPECT_EQ(tool.documents.path(), path);
    EXPECT_EQ(tool.window.windowTitle(), QStringLiteral("full.zr540* - ") + kTitle);
    const auto written = tool.documents.saveAs(folder.filePath(QStringLiteral("gone/elsewhere.zr540")));
    ASSERT_FALSE(written);
    EXPECT_TRUE(QString::fromStdString(written.error()).startsWith(folder.filePath(QStringLiteral("gone/elsewhere.zr540"))))
        << written.error();
}

// A drag that brings nothing the tool can use is refused as it enters, so the pointer says
// so; one that brings a configuration file among others opens that file.
TEST_F(DocumentActionsTest, DroppingAConfigurationFileOpensItAndOtherFilesAreRefused)
{
    const QString path = writeFile(QStringLiteral("dropped.zr540"), 5, 2480);
    const QString other = folder.filePath(QStringLiteral("notes.txt"));
    QFile(other).open(QIODevice::WriteOnly);
    const QString missing = folder.filePath(QStringLiteral("gone.zr540"));
    const QString aFolder = folder.filePath(QStringLiteral("looks-like.zr540"));
    ASSERT_TRUE(QDir().mkpath(aFolder));
    Tool tool(profile());
    tool.setChannel(2411); // a refused drop asks nothing about it
    for (const QStringList& refused : {QStringList {other}, QStringList {missing}, QStringList {aFolder},
                                       QStringList {other, missing}}) {
        SCOPED_TRACE(refused.join(u' ').toStdString());
        EXPECT_FALSE(dropFiles(tool.window, refused));
        EXPECT_FALSE(dropFiles(*tool.page->configList()->table()->viewport(), refused)) << "wherever it lands";
    }
    EXPECT_EQ(tool.window.windowTitle(), QStringLiteral("未命名* - ") + kTitle);
    EXPECT_TRUE(tool.prompts.askedAbout.isEmpty());

    tool.prompts.unsaved = {UnsavedChoice::Discard};
    EXPECT_TRUE(dropFiles(tool.window, {other, path}));
    EXPECT_EQ(tool.window.windowTitle(), QStringLiteral("dropped.zr540 - ") + kTitle);
    EXPECT_EQ(tool.record().number(config::key::chipMode), 2);
    EXPECT_EQ(tool.page->model().selectedRow(), -1);
}

TEST_F(DocumentActionsTest, TheListsContextMenuOffersTheFileActionsAndRecentFiles)
{
    const QString kept = writeFile(QStringLiteral("kept.zr540"), 1, 2420);
    const QString lost = writeFile(QStringLiteral("lost.zr540"), 2, 2430);
    Tool tool(profile());
    ASSERT_TRUE(tool.actions.openPath(lost));
    ASSERT_TRUE(tool.actions.openPath(kept));
    // Deleted only after both files were opened, so it is still in the list of recent files when
    // the menu is built.
    QFile::remove(lost);

    // Declared after the window, so the menu is destroyed before the page it was made for.
    std::unique_ptr<QMenu> menu(tool.actions.contextMenu(tool.page));
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    // The newest file comes first: kept was opened last and gets number 1. The ampersand makes the
    // digit the entry's shortcut key.
    EXPECT_EQ(texts, (QStringList {QStringLiteral("打开配置文件..."), QStringLiteral("保存"), QStringLiteral("另存为..."),
                                   QStringLiteral("导入头文件..."), QStringLiteral("|"), QStringLiteral("&1  ") + QDir::toNativeSeparators(kept),
                                   QStringLiteral("&2  ") + QDir::toNativeSeparators(lost)}));

    // A recent file that is gone leaves the list and the configuration stays.
    menu->actions().last()->trigger();
    EXPECT_EQ(tool.documents.recentFiles(), QStringList {kept});
    EXPECT_EQ(tool.documents.path(), kept);
    EXPECT_EQ(tool.record().number(config::key::channel), 2420);
}

TEST_F(DocumentActionsTest, AnImportedHeaderOpensAsANewUnsavedConfiguration)
{
    const QString header = writeHeader(QStringLiteral("easy_reg.h"), 4, 2470);
    {
        // As an earlier version wrote it: without the address editor's selection.
        QByteArray text = contentsOf(header);
        const qsizetype at = text.indexOf(" *   Pipes selected");
        ASSERT_GE(at, 0);
        text.remove(at, text.indexOf('\n', at) + 1 - at);
        QFile file(header);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    Tool tool(profile());
    ASSERT_NE(tool.actions.button(tool.actions.importHeaderAction()), nullptr); // on the title bar's icon row
    tool.prompts.headers = {header};
    tool.actions.importHeaderAction()->trigger();

    EXPECT_EQ(tool.window.windowTitle(), QStringLiteral("easy_reg.h (imported)* - ") + kTitle);
    EXPECT_TRUE(tool.documents.isModified());
    EXPECT_FALSE(tool.documents.hasDocument());
    EXPECT_EQ(tool.record().number(config::key::channel), 2470);
    EXPECT_EQ(tool.record().number(config::key::chipMode), 1);
    EXPECT_EQ(tool.page->model().selectedRow(), -1);
    // What the header could not tell comes with the import's success, not as a refusal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !MessageNotice::noticesOf(&tool.window).isEmpty(); }, 5000));
    const auto notices = MessageNotice::noticesOf(&tool.window);
    EXPECT_EQ(notices.front()->kind(), MessageKind::Success);
    EXPECT_TRUE(notices.front()->text().startsWith(QStringLiteral("导入成功，请注意:easy_reg.h: 第 ")))
        << notices.front()->text().toStdString();
    EXPECT_TRUE(tool.waitForAutosave());

    // Closing asks, for a configuration no file holds; saving names the file it went to.
    tool.prompts.saves = {folder.filePath(QStringLiteral("imported.zr540"))};
    ASSERT_TRUE(tool.actions.save());
    EXPECT_EQ(tool.window.windowTitle(), QStringLiteral("imported.zr540 - ") + kTitle);
    EXPECT_TRUE(contentsOf(folder.filePath(QStringLiteral("imported.zr540"))).contains("\"channel\": 2470,"));
}

TEST_F(DocumentActionsTest, DroppingAHeaderImportsIt)
{
    const QString header = writeHeader(QStringLiteral("easy_reg.h"), 2, 2444);
    Tool tool(profile());
    EXPECT_TRUE(dropFiles(tool.window, {header}));
    EXPECT_EQ(tool.window.windowTitle(), QStringLiteral("easy_reg.h (imported)* - ") + kTitle);
    EXPECT_EQ(tool.record().number(config::key::channel), 2444);
}

TEST_F(DocumentActionsTest, AFileNamedFromOutsideOpensOrImportsByItsKind)
{
    struct Row {
        QString path;
        QString title;
        int channel;
    };
    const Row rows[] = {
        {writeFile(QStringLiteral("named.zr540"), 3, 2466), QStringLiteral("named.zr540 - ") + kTitle, 2466},
        {writeHeader(QStringLiteral("easy_reg.h"), 2, 2444), QStringLiteral("easy_reg.h (imported)* - ") + kTitle, 2444},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        Tool tool(profile());
        EXPECT_TRUE(tool.actions.openNamedFile(row.path));
        EXPECT_EQ(tool.window.windowTitle(), row.title);
        EXPECT_EQ(tool.record().number(config::key::channel), row.channel);
    }
}

TEST_F(DocumentActionsTest, ARefusedHeaderLeavesThePageAsItWas)
{
    const QString good = writeHeader(QStringLiteral("easy_reg.h"), 1, 2420);
    QByteArray text = contentsOf(good);
    const QString bad = folder.filePath(QStringLiteral("bad.h"));
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.replace("ZR540_VAL_PKT_CTRL           0x", "ZR540_VAL_PKT_CTRL           0xC"));
    }
    const QString other = folder.filePath(QStringLiteral("other.h"));
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#define NRF_CONFIG 0x00\n");
    }
    const QString binary = folder.filePath(QStringLiteral("binary.h"));
    {
        QFile file(binary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0", 10));
    }
    const QString huge = folder.filePath(QStringLiteral("huge.h"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(10 * 1024 * 1024, 'x'));
    }
    Tool tool(profile());
    tool.setChannel(2433);
    const config::ConfigDocument before = tool.page->model().document();
    const QString title = tool.window.windowTitle();
    for (const QString& path : {bad, binary, huge, other}) {
        SCOPED_TRACE(path.toStdString());
        // The edit is dropped only once a header takes its place.
        tool.prompts.unsaved = {UnsavedChoice::Discard};
        EXPECT_FALSE(tool.actions.importHeaderPath(path));
        EXPECT_EQ(tool.page->model().document(), before);
        EXPECT_EQ(tool.window.windowTitle(), title);
    }
    const auto notices = MessageNotice::noticesOf(&tool.window);
    ASSERT_FALSE(notices.isEmpty());
    // The reason in the interface's language, as a value the header import reported.
    EXPECT_EQ(notices.back()->text(),
              QStringLiteral("导入头文件失败:other.h: 没有定义 ZR540_VAL_ 寄存器值: 不是 ZR540 寄存器头文件"));
}

TEST_F(DocumentActionsTest, ImportingOverAnEditedFileAsksFirst)
{
    const QString path = writeFile(QStringLiteral("bench.zr540"), 1, 2420);
    const QString header = writeHeader(QStringLiteral("easy_reg.h"), 4, 2470);
    Tool tool(profile());
    ASSERT_TRUE(tool.actions.openPath(path));
    tool.setChannel(2421);
    tool.prompts.unsaved = {UnsavedChoice::Cancel};
    EXPECT_FALSE(tool.actions.importHeaderPath(header));
    EXPECT_EQ(tool.prompts.askedAbout, QStringList {QStringLiteral("bench.zr540")});
    EXPECT_EQ(tool.record().number(config::key::channel), 2421);
}

// Runs only as a child process of the recovery tests below, as one running copy of the
// tool: opens the file it is given (or stays on the first row), sets the channel, waits for
// the autosave and then waits to be killed.
TEST(DocumentRecoveryChild, EditsAndWaitsToBeKilled)
{
    const QString profile = qEnvironmentVariable("ZR_RECOVERY_PROFILE");
    if (profile.isEmpty())
        GTEST_SKIP() << "runs as the child process of DocumentActionsTest's recovery tests";
    // Named as the program is: its lock then names an application other than this executable.
    QCoreApplication::setApplicationName(QStringLiteral("ZR540 code generation tool"));
    Tool tool(profile);
    if (const QString file = qEnvironmentVariable("ZR_RECOVERY_FILE"); !file.isEmpty())
        ASSERT_TRUE(tool.actions.openPath(file));
    tool.setChannel(qEnvironmentVariableIntValue("ZR_RECOVERY_CHANNEL"));
    ASSERT_TRUE(tool.waitForAutosave());
    std::printf("AUTOSAVED %s\n", tool.documents.autosavePath().toUtf8().constData());
    std::fflush(stdout);
    QTest::qWait(60000);
}

// A running copy of the tool in a process of its own, on the test's profile folder.
class RunningCopy {
public:
    // Starts this same executable with a filter that picks the child test alone, and passes the
    // profile, file and channel through the environment.
    RunningCopy(const QString& profile, int channel, const QString& file = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZR_RECOVERY_PROFILE"), profile);
        env.insert(QStringLiteral("ZR_RECOVERY_FILE"), file);
        env.insert(QStringLiteral("ZR_RECOVERY_CHANNEL"), QString::number(channel));
        m_process.setProcessEnvironment(env);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=DocumentRecoveryChild.EditsAndWaitsToBeKilled")});
    }
    // Ends the child even when a failed ASSERT leaves the test early, so it does not go on holding
    // the profile.
    ~RunningCopy() { kill(); }

    // Until its autosave is written; false when it ended first.
    bool waitForAutosave()
    {
        if (!m_process.waitForStarted())
            return false;
        (void)QTest::qWaitFor([&] {
            m_said += m_process.readAllStandardOutput();
            return m_said.contains("AUTOSAVED") || m_process.state() == QProcess::NotRunning;
        }, 30000);
        return m_said.contains("AUTOSAVED");
    }
    QString said() { return QString::fromUtf8(m_said + m_process.readAllStandardError()); }
    QString autosavePath() const
    {
        const auto start = m_said.indexOf("AUTOSAVED ") + 10;
        // Trimmed of the carriage return that a Windows program's text output puts before '\n'.
        return QString::fromUtf8(m_said.mid(start, m_said.indexOf('\n', start) - start)).trimmed();
    }
    void kill()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

private:
    QProcess m_process;
    QByteArray m_said;
};

TEST_F(DocumentActionsTest, RecoveryAfterTheToolWasKilled)
{
    for (const bool restore : {true, false}) {
        SCOPED_TRACE(restore);
        const QString path = writeFile(QStringLiteral("killed.zr540"), 0, 2420);
        const QByteArray saved = contentsOf(path);

        RunningCopy copy(profile(), 2470, path);
        ASSERT_TRUE(copy.waitForAutosave()) << copy.said().toStdString();
        copy.kill();

        // Started again on the same profile.
        Tool tool(profile());
        tool.prompts.restore = restore;
        tool.actions.offerRecovery();
        EXPECT_EQ(tool.prompts.restoreQuestions, 1);
        EXPECT_EQ(tool.prompts.restoreAskedAbout, QStringList {QStringLiteral("killed.zr540")});
        if (restore) {
            EXPECT_EQ(tool.record().number(config::key::channel), 2470);
            EXPECT_EQ(tool.window.windowTitle(), QStringLiteral("killed.zr540* - ") + kTitle);
            // This copy keeps it now, under its own name.
            EXPECT_EQ(autosavesInProfile(), QStringList {QFileInfo(tool.documents.autosavePath()).fileName()});
        } else {
            // The start is the usual one: the first row, no document.
            EXPECT_EQ(tool.record().number(config::key::channel), 2402);
            EXPECT_EQ(tool.page->model().selectedRow(), 0);
            EXPECT_EQ(tool.window.windowTitle(), kTitle);
            EXPECT_TRUE(autosavesInProfile().isEmpty());
        }
        // The killed copy's file goes with either answer: restored, it is replaced by this copy's
        // own autosave, and declined, it is discarded.
        EXPECT_FALSE(QFileInfo::exists(copy.autosavePath()));
        EXPECT_TRUE(tool.documents.leftAutosaves().empty());
        // Restoring brings the edit to the page only; the user's file changes when the user saves.
        EXPECT_EQ(contentsOf(path), saved);
        // Removes this copy's own autosave, so that the second pass again finds exactly one to ask
        // about.
        tool.documents.closeCleanly();
    }
}

// Two copies running at once each keep their own autosave. A killed copy's is offered to the
// next start; a living copy's is never offered, and a clean close takes only its own.
TEST_F(DocumentActionsTest, EveryRunningCopyHasItsOwnAutosave)
{
    RunningCopy living(profile(), 2471);
    RunningCopy killed(profile(), 2472);
    ASSERT_TRUE(living.waitForAutosave()) << living.said().toStdString();
    ASSERT_TRUE(killed.waitForAutosave()) << killed.said().toStdString();
    ASSERT_NE(living.autosavePath(), killed.autosavePath());
    EXPECT_TRUE(contentsOf(living.autosavePath()).contains("\"channel\": 2471,"));
    EXPECT_TRUE(contentsOf(killed.autosavePath()).contains("\"channel\": 2472,"));
    {
        Tool next(profile());
        next.actions.offerRecovery();
        EXPECT_EQ(next.prompts.restoreQuestions, 0) << "both copies still run";
    }
    killed.kill();

    Tool next(profile());
    next.prompts.restore = true;
    next.actions.offerRecovery();
    // The killed copy had no file open, so the question names none.
    EXPECT_EQ(next.prompts.restoreAskedAbout, QStringList {QString()});
    EXPECT_EQ(next.record().number(config::key::channel), 2472);
    EXPECT_FALSE(QFileInfo::exists(killed.autosavePath()));
    EXPECT_TRUE(contentsOf(living.autosavePath()).contains("\"channel\": 2471,"));

    // Two controllers of one process write two files as well.
    Tool other(profile());
    other.setChannel(2473);
    next.setChannel(2474);
    ASSERT_TRUE(other.waitForAutosave());
    // Waits for the content and not merely for an autosave, because this copy may already have one
    // from the recovery, holding 2472.
    ASSERT_TRUE(QTest::qWaitFor([&] { return contentsOf(next.documents.autosavePath()).contains("\"channel\": 2474,"); }, 5000));
    EXPECT_NE(other.documents.autosavePath(), next.documents.autosavePath());
    EXPECT_TRUE(contentsOf(other.documents.autosavePath()).contains("\"channel\": 2473,"));
    // The other controller lives in the same process and still counts as running, so its autosave
    // is not listed as left behind.
    EXPECT_TRUE(next.documents.leftAutosaves().empty());

    next.documents.closeCleanly();
    EXPECT_FALSE(QFileInfo::exists(next.documents.autosavePath()));
    EXPECT_TRUE(other.documents.hasAutosave());
    EXPECT_TRUE(QFileInfo::exists(living.autosavePath()));

    living.kill();
    Tool last(profile());
    // No restore answer was set, so the offer is declined, and the file of the copy just killed
    // must be gone afterwards.
    last.actions.offerRecovery();
    EXPECT_EQ(last.prompts.restoreQuestions, 1) << "the living copy of this process is not offered";
    EXPECT_FALSE(QFileInfo::exists(living.autosavePath())) << "not restored: discarded";
    EXPECT_TRUE(other.documents.hasAutosave());
}

// Several copies ended without closing: each is offered. Only one configuration fits the page,
// so restoring the next one asks about the one restored before, as closing would.
TEST_F(DocumentActionsTest, EveryLeftAutosaveIsOfferedInTurn)
{
    struct Row {
        const char* name;
        UnsavedChoice aboutTheFirst;
        int channelShown;
        int autosavesLeft; // besides the restoring copy's own
    };
    const Row rows[] = {
        {"the first dropped", UnsavedChoice::Discard, 2481, 0},
        {"cancelled: the second stays for a later start", UnsavedChoice::Cancel, 2482, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const int channel : {2481, 2482}) { // ended without closing, one after the other
            Tool copy(profile());
            copy.setChannel(channel);
            ASSERT_TRUE(copy.waitForAutosave());
        }
        Tool tool(profile());
        tool.prompts.restore = true;
        tool.prompts.unsaved = {row.aboutTheFirst};
        tool.actions.offerRecovery();
        EXPECT_EQ(tool.prompts.restoreQuestions, 2);
        EXPECT_EQ(tool.prompts.askedAbout, QStringList {QStringLiteral("未命名")})
            << "asked once, about the newest, restored first";
        EXPECT_EQ(tool.record().number(config::key::channel), row.channelShown);
        EXPECT_EQ(tool.documents.leftAutosaves().size(), static_cast<std::size_t>(row.autosavesLeft));
        tool.documents.closeCleanly();
        for (auto& left : tool.documents.leftAutosaves())
            tool.documents.discard(left);
    }
}

// Earlier versions kept one "autosave.zr540" for every copy, its document in the store.
TEST_F(DocumentActionsTest, TheSingleAutosaveOfAnEarlierVersionIsOffered)
{
    const QString path = writeFile(QStringLiteral("older.zr540"), 4, 2466);
    QDir().mkpath(profile());
    ASSERT_TRUE(QFile::copy(path, QDir(profile()).filePath(QStringLiteral("autosave.zr540"))));
    {
        // The store is closed again at the end of this block, before the Tool opens its own on the
        // same folder.
        host::KeyValueStore store(profile());
        ASSERT_TRUE(store.set(QString::fromLatin1(flows::kAutosaveDocumentKey), path));
    }
    Tool tool(profile());
    tool.prompts.restore = true;
    tool.actions.offerRecovery();
    EXPECT_EQ(tool.prompts.restoreAskedAbout, QStringList {QStringLiteral("older.zr540")});
    EXPECT_EQ(tool.record().number(config::key::channel), 2466);
    EXPECT_EQ(tool.window.windowTitle(), QStringLiteral("older.zr540* - ") + kTitle);
    // The restored configuration now lies under this copy's own name, and the shared file is gone.
    EXPECT_EQ(autosavesInProfile(), QStringList {QFileInfo(tool.documents.autosavePath()).fileName()});
    // The key is emptied and not removed: a key that did not exist would give "unset" and fail the
    // comparison.
    EXPECT_EQ(tool.store.get(QString::fromLatin1(flows::kAutosaveDocumentKey)).value_or(QStringLiteral("unset")), QString());
}

} // namespace
} // namespace zr::ui
