// The two interface languages: every text the window can show is English once English is
// chosen, and the Chinese of the default comes back unchanged, at once, without a restart;
// the choice is kept in the store; Qt's own texts follow; and the Linguist file, brought up
// to date from the sources as `update_translations` does, has a finished translation for
// every text, so that a text added without its translation fails here. Every problem the
// configuration core and the generator report is worded in both languages, the English as
// `zr540` words it, and neither core holds a Chinese word of its own.
#include "host/dialogprovider.h"
#include "ui/page/basicsettingtab.h"
#include "ui/codepreview/codepreview.h"
#include "ui/configlist/configlistview.h"
#include "ui/page/exportbutton.h"
#include "ui/formcontrols/helpicon.h"
#include "ui/document/historyactions.h"
#include "ui/common/messagenotice.h"
#include "ui/common/noticewords.h"
#include "ui/common/problemwords.h"
#include "config/problem.h"
#include "tests/ui/support/testwindow.h"
#include "ui/page/timinghelp.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <set>

namespace zr::ui {
namespace {

using test::TestWindow;

// The menu names each language in its own words.
const QStringList kOwnNames {QStringLiteral("语言 / Language"), QStringLiteral("中文")};

// Works on UTF-16 units and counts CJK punctuation, the ideographs from U+3400 to U+9FFF and the
// full-width forms. A full-width colon (U+FF1A) left behind in an English text is therefore found,
// while an ASCII colon (U+003A) is not. Characters stored as surrogate pairs lie outside these
// ranges.
bool hasChinese(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x303f) || (u >= 0x3400 && u <= 0x9fff) || (u >= 0xff00 && u <= 0xffef))
            return true;
    }
    return false;
}

// Every text a user or a screen reader meets in the shown widgets under `root`, each with
// where it was found.
QStringList shownTexts(QWidget* root)
{
    QStringList texts;
    // Entries have the form "class name: text", for example "zr::ui::ExportButton 导出配置文件: 导出配置文件".
    // The English test cuts at the first ": ", so changing this separator means changing that cut
    // as well. Empty texts are left out.
    const auto add = [&texts](const QObject* where, const QString& text) {
        if (!text.isEmpty())
            texts << where->metaObject()->className() + QStringLiteral(" ") + where->objectName() + QStringLiteral(": ") + text;
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren returns descendants without the widget itself, so the root is put in front;
    // otherwise a tool tip or accessible name set on the window or dialog would be missed.
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // isVisible is false for a widget on a tab that is not current, which is why everyText
        // walks through the tabs and opens the preview before reading it. Menus are read from
        // their actions in menuTexts instead.
        if (!w->isVisible() || qobject_cast<QMenu*>(w))
            continue;
        add(w, w->accessibleName());
        add(w, w->accessibleDescription());
        add(w, w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w))
            add(w, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            add(w, button->text());
        if (auto* line = qobject_cast<QLineEdit*>(w))
            add(w, line->placeholderText());
        if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                add(w, bar->tabText(i));
        }
        // The drop-down list of a closed combo box is not visible and would be skipped above, so
        // its entries are read from the box itself.
        if (auto* select = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < select->count(); ++i)
                add(w, select->itemText(i));
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            const QAbstractItemModel* model = view->model();
            for (int c = 0; c < model->columnCount(); ++c)
                add(w, model->headerData(c, Qt::Horizontal).toString());
            // The rows of a tree with the rows under them.
            const std::function<void(const QModelIndex&)> addRows = [&](const QModelIndex& parent) {
                // The lambda calls itself for the rows below, which is why it is held in a
                // std::function that it can capture by reference. A row without children ends the
                // recursion, because its rowCount is 0.
                for (int r = 0; r < model->rowCount(parent); ++r) {
                    for (int c = 0; c < model->columnCount(parent); ++c) {
                        add(w, model->index(r, c, parent).data().toString());
                        add(w, model->index(r, c, parent).data(Qt::AccessibleTextRole).toString());
                    }
                    // Child rows hang under the first column by Qt's model convention, so the
                    // descent takes column 0 whatever the number of columns.
                    addRows(model->index(r, 0, parent));
                }
            };
            // An invalid index stands for the model's root, so the walk starts with the top-level
            // rows.
            addRows({});
        }
    }
    return texts;
}

// Goes down into submenus, so the language menu's entries are included. A QAction without a tool
// tip of its own derives one from its text; the comparison with the text keeps such repeats out,
// and separators drop out because their text is empty.
QStringList menuTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->text().isEmpty())
            texts << QStringLiteral("menu: ") + action->text();
        if (!action->toolTip().isEmpty() && action->toolTip() != action->text())
            texts << QStringLiteral("menu tip: ") + action->toolTip();
        if (action->menu())
            texts << menuTexts(*action->menu());
    }
    return texts;
}

// The texts of the modal dialog `ask` opens; the dialog is closed unanswered.
QStringList dialogTexts(const std::function<void()>& ask)
{
    QStringList texts;
    // The timer has to be set before ask() runs, because a modal dialog blocks there in its own
    // event loop. The zero timeout fires inside that loop, when the dialog is already the active
    // modal widget, and the texts are collected by reference for the return below.
    QTimer::singleShot(0, [&texts] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        texts = shownTexts(dialog);
        texts << dialog->windowTitle();
        // The dialog has to be ended here in either branch, or ask() would not return and the test
        // would hang. The texts of a message box are also taken from its properties, and reject()
        // leaves its question without a choice.
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            texts << box->text() << box->informativeText();
            box->reject();
        } else {
            dialog->close();
        }
    });
    ask();
    return texts;
}

// Every notice the flows can send, worded.
QStringList noticeTexts()
{
    QStringList texts;
    using What = flows::Notice::What;
    for (const What what : {What::NothingToExport, What::HeaderExportFailed, What::HeaderReadFailed,
                            What::HeaderSaveFailed, What::HeaderSaved, What::ProjectRequestFailed, What::ProjectExportCancelled,
                            What::ProjectWriteFailed, What::ProjectArchiveWritten, What::ProjectUnpackFailed,
                            What::ProjectExported}) {
        flows::Notice notice;
        notice.what = what;
        notice.detail = QStringLiteral("HTTP 400: txLen: has no value");
        notice.unansweredService = QStringLiteral("http://127.0.0.1:8081/zr540/");
        texts << QStringLiteral("notice: ") + Notices::wordsOf(notice).text;
    }
    return texts;
}

class LanguageTest : public ::testing::Test {
protected:
    // Everything the window can show: each tab, the preview, the context menu with its
    // undo, redo and language menu, the timing help, the notices, the document prompts and a notice shown.
    QStringList everyText()
    {
        QStringList texts;
        tool.showEachTab([&](int) { texts << shownTexts(&tool.window); });
        tool.page->tabs()->setCurrentIndex(HomePage::kBasicSettingTabIndex);
        texts << QStringLiteral("help: ") + tool.page->basicSettingTab()->spiClkHelp()->richText();

        tool.page->showPreview();
        texts << shownTexts(tool.page->preview());
        tool.page->hidePreview();

        std::unique_ptr<QMenu> menu(tool.actions.contextMenu(tool.page));
        texts << menuTexts(*menu);
        texts << noticeTexts();
        texts << Notices::serviceUnreachableNote(QStringLiteral("http://127.0.0.1:8081/zr540/"));

        host::NativeDialogProvider dialogs;
        NativeDocumentPrompts prompts(&tool.window, dialogs);
        texts << dialogTexts([&] { prompts.askUnsaved(QStringLiteral("bench.zr540")); });
        texts << dialogTexts([&] { prompts.askRestore({}, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))); });
        texts << QStringLiteral("title: ") + tool.window.windowTitle();

        // A failure told in a notice: the prefix is the window's, the reason the core's.
        tool.actions.openPath(QDir(tool.profile.path()).filePath(QStringLiteral("missing.zr540")));
        for (const MessageNotice* notice : MessageNotice::noticesOf(&tool.window))
            texts << QStringLiteral("shown notice: ") + notice->text();
        qDeleteAll(MessageNotice::noticesOf(&tool.window));
        return texts;
    }

    // The undo and redo actions are added before a test body builds a context menu, so menuTexts
    // finds them there.
    void SetUp() override { tool.actions.addMenuActions({history.undoAction(), history.redoAction()}); }

    // Must stay declared before history, which is built from its page and window. Members are
    // destroyed in reverse order, so history goes while both still exist.
    TestWindow tool;
    // The undo and redo the program puts first in the context menu.
    HistoryActions history {*tool.page, tool.window};
};

TEST_F(LanguageTest, EveryTextTheWindowShowsIsEnglishInEnglish)
{
    TestWindow::switchTo(InterfaceLanguage::English);
    QStringList untranslated;
    for (const QString& text : everyText()) {
        // Cuts off the place where the text was found, since an object name may itself be Chinese:
        // "zr::ui::ExportButton 导出配置文件: Export Config" leaves "Export Config".
        const QString shown = text.mid(text.indexOf(QStringLiteral(": ")) + 2);
        if (hasChinese(shown) && !kOwnNames.contains(shown))
            untranslated << text;
    }
    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(u'\n').toStdString();
    // The texts are there, not merely free of Chinese.
    EXPECT_EQ(tool.page->basicSettingTab()->headerExportButton()->text(), QStringLiteral("Export Config"));
    EXPECT_EQ(tool.actions.openAction()->toolTip(), QStringLiteral("Open configuration file (Ctrl+O)"));
    EXPECT_EQ(history.undoAction()->text(), QStringLiteral("Undo"));
}

TEST_F(LanguageTest, TheChineseTextsComeBackUnchangedWithoutARestart)
{
    // Taken before any switch, so it holds the texts of the default language as the window was
    // first built, not those of a retranslation.
    const QStringList chinese = everyText();
    EXPECT_TRUE(chinese.contains(QStringLiteral("zr::ui::ExportButton 导出配置文件: 导出配置文件")));
    TestWindow::switchTo(InterfaceLanguage::English);
    // Shows that the switch really changed texts; without this, a switch that did nothing would
    // pass the comparison below.
    EXPECT_NE(everyText(), chinese);
    TestWindow::switchTo(InterfaceLanguage::Chinese);
    const QStringList again = everyText();
    QStringList differences;
    // Runs to the end of the longer list. QList::value gives an empty string past the end, so a
    // text that is missing or extra is reported as a difference instead of being read out of
    // range.
    for (qsizetype i = 0; i < std::max(chinese.size(), again.size()); ++i) {
        const QString before = chinese.value(i), after = again.value(i);
        if (before != after)
            differences << before + QStringLiteral("  ->  ") + after;
    }
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
}

// English applied before the window is built, as the program applies a stored choice.
struct EnglishFirst {
    EnglishFirst() { TestWindow::switchTo(InterfaceLanguage::English); }
};

class BuiltInEnglishTest : private EnglishFirst, public LanguageTest {};

// Each view writes its texts in one place for both roads: a window built in English shows
// what it shows once switched away and back.
TEST_F(BuiltInEnglishTest, AWindowBuiltInEnglishShowsWhatASwitchToEnglishShows)
{
    const QStringList built = everyText();
    EXPECT_TRUE(built.contains(QStringLiteral("zr::ui::ExportButton 导出配置文件: Export Config")));
    TestWindow::switchTo(InterfaceLanguage::Chinese);
    TestWindow::switchTo(InterfaceLanguage::English);
    const QStringList switched = everyText();
    QStringList differences;
    for (qsizetype i = 0; i < std::max(built.size(), switched.size()); ++i) {
        const QString before = built.value(i), after = switched.value(i);
        if (before != after)
            differences << before + QStringLiteral("  ->  ") + after;
    }
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
}

TEST_F(LanguageTest, TheMenuAppliesTheChoiceAtOnceAndTheStoreKeepsIt)
{
    EXPECT_EQ(tool.language.stored(), InterfaceLanguage::Chinese);
    std::unique_ptr<QMenu> menu(tool.actions.contextMenu(tool.page));
    QMenu* languages = menu->findChild<QMenu*>(QStringLiteral("languageMenu"));
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(languages->title(), QStringLiteral("语言 / Language"));
    QAction* english = languages->findChild<QAction*>(QStringLiteral("en"));
    ASSERT_NE(english, nullptr);
    EXPECT_FALSE(english->isChecked());

    english->trigger();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(TestWindow::translators().applied(), InterfaceLanguage::English);
    EXPECT_EQ(tool.page->basicSettingTab()->projectExportButton()->text(), QStringLiteral("Export Project"));
    EXPECT_EQ(tool.store.get(QString::fromLatin1(kLanguageKey)), QStringLiteral("en"));
    // The next start reads it back.
    host::KeyValueStore again(tool.profile.path());
    EXPECT_EQ(LanguageChoice(again, TestWindow::translators()).stored(), InterfaceLanguage::English);

    std::unique_ptr<QMenu> next(tool.actions.contextMenu(tool.page));
    EXPECT_TRUE(next->findChild<QAction*>(QStringLiteral("en"))->isChecked());
    next->findChild<QAction*>(QStringLiteral("zh"))->trigger();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(tool.page->basicSettingTab()->projectExportButton()->text(), QStringLiteral("导出工程代码"));
    EXPECT_EQ(tool.store.get(QString::fromLatin1(kLanguageKey)), QStringLiteral("zh"));
}

// Qt's own texts (the line edits' menus, the dialogs' standard buttons) are Chinese in Chinese.
TEST_F(LanguageTest, QtsOwnTextsFollowTheLanguage)
{
    QLineEdit line;
    const auto firstEntry = [&line] {
        // The caller owns the menu that Qt creates. Building it anew for each call gives texts in
        // the language applied at that moment, so the line edit need not be shown or told of the
        // change.
        std::unique_ptr<QMenu> menu(line.createStandardContextMenu());
        return menu->actions().first()->text();
    };
    TestWindow::switchTo(InterfaceLanguage::Chinese);
    EXPECT_TRUE(hasChinese(firstEntry())) << firstEntry().toStdString();
    EXPECT_TRUE(hasChinese(QCoreApplication::translate("QPlatformTheme", "Cancel")));
    TestWindow::switchTo(InterfaceLanguage::English);
    // Compares the beginning only, because Qt can append the shortcut to the entry's text.
    EXPECT_TRUE(firstEntry().startsWith(QStringLiteral("&Undo"))) << firstEntry().toStdString();
    // translate returns the source text when no translation is found, so this holds once the
    // Chinese texts of Qt are no longer installed.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

QStringList placeholdersOf(const QString& text);

// The problems are values in the core; the window has its own words for each, in both
// languages. A problem added to config/problem.h without them, a pattern whose English
// differs from what zr540 prints, or one whose placeholders do not match fails here.
TEST(ProblemWords, EveryProblemOfTheCoreIsWordedInBothLanguages)
{
    // Words that are the same in every language: a value shown as it is, JSON's null.
    const std::set<config::ProblemId> sameInEvery {config::ProblemId::Verbatim, config::ProblemId::KindNull};
    QStringList faults;
    TestWindow::switchTo(InterfaceLanguage::Chinese);
    for (const config::ProblemEntry& entry : config::problemCatalogue()) {
        const QString name = QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size()));
        const QString english = QString::fromUtf8(entry.english.data(), qsizetype(entry.english.size()));
        const ProblemWords::SourceText source = ProblemWords::sourcePatternOf(entry.id);
        if (!source.source) {
            faults << name + QStringLiteral(": no words in ui/common/problemwords.cpp");
            continue;
        }
        const QString chinese = QCoreApplication::translate("Problems", source.source, source.comment);
        if (!hasChinese(chinese) && !sameInEvery.contains(entry.id) && english.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}"))))
            faults << name + QStringLiteral(": the Chinese window shows \"") + chinese + u'"';
        if (placeholdersOf(chinese) != placeholdersOf(english))
            faults << name + QStringLiteral(": the placeholders of \"") + chinese + QStringLiteral("\" and \"") + english
                    + QStringLiteral("\" differ");
    }
    TestWindow::switchTo(InterfaceLanguage::English);
    for (const config::ProblemEntry& entry : config::problemCatalogue()) {
        const ProblemWords::SourceText source = ProblemWords::sourcePatternOf(entry.id);
        const QString english = QString::fromUtf8(entry.english.data(), qsizetype(entry.english.size()));
        if (source.source && QCoreApplication::translate("Problems", source.source, source.comment) != english)
            faults << QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size()))
                    + QStringLiteral(": the English window shows \"")
                    + QCoreApplication::translate("Problems", source.source, source.comment)
                    + QStringLiteral("\" where zr540 says \"") + english + u'"';
    }
    TestWindow::switchTo(InterfaceLanguage::Chinese);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// A problem is worded with its arguments and parts in place, the same value in either language.
TEST(ProblemWords, AProblemMadeOfPartsIsWordedWholeInEachLanguage)
{
    using config::ProblemId;
    const config::FileProblem problem {
        "rxAddr", config::withParts(config::problemOf(ProblemId::InPipe, 2),
                                    {config::withParts(config::problemOf(ProblemId::ExpectedNumber, "\"%1\""),
                                                       {config::problemOf(ProblemId::KindText)})}),
        12};
    TestWindow::switchTo(InterfaceLanguage::Chinese);
    EXPECT_EQ(ProblemWords::of(problem), QStringLiteral("第 12 行: rxAddr: 通道 2: 应为数字，实为文本（\"%1\"）"));
    EXPECT_EQ(ProblemWords::of(config::problemOf(ProblemId::AutoDelayNotMultiple, 250)),
              QStringLiteral("自动延时必须为250的倍数"));
    TestWindow::switchTo(InterfaceLanguage::English);
    // The English window and zr540 say the same.
    EXPECT_EQ(ProblemWords::linesOf(QStringLiteral("radio.zr540"), {problem}).join(u'\n').toStdString(),
              config::problemLines("radio.zr540", {problem}));
    EXPECT_EQ(ProblemWords::of(problem).toStdString(), "line 12: rxAddr: pipe 2: expected a number, got a text (\"%1\")");
    TestWindow::switchTo(InterfaceLanguage::Chinese);
}

// The cores word nothing themselves: a Chinese text in config/ or generator/ is a message
// that only one language has. The field table's captions and the option tables' labels are
// the chip's names as the form shows them, which the window translates where it shows them.
TEST(ProblemWords, TheCoresHoldNoTextInOneLanguageOnly)
{
    const QStringList names {QStringLiteral("config/fieldtable.cpp"), QStringLiteral("config/optiontables.cpp")};
    QStringList found;
    int files = 0;
    for (const char* folder : {"/config", "/generator"}) {
        QDirIterator it(QStringLiteral(ZR_SOURCE_DIR) + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            ++files;
            if (std::ranges::any_of(names, [&](const QString& name) { return it.filePath().endsWith(name); }))
                continue;
            int line = 0;
            for (const QByteArray& bytes : file.readAll().split('\n')) {
                ++line;
                if (hasChinese(QString::fromUtf8(bytes)))
                    found << it.filePath() + u':' + QString::number(line) + QStringLiteral(": ") + QString::fromUtf8(bytes).trimmed();
            }
        }
    }
    if (files == 0)
        GTEST_SKIP() << "the source tree is not readable from here (" ZR_SOURCE_DIR ")";
    EXPECT_TRUE(found.isEmpty()) << "word these in ui/ instead, as problems (config/problem.h):\n"
                                 << found.join(u'\n').toStdString();
}

// One entry of the Linguist file. It starts as unfinished, so an entry without a translation
// element is reported too.
struct Message {
    QString context;
    QString source;
    QString translation;
    bool finished = false;
};

// Reads the file as a stream. A context's name comes before its messages, so the last name read
// belongs to the messages that follow, and source and translation are filled into the message
// begun last.
QList<Message> messagesOf(const QString& tsPath)
{
    QFile file(tsPath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << tsPath.toStdString();
    QXmlStreamReader xml(&file);
    QList<Message> messages;
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            messages << Message {context, {}, {}, false};
        } else if (xml.name() == QLatin1String("source") && !messages.isEmpty()) {
            messages.last().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation") && !messages.isEmpty()) {
            // The attribute has to be read first, since readElementText moves the reader on to the
            // end tag. Any type, such as "unfinished", counts as not finished; a finished
            // translation carries none.
            messages.last().finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            messages.last().translation = xml.readElementText();
        }
    }
    // Malformed XML ends the loop early with a shorter list, and this check reports it. So does a
    // child element inside a translation, as in plural forms, because readElementText accepts
    // plain text.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

// Sorted, so a translation may change the order but not the set or the number of placeholders: "%2
// in %1" and "%1: %2" both give %1, %2, while a text that uses %1 twice differs from one that uses
// it once.
QStringList placeholdersOf(const QString& text)
{
    QStringList found;
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

TEST(TranslationFile, EveryTextOfTheSourcesHasAFinishedEnglishTranslation)
{
    if (QStringLiteral(ZR_LUPDATE).isEmpty())
        GTEST_SKIP() << "a cross-build's lupdate runs on the build machine only; the build machine's own build "
                        "checks the translation file";
    // The file in the tree, brought up to date from the sources as `update_translations` does.
    QTemporaryDir scratch;
    const QString ts = QDir(scratch.path()).filePath(QStringLiteral("zr540_en.ts"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZR_TRANSLATION_FILE), ts));
    QFile::setPermissions(ts, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QProcess lupdate;
    lupdate.start(QStringLiteral(ZR_LUPDATE),
                  {QStringLiteral("-no-obsolete"), QStringLiteral("-locations"), QStringLiteral("none"),
                   // Headers are named from the root: lupdate finds the classes' namespaces through them.
                   QStringLiteral("-I"), QStringLiteral(ZR_SOURCE_DIR), QStringLiteral(ZR_SOURCE_DIR "/ui"), QStringLiteral(ZR_SOURCE_DIR "/host/appidentity.h"),
                   QStringLiteral("-ts"), ts});
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    const QList<Message> messages = messagesOf(ts);
    EXPECT_GT(messages.size(), 40);
    QStringList unfinished;
    for (const Message& m : messages) {
        if (!m.finished || m.translation.isEmpty())
            unfinished << m.context + QStringLiteral(": ") + m.source;
        else if (placeholdersOf(m.translation) != placeholdersOf(m.source))
            unfinished << m.context + QStringLiteral(": ") + m.source + QStringLiteral(" (its placeholders differ)");
        else if (hasChinese(m.translation))
            unfinished << m.context + QStringLiteral(": ") + m.source + QStringLiteral(" (still Chinese)");
    }
    EXPECT_TRUE(unfinished.isEmpty()) << "without a finished English translation in ui/translations/zr540_en.ts "
                                         "(run `cmake --build build --target update_translations`, then translate):\n"
                                      << unfinished.join(u'\n').toStdString();
}

} // namespace
} // namespace zr::ui
