// Configuration files in the window: the unsaved-changes guard on close and on open, a
// failed save, dropped files, the title, exports, autosave, and recovery after the tool was killed.
#include "addresstab.h"
#include "appidentity.h"
#include "basicsettingtab.h"
#include "commandchannel.h"
#include "configfile.h"
#include "configlistview.h"
#include "documentactions.h"
#include "documentcontroller.h"
#include "documentprompts.h"
#include "exportbutton.h"
#include "filescope.h"
#include "pageflows.h"
#include "homepage.h"
#include "keyvaluestore.h"
#include "mainwindow.h"
#include "messagenotice.h"
#include "messages.h"
#include "multipipeaddresseditor.h"
#include "presets.h"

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

#include <csignal>
#include <deque>
#include <sys/resource.h>

namespace zr::ui {
namespace {

const QString kTitle = QString::fromUtf8(host::kWindowTitle);

class ScriptedPrompts final : public DocumentPrompts {
public:
    std::deque<std::optional<QString>> opens;
    std::deque<std::optional<QString>> saves;
    std::deque<UnsavedChoice> unsaved;
    bool restore = false;
    QStringList askedAbout; // the file of every unsaved-changes question
    int restoreQuestions = 0;

    std::optional<QString> openPath(const QString&) override { return next(opens); }
    std::optional<QString> savePath(const QString&) override { return next(saves); }
    UnsavedChoice askUnsaved(const QString& fileName) override
    {
        askedAbout << fileName;
        if (unsaved.empty())
            return UnsavedChoice::Cancel;
        const UnsavedChoice choice = unsaved.front();
        unsaved.pop_front();
        return choice;
    }
    bool askRestore() override
    {
        ++restoreQuestions;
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
        page->start();
        documents.startTracking();
    }

    const config::ChipConfig& record() const { return page->model().record(); }
    void setChannel(int channel) { page->model().formData().set(config::key::channel, channel); }

    host::FileScope scope;
    host::CommandChannel channel;
    host::KeyValueStore store;
    ScriptedPrompts prompts;
    config::EditorModel model;
    service::PageFlows flows;
    service::DocumentController documents;
    host::MainWindow window {scope};
    HomePage* page;
    DocumentActions actions;
};

class DocumentActionsTest : public ::testing::Test {
protected:
    // A file holding preset `row` (0 based) with `channel`.
    QString writeFile(const QString& name, int row, int channel)
    {
        Tool source(profile());
        source.page->model().selectRow(row);
        source.setChannel(channel);
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(config::writeConfigFile(source.page->model().document())));
        return path;
    }

    static QByteArray contentsOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString profile() const { return QDir(folder.path()).filePath(QStringLiteral("profile")); }

    QTemporaryDir dir;
    QDir folder {dir.path()};
};

TEST_F(DocumentActionsTest, TitleNamesTheDocumentAndMarksUnsavedChanges)
{
    const QString path = writeFile(QStringLiteral("bench.zr540"), 1, 2420);
    Tool tool(profile());
    EXPECT_EQ(tool.window.windowTitle(), kTitle);
    tool.setChannel(2430); // edits without a document leave the fixed title
    EXPECT_EQ(tool.window.windowTitle(), kTitle);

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
    QTest::qWait(50);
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
    ASSERT_FALSE(QFileInfo::exists(profile()));
    tool.setChannel(2430);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tool.documents.hasRecovery(); }, 5000));
}

// An autosave that cannot be written is told once, not at every edit, until one succeeds.
TEST_F(DocumentActionsTest, AFailingAutosaveIsToldOnce)
{
    {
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
    QTest::qWait(static_cast<int>(service::DocumentController::kAutosaveDelayMs * 1.5));
    EXPECT_EQ(MessageNotice::noticesOf(&tool.window).size(), 1);

    ASSERT_TRUE(QFile::remove(profile()));
    tool.setChannel(2432);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tool.documents.hasRecovery(); }, 5000));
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
        QTest::qWait(1100); // the autosave is written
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
    EXPECT_TRUE(tool.prompts.askedAbout.isEmpty());
}

TEST_F(DocumentActionsTest, OpeningAnotherFileAsksFirstAndCancelKeepsTheConfiguration)
{
    const QString first = writeFile(QStringLiteral("first.zr540"), 0, 2420);
    const QString second = writeFile(QStringLiteral("second.zr540"), 4, 2466);
    Tool tool(profile());
    ASSERT_TRUE(tool.actions.openPath(first));
    tool.setChannel(2401);

    tool.prompts.unsaved = {UnsavedChoice::Cancel};
    tool.prompts.opens = {second};
    tool.actions.openAction()->trigger();
    EXPECT_EQ(tool.record().number(config::key::channel), 2401);
    EXPECT_EQ(tool.documents.path(), first);
    EXPECT_EQ(tool.prompts.opens.size(), 1u) << "the file dialog comes after the question";

    tool.prompts.unsaved = {UnsavedChoice::Discard};
    tool.actions.openAction()->trigger();
    EXPECT_EQ(tool.record().number(config::key::channel), 2466);
    EXPECT_EQ(tool.record().number(config::key::chipMode), 1);
    EXPECT_EQ(tool.window.windowTitle(), QStringLiteral("second.zr540 - ") + kTitle);
    EXPECT_TRUE(contentsOf(first).contains("\"channel\": 2420,"));
    EXPECT_EQ(tool.prompts.askedAbout, (QStringList {QStringLiteral("first.zr540"), QStringLiteral("first.zr540")}));
}

TEST_F(DocumentActionsTest, AFailedSaveShowsTheErrorKeepsTheOldFileAndTheModifiedMarker)
{
    const QString path = writeFile(QStringLiteral("full.zr540"), 0, 2420);
    const QByteArray old = contentsOf(path);
    Tool tool(profile());
    ASSERT_TRUE(tool.actions.openPath(path));
    tool.setChannel(2450);

    {
        // A disk that fills up: no file may grow past a few bytes while the save runs.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit small {64, limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
        EXPECT_FALSE(tool.actions.save());
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previous);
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

TEST_F(DocumentActionsTest, DroppingAConfigurationFileOpensIt)
{
    const QString path = writeFile(QStringLiteral("dropped.zr540"), 5, 2480);
    const QString other = folder.filePath(QStringLiteral("notes.txt"));
    QFile(other).open(QIODevice::WriteOnly);
    Tool tool(profile());
    const auto drop = [&](const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&tool.window, &enter); // the drag's target is chosen on entering
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&tool.window, &event);
    };
    drop(other);
    EXPECT_EQ(tool.window.windowTitle(), kTitle);
    EXPECT_EQ(tool.page->model().selectedRow(), 0);

    drop(path);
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
    QFile::remove(lost);

    std::unique_ptr<QMenu> menu(tool.actions.contextMenu(tool.page));
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(texts, (QStringList {QStringLiteral("打开配置文件..."), QStringLiteral("保存"), QStringLiteral("另存为..."),
                                   QStringLiteral("|"), QStringLiteral("&1  ") + QDir::toNativeSeparators(kept),
                                   QStringLiteral("&2  ") + QDir::toNativeSeparators(lost)}));

    // A recent file that is gone leaves the list and the configuration stays.
    menu->actions().last()->trigger();
    EXPECT_EQ(tool.documents.recentFiles(), QStringList {kept});
    EXPECT_EQ(tool.documents.path(), kept);
    EXPECT_EQ(tool.record().number(config::key::channel), 2420);
}

// Runs only as the child process of the recovery test below: opens the file it is given,
// edits it, waits for the autosave and then waits to be killed.
TEST(DocumentRecoveryChild, EditsAndWaitsToBeKilled)
{
    const QString profile = qEnvironmentVariable("ZR_RECOVERY_PROFILE");
    if (profile.isEmpty())
        GTEST_SKIP() << "runs as the child process of DocumentActionsTest.RecoveryAfterTheToolWasKilled";
    Tool tool(profile);
    ASSERT_TRUE(tool.actions.openPath(qEnvironmentVariable("ZR_RECOVERY_FILE")));
    tool.setChannel(2470);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(tool.documents.autosavePath()); }, 10000));
    std::printf("AUTOSAVED\n");
    std::fflush(stdout);
    QTest::qWait(60000);
}

TEST_F(DocumentActionsTest, RecoveryAfterTheToolWasKilled)
{
    for (const bool restore : {true, false}) {
        SCOPED_TRACE(restore);
        const QString path = writeFile(QStringLiteral("killed.zr540"), 0, 2420);
        const QByteArray saved = contentsOf(path);

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZR_RECOVERY_PROFILE"), profile());
        env.insert(QStringLiteral("ZR_RECOVERY_FILE"), path);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=DocumentRecoveryChild.EditsAndWaitsToBeKilled")});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray said;
        (void)QTest::qWaitFor([&] {
            said += child.readAllStandardOutput();
            return said.contains("AUTOSAVED") || child.state() == QProcess::NotRunning;
        }, 30000);
        ASSERT_TRUE(said.contains("AUTOSAVED")) << said.toStdString() << child.readAllStandardError().toStdString();
        child.kill();
        ASSERT_TRUE(child.waitForFinished());

        // Started again on the same profile.
        Tool tool(profile());
        tool.prompts.restore = restore;
        tool.actions.offerRecovery();
        EXPECT_EQ(tool.prompts.restoreQuestions, 1);
        if (restore) {
            EXPECT_EQ(tool.record().number(config::key::channel), 2470);
            EXPECT_EQ(tool.window.windowTitle(), QStringLiteral("killed.zr540* - ") + kTitle);
        } else {
            // The start is the usual one: the first row, no document.
            EXPECT_EQ(tool.record().number(config::key::channel), 2402);
            EXPECT_EQ(tool.page->model().selectedRow(), 0);
            EXPECT_EQ(tool.window.windowTitle(), kTitle);
            EXPECT_FALSE(tool.documents.hasRecovery());
        }
        EXPECT_EQ(contentsOf(path), saved);
        tool.documents.closeCleanly();
    }
}

} // namespace
} // namespace zr::ui
