// The tool's outputs do not depend on the language the window shows: against the reference
// service, the same steps in Chinese and in English give byte for byte the same request, the
// same configuration file, the same header (shown, copied and saved) and the same project.
#include "ui/page/basicsettingtab.h"
#include "ui/codepreview/codepreview.h"
#include "config/configfile.h"
#include "ui/configlist/configlistview.h"
#include "ui/page/exportbutton.h"
#include "ui/page/homepage.h"
#include "ui/common/interfacelanguage.h"
#include "tests/flows/support/testhost.h"
#include "tests/ui/support/testpage.h"
#include "tests/genservice/support/testserver.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace zr::ui {
namespace {

// Runs one export scenario twice in one window, once per interface language, and compares what the
// two runs produced. switchTo changes the language, exportEverything drives the page against the
// local service and gathers the results in an Outputs, and the test compares the two field by
// field. Both runs share the page, service and clipboard, so the steps and their order must stay
// the same in each. An unreadable file reads here as empty bytes, which is why the test also
// checks that key results are not empty.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keys are paths relative to the folder, such as "Driver/easy_reg.h", so exports into two
// different scratch folders can be compared. QMap sorts them, so the order in which the iterator
// finds files has no effect.
QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), contentsOf(path));
    }
    return files;
}

// Delivers waiting LanguageChange events at once instead of leaving them to the event loop,
// because the caller reads a button's label right after. Other kinds of posted events stay queued.
void switchTo(InterfaceTranslators& translators, InterfaceLanguage language)
{
    translators.apply(language);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

struct Outputs {
    QByteArray request;
    QByteArray configFile;
    QString shownHeader;
    QString copiedHeader;
    QByteArray savedHeader;
    QMap<QString, QByteArray> project;
};

class SameOutputsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tool.showAndStart()); }
    // Also runs when a fatal assertion ends the test in the middle of the English run.
    void TearDown() override { switchTo(translators, InterfaceLanguage::Chinese); }

    // Row 4 applied, a channel typed, the header exported, copied and saved, the project exported.
    Outputs exportEverything()
    {
        Outputs out;
        QTableView* table = page.configList()->table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(3, 3)).center());
        // Set after the click, so that the row cannot overwrite it.
        page.model().formData().set(config::key::channel, 2417);
        // The multi-pipe editor loads the row a moment later; the file keeps what it then shows.
        EXPECT_TRUE(test::waitForAddressEditor(page));

        QTest::mouseClick(page.basicSettingTab()->headerExportButton(), Qt::LeftButton);
        // Waits for the text as well as the preview, since the next lines read and copy it.
        EXPECT_TRUE(test::waitUntil([&] { return page.isPreviewShown() && !page.preview()->text().isEmpty(); }));
        CodePreview* preview = page.preview();
        out.shownHeader = preview->codeBlock()->toPlainText();
        QTest::mouseClick(preview->copyButton(), Qt::LeftButton);
        out.copiedHeader = QApplication::clipboard()->text();
        // Deleted with its contents on return, so files are read into the result before then.
        QTemporaryDir scratch;
        const QString header = QDir(scratch.path()).filePath(QStringLiteral("easy_reg.h"));
        host.dialogs().saves.push_back(header);
        // Found by object name, not by its visible label, so the same lookup works in English.
        QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("导出头文件")), Qt::LeftButton);
        EXPECT_TRUE(test::waitUntil([&] { return QFileInfo(header).size() > 0; }));
        out.savedHeader = contentsOf(header);
        page.hidePreview();

        const QString folder = QDir(scratch.path()).filePath(QStringLiteral("project"));
        QDir().mkpath(folder);
        host.dialogs().folders.push_back(folder);
        QTest::mouseClick(page.basicSettingTab()->projectExportButton(), Qt::LeftButton);
        EXPECT_TRUE(test::waitUntil([&] { return filesUnder(folder).contains(QStringLiteral("Driver/easy_reg.h")); }));
        // A listing taken while temp.zip still exists would count the archive as part of the
        // project.
        EXPECT_TRUE(test::waitUntil([&] { return !QFile::exists(QDir(folder).filePath(QStringLiteral("temp.zip"))); }));
        out.project = filesUnder(folder);

        out.request = QByteArray::fromStdString(page.model().buildGenerationRequest());
        out.configFile = QByteArray::fromStdString(config::writeConfigFile(page.model().document()));
        return out;
    }

    // Before the page, which it outlives.
    InterfaceTranslators translators;
    // Must stay declared above the page, whose address is built from this port during
    // construction.
    genservice::test::TestServer service;
    test::TestHost host;
    test::TestPage tool {host.channel(), QStringLiteral("http://127.0.0.1:%1/zr540/").arg(service.port())};
    HomePage& page = tool.page;
};

TEST_F(SameOutputsTest, ChineseAndEnglishWriteTheSameBytes)
{
    switchTo(translators, InterfaceLanguage::Chinese);
    const Outputs chinese = exportEverything();
    switchTo(translators, InterfaceLanguage::English);
    // Proves the switch took effect; otherwise two Chinese runs would compare equal and show
    // nothing.
    ASSERT_EQ(page.basicSettingTab()->headerExportButton()->text(), QStringLiteral("Export Config"));
    const Outputs english = exportEverything();

    EXPECT_FALSE(chinese.savedHeader.isEmpty());
    // Accepts the number with or without a space after the colon, so JSON spacing does not matter.
    EXPECT_TRUE(chinese.request.contains("\"channel\":2417") || chinese.request.contains("\"channel\": 2417"))
        << chinese.request.toStdString();
    EXPECT_GT(chinese.project.size(), 3);
    EXPECT_EQ(english.request, chinese.request);
    EXPECT_EQ(english.configFile, chinese.configFile);
    EXPECT_EQ(english.shownHeader, chinese.shownHeader);
    EXPECT_EQ(english.copiedHeader, chinese.copiedHeader);
    EXPECT_EQ(english.savedHeader, chinese.savedHeader);
    // Comparing the names first makes a missing or extra file readable in the failure; the next
    // line compares the bytes too.
    EXPECT_EQ(english.project.keys(), chinese.project.keys());
    EXPECT_TRUE(english.project == chinese.project);
}

} // namespace
} // namespace zr::ui
