// Undo as a user reaches it, against a generation service on loopback that records every
// request: a preset clicked and undone leaves the page exactly as it started, so its header
// export sends the very request the first export sends at start; an export is no step.
#include "ui/page/basicsettingtab.h"
#include "ui/formcontrols/boundnumberinput.h"
#include "ui/configlist/configlistview.h"
#include "ui/page/exportbutton.h"
#include "config/fieldtable.h"
#include "ui/document/historyactions.h"
#include "ui/page/homepage.h"
#include "tests/flows/support/localserver.h"
#include "tests/flows/support/testhost.h"
#include "tests/ui/support/testpage.h"

#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zr::ui {
namespace {

std::string firstExportAtStart()
{
    QFile file(qEnvironmentVariable("ZR_TEST_DATA", QStringLiteral("tests/data")) + QStringLiteral("/first-export.json"));
    // The file's own line end is not part of the request.
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toStdString() : std::string();
}

class HistoryEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.script("queryHeaderFile", {{200, "text/plain", "#define ZR540_HEADER 1\n"}});
        ASSERT_TRUE(tool.showAndStart(true));
    }

    void clickRow(int row)
    {
        QTableView* table = page.configList()->table();
        table->scrollTo(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 3)).center());
    }
    void pressUndo()
    {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : static_cast<QWidget*>(&page), Qt::Key_Z, Qt::ControlModifier);
    }
    // Clicks "导出配置文件" and hands back the request the service received for it.
    std::string exportHeader()
    {
        const std::size_t before = server.received().size();
        QTest::mouseClick(page.basicSettingTab()->headerExportButton(), Qt::LeftButton);
        EXPECT_TRUE(test::waitUntil([&] { return server.received().size() > before && page.isPreviewShown(); }));
        page.hidePreview();
        const auto received = server.received();
        return received.size() > before ? received.back().body : std::string();
    }

    test::LocalServer server;
    test::TestHost host;
    test::TestPage tool {host.channel(), server.baseUrl()};
    HomePage& page = tool.page;
    HistoryActions history {page, page};
};

TEST_F(HistoryEndToEndTest, APresetClickedAndUndoneExportsTheRequestOfTheStart)
{
    const std::string expected = firstExportAtStart();
    ASSERT_FALSE(expected.empty()) << "fixture missing";
    clickRow(3);
    ASSERT_TRUE(test::waitForAddressEditor(page)); // the address editor loads the row
    ASSERT_EQ(page.model().selectedRow(), 3);
    pressUndo();
    ASSERT_EQ(page.model().selectedRow(), 0);

    const std::string request = exportHeader();
    EXPECT_EQ(request, expected);
    const auto sent = nlohmann::json::parse(request, nullptr, false);
    for (const config::FieldDescriptor& field : config::fieldTable()) {
        if (field.displayKey)
            EXPECT_FALSE(sent.contains(field.displayKey->name())) << field.displayKey->name() << ", which the row brought";
    }
}

TEST_F(HistoryEndToEndTest, AnExportIsNoStepSoUndoAfterItUndoesTheEditBefore)
{
    const std::string atStart = exportHeader();
    auto* channel = page.findChild<BoundNumberInput*>(QStringLiteral("Channel"));
    channel->setFocus();
    channel->selectAll();
    QTest::keyClicks(channel, QStringLiteral("2450"));
    QTest::keyClick(channel, Qt::Key_Tab);
    EXPECT_NE(exportHeader(), atStart);

    pressUndo();
    EXPECT_EQ(page.model().record().number(config::key::channel), 2402);
    EXPECT_EQ(channel->text(), QStringLiteral("2402"));
    EXPECT_EQ(exportHeader(), atStart);
}

} // namespace
} // namespace zr::ui
