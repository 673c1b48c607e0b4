// The Registers tab's comparison with a dump off the board: the chip's value beside the
// configured one, the differing fields with their settings, the summary, a refusal told, the
// comparison following the configuration, and the tab's own Ctrl+C text read back.
#include "ui/registers/dumpcomparisondialog.h"
#include "ui/registers/dumpcomparisonmodel.h"
#include "ui/registers/dumpcomparisonpanel.h"
#include "ui/registers/registermodel.h"

#include "config/editormodel.h"
#include "config/generationrequest.h"
#include "generator/registervalues.h"
#include "generator/requestparser.h"
#include "tests/ui/support/testwindow.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

#include <fstream>

namespace zr::ui {
namespace {

using generator::DumpState;

// The first preset, as the tool starts with it.
generator::RadioSettings preset1()
{
    // The settings travel the editor's own path: the started document becomes a generation
    // request, and the parser turns that into the settings the panel compares against.
    config::EditorModel editor;
    editor.start();
    const auto settings = generator::parseGenerationRequest(config::generationRequestOf(editor.document()));
    // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in a void
    // function. A failed parse is recorded and default settings are handed on.
    EXPECT_TRUE(settings);
    return settings ? *settings : generator::RadioSettings {};
}

// The top row of a register, -1 without one.
int rowOf(const DumpComparisonModel& model, const QString& name)
{
    // Only top-level rows are searched, by their displayed text. The field rows beneath a register
    // are not reached.
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, DumpComparisonModel::NameColumn).data().toString() == name)
            return row;
    }
    return -1;
}

// An invalid parent means the top level; passing a register's index reads its field rows instead.
// A cell without data gives an empty string.
QString cell(const DumpComparisonModel& model, int row, int column, const QModelIndex& parent = {})
{
    return model.index(row, column, parent).data().toString();
}

TEST(DumpComparisonPanel, ShowsTheChipBesideTheConfigurationAndEachDifferingField)
{
    DumpComparisonPanel panel;
    // The tester rechecks the model on its change signals and aborts the program at the first
    // inconsistency, so it must stand before the first change and live through the clear at the
    // end.
    QAbstractItemModelTester tester(panel.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy comparing(&panel, &DumpComparisonPanel::comparingChanged);
    panel.setSettings(preset1());
    // Settings alone open nothing. The checks use isHidden() because the panel is never shown, and
    // isVisible() would be false for its children in any case.
    EXPECT_TRUE(panel.view()->isHidden());

    // The three lines cover three states: RF_CH differs, CONFIG agrees, and STATUS has no
    // configured value to compare with.
    ASSERT_TRUE(panel.compare(QStringLiteral("ZR540 0x01 RF_CH 0x30\nZR540 0x00 CONFIG 0x01\nZR540 0x30 STATUS 0x0E\n"),
                              QStringLiteral("uart.log")));
    EXPECT_EQ(comparing.count(), 1);
    EXPECT_FALSE(panel.view()->isHidden());
    EXPECT_FALSE(panel.clearButton()->isHidden());
    // The counts 1 + 1 + 28 make 30, the number that agree when every configured register is
    // dumped.
    EXPECT_EQ(panel.summary()->text(),
              QStringLiteral("uart.log：芯片与配置不同。不同的寄存器：1（位域：1）；一致：1；不在转储中、未比较：28。"));

    const DumpComparisonModel& model = *panel.model();
    const int channel = rowOf(model, QStringLiteral("RF_CH"));
    // ASSERT, since the row is used as an index from here on and -1 would make the later failures
    // meaningless.
    ASSERT_GE(channel, 0);
    EXPECT_EQ(model.index(channel, 0).data(DumpComparisonModel::StateRole).toInt(), int(DumpState::Differs));
    EXPECT_EQ(cell(model, channel, DumpComparisonModel::ConfiguredColumn), QStringLiteral("0x02"));
    EXPECT_EQ(cell(model, channel, DumpComparisonModel::ChipColumn), QStringLiteral("0x30"));
    const QModelIndex channelRow = model.index(channel, 0);
    ASSERT_EQ(model.rowCount(channelRow), 1);
    EXPECT_EQ(cell(model, 0, DumpComparisonModel::NameColumn, channelRow), QStringLiteral("CH"));
    // 0x30 is 48, and 2400 + 48 gives 2448 MHz; the configured 0x02 gives 2402 MHz in the same
    // way.
    EXPECT_EQ(cell(model, 0, DumpComparisonModel::MeaningColumn, channelRow),
              QStringLiteral("CH = 48，2448 MHz；配置为 2402 MHz（来自 Channel）"));
    EXPECT_TRUE(panel.view()->isExpanded(channelRow));

    const int power = rowOf(model, QStringLiteral("CONFIG"));
    EXPECT_EQ(model.index(power, 0).data(DumpComparisonModel::StateRole).toInt(), int(DumpState::Agrees));
    const int pipe5 = rowOf(model, QStringLiteral("RX_ADDR_P5"));
    EXPECT_EQ(cell(model, pipe5, DumpComparisonModel::ChipColumn), QStringLiteral("不在转储中"));
    const int status = rowOf(model, QStringLiteral("STATUS"));
    EXPECT_EQ(model.index(status, 0).data(DumpComparisonModel::StateRole).toInt(), int(DumpState::NotCompared));
    EXPECT_EQ(cell(model, status, DumpComparisonModel::ChipColumn), QStringLiteral("0x0E"));
    // The chip's value is still shown for a register that is not compared; only the configured
    // side stays blank.
    EXPECT_EQ(cell(model, status, DumpComparisonModel::ConfiguredColumn), QString());

    // The configuration changes to what the chip holds: the comparison follows.
    generator::RadioSettings moved = preset1();
    // 2448 MHz is channel 48, the 0x30 of the dump. RF_CH therefore moves from differing to
    // agreeing, which makes 2 agree while the 28 stay. No second compare() is needed: the panel
    // keeps the dump it read.
    moved.channel = 2448;
    panel.setSettings(moved);
    EXPECT_EQ(panel.summary()->text(),
              QStringLiteral("uart.log：转储中的每个寄存器都与配置一致。一致：2；不在转储中、未比较：28。"));

    panel.clearButton()->click();
    // One signal came from compare() and one from the clear, so the change of settings in between
    // sent none.
    EXPECT_EQ(comparing.count(), 2);
    EXPECT_FALSE(comparing.last().at(0).toBool());
    EXPECT_TRUE(panel.view()->isHidden());
    EXPECT_EQ(panel.model()->rowCount(), 0);
}

TEST(DumpComparisonPanel, ARefusedDumpIsToldAndTheComparisonShownStays)
{
    DumpComparisonPanel panel;
    panel.setSettings(preset1());
    ASSERT_TRUE(panel.compare(QStringLiteral("01: 02\n"), QStringLiteral("a.txt")));
    // The first line is valid, yet the dump is refused as a whole because of the second.
    EXPECT_FALSE(panel.compare(QStringLiteral("01: 02\nradio up\n"), QStringLiteral("b.txt")));
    EXPECT_FALSE(panel.problems()->isHidden());
    EXPECT_TRUE(panel.problems()->text().startsWith(
        QStringLiteral("转储未读入：\nb.txt: 第 2 行: \"radio up\" 不是转储行：")))
        << panel.problems()->text().toStdString();
    // The summary must still name a.txt: a refusal replaces neither the comparison nor its source
    // name.
    EXPECT_TRUE(panel.isComparing());
    EXPECT_TRUE(panel.summary()->text().startsWith(QStringLiteral("a.txt：")));
}

// The reader's and the comparison's words follow the window's language, the English being
// what zr540 prints, and a change of language rewords what is already shown.
TEST(DumpComparisonPanel, TellsTheDumpInTheWindowsLanguage)
{
    DumpComparisonPanel refusing;
    refusing.setSettings(preset1());
    // Both lines are wrong, and both must be told: 0203 is two bytes for a one-byte register, and
    // E7E7 is 4 digits where five bytes need 10.
    EXPECT_FALSE(refusing.compare(QStringLiteral("01: 0203\n0x20: E7E7\n"), QStringLiteral("b.txt")));
    DumpComparisonPanel comparing;
    comparing.setSettings(preset1());
    ASSERT_TRUE(comparing.compare(QStringLiteral("01: 30\n17: 00\n"), QStringLiteral("uart.log")));
    // The row is looked up anew on each call, so no index is held across a change of language.
    const auto meaning = [&] {
        const DumpComparisonModel& model = *comparing.model();
        const QModelIndex channel = model.index(rowOf(model, QStringLiteral("RF_CH")), 0);
        return cell(model, 0, DumpComparisonModel::MeaningColumn, channel);
    };

    const QString chineseRefusal = QStringLiteral(
        "转储未读入：\nb.txt: 第 1 行: RF_CH: 0203 超出了寄存器的 1 个字节\n"
        "b.txt: 第 2 行: TX_ADDR: E7E7 有 4 位十六进制数字：TX_ADDR 占 5 个字节，Addr[39:32] 在前，应写成 10 位数字或 5 "
        "个字节的表格行");
    EXPECT_EQ(refusing.problems()->text(), chineseRefusal) << refusing.problems()->text().toStdString();
    EXPECT_EQ(comparing.problems()->text(), QStringLiteral("第 2 行: 0x17 不是 ZR540 的寄存器；已跳过"));
    EXPECT_EQ(meaning(), QStringLiteral("CH = 48，2448 MHz；配置为 2402 MHz（来自 Channel）"));

    test::TestWindow::switchTo(InterfaceLanguage::English);
    // section() drops the first line, the panel's heading, and leaves the reader's own text to
    // compare with.
    EXPECT_EQ(refusing.problems()->text().section(u'\n', 1),
              QString::fromStdString(generator::readRegisterDump("01: 0203\n0x20: E7E7\n", "b.txt").error().text()));
    EXPECT_EQ(comparing.problems()->text(), QStringLiteral("line 2: 0x17 is no register of the ZR540; skipped"));
    EXPECT_TRUE(meaning().startsWith(QStringLiteral("CH = 48, 2448 MHz; the configuration says 2402 MHz")))
        << meaning().toStdString();

    test::TestWindow::switchTo(InterfaceLanguage::Chinese);
    // Switching back must restore the very same text, without the dump being read again.
    EXPECT_EQ(refusing.problems()->text(), chineseRefusal) << refusing.problems()->text().toStdString();
}

// What the tab's Ctrl+C copies of every register reads back as a dump that agrees.
TEST(DumpComparisonPanel, TheRegistersTabsCopyReadsBackAsADumpThatAgrees)
{
    const generator::RadioSettings settings = preset1();
    RegisterModel registers;
    registers.setRegisters(generator::registerValuesOf(settings));
    QModelIndexList rows;
    for (int row = 0; row < registers.rowCount(); ++row)
        rows << registers.index(row, 0);
    DumpComparisonPanel panel;
    panel.setSettings(settings);
    ASSERT_TRUE(panel.compare(registers.copyText(rows), QStringLiteral("copy")))
        << panel.problems()->text().toStdString();
    // This summary comes from the comparison itself and is in English whatever the window's
    // language, unlike the panel's label.
    EXPECT_EQ(panel.model()->comparison().summary(), "no register differs, 30 agree");
}

TEST(DumpComparisonDialog, AFileIsReadIntoTheTextAndATooLargeOneIsRefused)
{
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("uart.log"));
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before it is loaded.
    std::ofstream(small.toStdString()) << "01: 30\n";
    const QString large = dir.filePath(QStringLiteral("huge.log"));
    // One byte over the limit, the smallest size that must be refused.
    std::ofstream(large.toStdString()) << std::string(generator::kMaxDumpBytes + 1, '#');

    DumpComparisonDialog dialog;
    auto* compare = dialog.findChild<QPushButton*>(QStringLiteral("compareDump"));
    ASSERT_NE(compare, nullptr);
    EXPECT_FALSE(compare->isEnabled());
    ASSERT_TRUE(dialog.loadFile(small));
    EXPECT_EQ(dialog.text(), QStringLiteral("01: 30\n"));
    EXPECT_EQ(dialog.sourceName(), QStringLiteral("uart.log"));
    EXPECT_TRUE(compare->isEnabled());
    EXPECT_FALSE(dialog.loadFile(large));
    // The refused file leaves the text read before it untouched.
    EXPECT_EQ(dialog.text(), QStringLiteral("01: 30\n"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("dumpFileProblem"))->text(),
              QStringLiteral("huge.log 大于 1 MiB，不是寄存器转储"));
    // Edited after it was read, the text is no longer the file's.
    dialog.editor()->appendPlainText(QStringLiteral("0B: 20"));
    EXPECT_EQ(dialog.sourceName(), QStringLiteral("粘贴的转储"));
}

} // namespace
} // namespace zr::ui
