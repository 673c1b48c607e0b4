// The document actions pick their files through the host's file dialogs, the ones the dialog
// service shows: what the user picks comes back in Qt's form, each picker offers its own
// files first, and a cancel is nothing.
#include "ui/document/documentprompts.h"
#include "tests/flows/support/testhost.h"

#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace zr::ui {
namespace {

TEST(DocumentPromptsTest, FilesArePickedThroughTheHostsDialogs)
{
    test::ScriptedDialogs dialogs;
    QWidget window;
    NativeDocumentPrompts prompts(&window, dialogs);
    const QString picked = QDir::toNativeSeparators(QDir::tempPath() + QStringLiteral("/radio.zr540"));

    dialogs.folders = {picked, std::nullopt, picked};
    EXPECT_EQ(prompts.openPath(QStringLiteral("/work")), QDir::fromNativeSeparators(picked));
    EXPECT_EQ(prompts.headerPath(QStringLiteral("/work")), std::nullopt);
    EXPECT_EQ(prompts.headerPath(QStringLiteral("/work")), QDir::fromNativeSeparators(picked));
    ASSERT_EQ(dialogs.opened.size(), 3u);
    EXPECT_EQ(dialogs.opened[0].defaultPath, QStringLiteral("/work"));
    EXPECT_FALSE(dialogs.opened[0].directory);
    EXPECT_EQ(dialogs.opened[0].filters, QStringList {QStringLiteral("ZR540配置文件 (*.zr540)")});
    EXPECT_EQ(dialogs.opened[1].filters, (QStringList {QStringLiteral("寄存器头文件 (*.h)"), QStringLiteral("所有文件 (*)")}));

    dialogs.saves = {picked};
    EXPECT_EQ(prompts.savePath(QStringLiteral("/work/new.zr540")), QDir::fromNativeSeparators(picked));
    EXPECT_EQ(dialogs.saveProposals, std::vector<QString> {QStringLiteral("/work/new.zr540")});
    EXPECT_EQ(prompts.savePath(QStringLiteral("/work/new.zr540")), std::nullopt);
}

} // namespace
} // namespace zr::ui
