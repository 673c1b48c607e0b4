// The header preview: what it shows of the stored text, copy and save with line-feed line
// ends, and the colours of the C++ highlighter.
#include "ui/codepreview/codepreview.h"
#include "ui/codepreview/cpphighlighter.h"
#include "flows/headerfile.h"
#include "ui/common/messagenotice.h"
#include "tests/flows/support/testhost.h"

#include <algorithm>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace zr::ui {
namespace {

using Class = CppHighlighter::TextClass;

// The colour the highlighter gives the first occurrence of `token` in `text`.
QColor colourOf(const QString& text, const QString& token)
{
    QTextDocument document;
    document.setPlainText(text);
    CppHighlighter highlighter(&document);
    // A highlighter set on a document does its first pass from the event loop, which doesn't run
    // here. The direct call puts the formats in place before they are read.
    highlighter.rehighlight();
    const int at = text.indexOf(token);
    const QTextBlock block = document.findBlock(at);
    const int inBlock = at - block.position();
    // A syntax highlighter leaves its colours in the block's layout, not in the document's own
    // character formats, so they are looked up there.
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        // One range has to cover the whole token. A token coloured in part, or split between two
        // ranges, falls through to the plain colour and fails a case that expects another class.
        if (inBlock >= range.start && inBlock + token.size() <= range.start + range.length)
            return range.format.foreground().color();
    }
    return CppHighlighter::colourOf(Class::Plain);
}

TEST(CppHighlighter, SevenTextClassesInTheirColours)
{
    EXPECT_EQ(CppHighlighter::background(), QColor("#22272e"));
    // The palette is pinned to literal values first, so the token cases below can compare against
    // colourOf(class) without naming a colour again.
    const std::pair<Class, const char*> colours[] = {
        {Class::Plain, "#adbac7"},  {Class::Keyword, "#f47067"}, {Class::Title, "#dcbdfb"},
        {Class::Literal, "#6cb6ff"}, {Class::String, "#96d0ff"},  {Class::BuiltIn, "#f69d50"},
        {Class::Comment, "#768390"},
    };
    for (const auto& [textClass, colour] : colours)
        EXPECT_EQ(CppHighlighter::colourOf(textClass), QColor(colour)) << colour;

    struct Case {
        const char* text;
        const char* token;
        Class expected;
    };
    // The two cases with a line feed check what is carried from block to block: the second line
    // starts inside the comment opened on the first, and after the closing mark "int" must be a
    // keyword again.
    const Case cases[] = {
        {"#include <stdint.h>", "include", Class::Keyword},
        {"#include <stdint.h>", "<stdint.h>", Class::String},
        {"#define ZR540_REG_CONFIG 0x00u", "ZR540_REG_CONFIG", Class::Literal},
        {"#define ZR540_REG_CONFIG 0x00u /* power */", "/* power */", Class::Comment},
        {"static const int table[] = {1, 2};", "static", Class::Keyword},
        {"static const int table[] = {1, 2};", "2", Class::Literal},
        {"int x = NULL; // none yet", "NULL", Class::Literal},
        {"int x = NULL; // none yet", "// none yet", Class::Comment},
        {"puts(\"a & b\");", "puts", Class::BuiltIn},
        {"puts(\"a & b\");", "\"a & b\"", Class::String},
        {"/* opened\n still open */ int y;", "still open", Class::Comment},
        {"/* opened\n still open */ int y;", "int", Class::Keyword},
        {"int y = z;", "z", Class::Plain},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colourOf(QString::fromUtf8(c.text), QString::fromUtf8(c.token)),
                  CppHighlighter::colourOf(c.expected))
            << c.text << " / " << c.token;
}

class CodePreviewTest : public ::testing::Test {
protected:
    // openOn() gives the preview this size, so the geometry test measures against it.
    void SetUp() override { window.resize(1200, 680); }

    // Stores `text` as the last header and opens the preview on it.
    void openOn(const QString& text)
    {
        // Set from the callback, and only when the store succeeded; a failed store leaves it false
        // and the wait below fails. An ASSERT in this helper leaves the helper alone, so the
        // calling test still runs on.
        bool stored = false;
        QObject context;
        host.channel().invoke(QStringLiteral("storage.setItem"),
                              QJsonObject {{QStringLiteral("key"), QStringLiteral("headerFile")},
                                           {QStringLiteral("value"), text}},
                              &context, [&stored](const host::CommandResult& done) { stored = done.has_value(); });
        ASSERT_TRUE(test::waitUntil([&] { return stored; }));
        preview->resize(window.size());
        window.show();
        // A widget that is already visible gets no new show event, so a test that opens a second
        // time hides the preview first.
        preview->show(); // each showing is an opening
        // text() is the stored text with its carriage returns, unlike the code block. If the
        // preview already holds an equal text, this wait ends at once and proves nothing about the
        // new reading.
        ASSERT_TRUE(test::waitUntil([&] { return preview->text() == text; }));
    }

    test::TestHost host;
    flows::HeaderFile file {host.channel()};
    // Declared after the host and the file, so it is destroyed before them and takes the preview,
    // its child, along.
    QWidget window;
    CodePreview* preview = new CodePreview(file, &window);
    QTemporaryDir scratch;
};

// Angle brackets, an ampersand and carriage returns.
const QString kHeader = QStringLiteral("#include <stdint.h>\r\n/* a & b */\r\n#define X 1\rint y;\r\n");
// Both kinds of line end become one line feed: "\r\n" doesn't turn into two, and the lone "\r"
// after "#define X 1" still starts a new line.
const QString kLineFeedHeader = QStringLiteral("#include <stdint.h>\n/* a & b */\n#define X 1\nint y;\n");

TEST_F(CodePreviewTest, ShowsCopiesAndSavesTheTextLiterallyWithLineFeeds)
{
    openOn(kHeader);
    EXPECT_EQ(preview->codeBlock()->toPlainText(), kLineFeedHeader);
    EXPECT_EQ(preview->codeBlock()->lineWrapMode(), QPlainTextEdit::NoWrap);

    QTest::mouseClick(preview->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), kLineFeedHeader);
    const auto notices = window.findChildren<MessageNotice*>();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.front()->text(), QStringLiteral("复制成功"));

    const QString target = QDir(scratch.path()).filePath(QStringLiteral("easy_reg.h"));
    // The answer is queued before the click, because the test host's dialog takes its reply from
    // this list.
    host.dialogs().saves.push_back(target);
    QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("导出头文件")), Qt::LeftButton);
    // A file can exist before its content is written, so the wait asks for a size as well.
    ASSERT_TRUE(test::waitUntil([&] { return QFile::exists(target) && QFileInfo(target).size() > 0; }));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), kLineFeedHeader.toUtf8()); // UTF-8 without a byte-order mark
    ASSERT_EQ(host.dialogs().saveProposals.size(), 1u);
    EXPECT_TRUE(host.dialogs().saveProposals.front().endsWith(QStringLiteral("easy_reg.h")));
    // A save used to say nothing: it is confirmed with where the file went.
    const QString confirmation = QStringLiteral("保存成功！ ") + QDir::toNativeSeparators(target);
    // The notice of the copy may still be a child of the window, so the confirmation is looked for
    // by its text among all notices, not by count or position.
    EXPECT_TRUE(test::waitUntil([&] {
        const auto shown = window.findChildren<MessageNotice*>();
        return std::any_of(shown.cbegin(), shown.cend(), [&](const MessageNotice* n) { return n->text() == confirmation; });
    })) << confirmation.toStdString();
}

// The save dialog used to start in the working folder, offering every file alike.
TEST_F(CodePreviewTest, TheSaveStartsWhereTheLastHeaderWentElseBesideTheConfigurationForCHeaders)
{
    openOn(kHeader);
    const QString project = QDir(scratch.path()).filePath(QStringLiteral("project"));
    const QString driver = QDir(scratch.path()).filePath(QStringLiteral("driver"));
    ASSERT_TRUE(QDir().mkpath(project) && QDir().mkpath(driver));
    const QString saved = QDir(driver).filePath(QStringLiteral("easy_reg.h"));
    file.setDocumentFolder([&project] { return project; });
    auto& dialogs = host.dialogs();
    dialogs.saves = {std::nullopt, saved, std::nullopt}; // cancelled, saved in another folder, cancelled
    auto* save = preview->findChild<QPushButton*>(QStringLiteral("导出头文件"));
    for (std::size_t asked = 1; asked <= 3; ++asked) {
        QTest::mouseClick(save, Qt::LeftButton);
        // Each proposal is awaited before the next click, so the three queued answers meet the
        // three dialogs in order.
        ASSERT_TRUE(test::waitUntil([&] { return dialogs.saveProposals.size() == asked; }));
        if (asked == 2) // the folder is taken once the file is written
            ASSERT_TRUE(test::waitUntil([&] { return !window.findChildren<MessageNotice*>().isEmpty(); }));
    }
    const auto beside = [](const QString& folder) { return QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("easy_reg.h"))); };
    // The first dialog has no earlier header to go by and proposes the project folder. Cancelling
    // it records nothing, so the second proposes the same. That one is saved in the driver folder,
    // where the third then starts.
    EXPECT_EQ(dialogs.saveProposals, (std::vector<QString> {beside(project), beside(project), beside(driver)}));
    for (const QStringList& filters : dialogs.saveFilters)
        EXPECT_EQ(filters, (QStringList {QStringLiteral("C 头文件 (*.h)"), QStringLiteral("所有文件 (*)")}));
}

// A text laid out ahead of an opening is shown only when the opening reads that same text.
TEST_F(CodePreviewTest, AnOpeningShowsTheStoredTextWhateverWasPreparedForIt)
{
    struct Row {
        const char* name;
        QString prepared;
        QString stored;
        QString shown;
    };
    // In the second row the prepared text and the stored one differ, so a preview that trusted its
    // preparation would show NEWER.
    const Row rows[] = {
        {"the text expected", kHeader, kHeader, kLineFeedHeader},
        {"an older text kept by a failed store", QStringLiteral("#define NEWER 2\r\n"), QStringLiteral("#define OLDER 1\r\n"),
         QStringLiteral("#define OLDER 1\n")},
    };
    for (const Row& row : rows) {
        // Hidden before prepare(), which leaves a shown preview as it is, and so that openOn()
        // brings a real showing.
        preview->hide();
        preview->prepare(row.prepared);
        openOn(row.stored);
        // The block holds the text with line feeds, while text() keeps what was stored, carriage
        // returns included.
        EXPECT_EQ(preview->codeBlock()->toPlainText(), row.shown) << row.name;
        EXPECT_EQ(preview->text(), row.stored) << row.name;
    }
    // A shown preview keeps what it shows.
    preview->prepare(QStringLiteral("#define ELSE 3\n"));
    EXPECT_EQ(preview->codeBlock()->toPlainText(), QStringLiteral("#define OLDER 1\n"));
}

// Readied ahead of its first opening, the preview still shows only what it reads then.
TEST_F(CodePreviewTest, AReadiedPreviewOpensOnTheStoredTextAlone)
{
    // The same size openOn() sets later, so the opening itself brings no change of size.
    preview->resize(window.size());
    preview->readyFirstOpening();
    EXPECT_TRUE(preview->codeBlock()->toPlainText().isEmpty());
    EXPECT_TRUE(preview->text().isEmpty());
    EXPECT_FALSE(preview->isVisible());

    openOn(kHeader);
    EXPECT_EQ(preview->codeBlock()->toPlainText(), kLineFeedHeader);
    // Filling the block must leave no undo step that could take the shown text away again.
    EXPECT_FALSE(preview->codeBlock()->document()->isUndoAvailable());
}

TEST_F(CodePreviewTest, EmptyHeaderShowsAnEmptyBlockAndSavesAnEmptyFile)
{
    // A new preview's text() is empty, so waiting for an empty text would succeed before anything
    // was read. Opening on "earlier" first makes the second wait depend on the new reading.
    openOn(QStringLiteral("earlier"));
    preview->hide();
    openOn(QString());
    EXPECT_TRUE(preview->codeBlock()->toPlainText().isEmpty());

    const QString target = QDir(scratch.path()).filePath(QStringLiteral("empty.h"));
    { // a file that is there already gets replaced
        // QFileInfo gives size 0 for a file that doesn't exist, so without these three bytes the
        // last wait would pass before the save had run. The scope closes the file, which puts them
        // on disk.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    host.dialogs().saves.push_back(target);
    QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("导出头文件")), Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return QFileInfo(target).size() == 0; }));
}

// A failed save used to reach only the developer log.
TEST_F(CodePreviewTest, AFailedSaveIsShown)
{
    openOn(kHeader);
    // The folder "gone" is never created, so the file can't be opened for writing.
    const QString target = QDir(scratch.path()).filePath(QStringLiteral("gone/easy_reg.h"));
    host.dialogs().saves.push_back(target);
    QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("导出头文件")), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !window.findChildren<MessageNotice*>().isEmpty(); }));
    const QString shown = window.findChildren<MessageNotice*>().front()->text();
    // Only the start is compared; what follows the path is left open.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("导出失败:cannot write ") + target)) << shown.toStdString();
}

// The read-only block showed a text caret; it must not, while the mouse still selects.
TEST_F(CodePreviewTest, TheCodeBlockShowsNoCaretButSelectsWithTheMouse)
{
    openOn(kHeader);
    QPlainTextEdit* block = preview->codeBlock();
    const Qt::TextInteractionFlags flags = block->textInteractionFlags();
    EXPECT_FALSE(flags & (Qt::TextEditable | Qt::TextSelectableByKeyboard)) << "either shows a caret";

    QWidget* area = block->viewport();
    // cursorRect() answers in viewport coordinates, which is why the mouse events go to the
    // viewport and not to the block.
    const QPoint from = block->cursorRect(QTextCursor(block->document())).center(); // the first character
    QTest::mousePress(area, Qt::LeftButton, {}, from);
    // Built by hand because a drag needs the left button among the held buttons, and
    // QTest::mouseMove takes no buttons. The move itself is caused by no button, hence NoButton
    // before LeftButton.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(120, 0)), area->mapToGlobal(QPointF(from + QPoint(120, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    QTest::mouseRelease(area, Qt::LeftButton, {}, from + QPoint(120, 0));
    EXPECT_FALSE(block->textCursor().selectedText().isEmpty());
}

TEST_F(CodePreviewTest, CopyButtonFloatsBelowTheHeaderBarAtTheRight)
{
    openOn(kHeader);
    const QRect copy = preview->copyButton()->geometry();
    // QRect::right() is the last column inside the rectangle, one less than its outer edge, hence
    // the + 1.
    EXPECT_EQ(copy.right() + 1, preview->width() - CodePreview::kCopyRight - CodePreview::kCopyMargin);
    EXPECT_EQ(copy.top(), CodePreview::kCopyTop + CodePreview::kCopyMargin);
}

// Esc leaves the preview as the back arrow does, wherever the focus is in it; a notice shown
// over it is dismissed by the first press, and only the next one leaves.
TEST_F(CodePreviewTest, EscLeavesAsTheBackArrowDoes)
{
    openOn(kHeader);
    // Leaving is observed as the signal alone. Nothing in this test hides the preview in answer,
    // so it can be left again and again.
    QSignalSpy closed(preview, &CodePreview::closed);
    QTest::mouseClick(preview->findChild<QToolButton*>(QStringLiteral("back")), Qt::LeftButton);
    EXPECT_EQ(closed.size(), 1);

    // Keys are sent straight to the given widget, so each of the three stands for the focus
    // resting there.
    for (QWidget* focused : {static_cast<QWidget*>(preview->codeBlock()), static_cast<QWidget*>(preview->copyButton()),
                             static_cast<QWidget*>(preview->findChild<QPushButton*>(QStringLiteral("导出头文件")))}) {
        SCOPED_TRACE(focused->metaObject()->className());
        closed.clear();
        QTest::keyClick(focused, Qt::Key_Escape);
        EXPECT_EQ(closed.size(), 1);
        QTest::keyClick(focused, Qt::Key_Escape, Qt::ShiftModifier); // not the same key
        EXPECT_EQ(closed.size(), 1);
    }

    closed.clear();
    QTest::mouseClick(preview->copyButton(), Qt::LeftButton); // "复制成功"
    // The notice has to be up before Esc is pressed, or the press would leave the preview instead
    // of dismissing it.
    ASSERT_EQ(window.findChildren<MessageNotice*>().size(), 1);
    QTest::keyClick(preview->codeBlock(), Qt::Key_Escape);
    EXPECT_EQ(closed.size(), 0);
    QTest::qWait(0); // the dismissed notice goes
    // Processing events doesn't reliably carry out a deleteLater(), so the deferred deletions are
    // sent by hand; until then the notice would still be found as a child.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.findChildren<MessageNotice*>().isEmpty());
    QTest::keyClick(preview->codeBlock(), Qt::Key_Escape);
    EXPECT_EQ(closed.size(), 1);
}

} // namespace
} // namespace zr::ui
