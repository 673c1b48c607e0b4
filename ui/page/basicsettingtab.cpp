#include "ui/page/basicsettingtab.h"
#include "ui/theme/theme.h"

#include "ui/formcontrols/boundnumberinput.h"
#include "ui/formcontrols/boundselect.h"
#include "config/editormodel.h"
#include "ui/page/exportbutton.h"
#include "ui/formcontrols/fieldcell.h"
#include "ui/formcontrols/fieldrow.h"
#include "ui/framediagram/framediagram.h"
#include "ui/page/groupbox.h"
#include "ui/formcontrols/helpicon.h"
#include "ui/common/messages.h"
#include "ui/common/problemwords.h"
#include "ui/page/panescroll.h"
#include "ui/page/timinghelp.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>

namespace zr::ui {

namespace {

namespace key = config::key;

struct CellEntry {
    config::FieldKey key;
    bool displayed = true;
};

// The grid, in order; captions, controls, bounds and units come from the field table. The two
// last cells belong to the form but are never displayed; their fields keep their values.
const CellEntry kCells[] = {
    {key::trxMode}, {key::chipMode}, {key::workMode}, {key::channel}, {key::dataRate}, {key::txPower},
    {key::crc}, {key::enDPL}, {key::enWhite}, {key::enTxNoAck}, {key::endian}, {key::crcSkipAddr},
    {key::txLen}, {key::rxLen}, {key::spiClk}, {key::tRxDelayTimeUs}, {key::rxTimeoutUs},
    {key::autoDelayUs}, {key::autoMaxCnt}, {key::enManuPid, false}, {key::enRxPlLenLimit, false},
};

constexpr int kCellsPerLine = 4;
constexpr int kFramePaddingTop = 20;
constexpr int kFramePaddingBottom = 60;
constexpr int kExportColumnWidth = 100;
constexpr int kExportColumnMargin = 20;

} // namespace

BasicSettingTab::BasicSettingTab(config::EditorModel& model, QWidget* parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("BasicSetting"));
    setAccessibleName(QStringLiteral("BasicSetting"));

    // The pane scrolls as a whole when the window is too low for it. Every widget is built in
    // place, under its final parent: a subtree moved afterwards is styled over again.
    QWidget* content = addScrolledContent(*this, QStringLiteral("basicSettingScroll"));
    content->setObjectName(QStringLiteral("basicSettingContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kPaneMarginX, kPaneMarginY, kPaneMarginX, kPaneMarginY);
    column->setSpacing(0);
    column->addWidget(buildGrid(content));
    column->addSpacing(kItemGap); // the empty full-width cell that starts a new line
    column->addWidget(buildFrameAndExports(content));
    column->addStretch(1);
    retranslate();
}

QWidget* BasicSettingTab::buildGrid(QWidget* parent)
{
    auto* grid = new QWidget(parent);
    grid->setObjectName(QStringLiteral("basicSettingGrid"));
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(kColumnGap);
    layout->setVerticalSpacing(0);
    for (int c = 0; c < kCellsPerLine; ++c)
        layout->setColumnStretch(c, 1); // a quarter of the width each

    auto& formData = m_model.formData();
    int position = 0;
    FieldRow* spiClkCell = nullptr;
    BoundSelect* workMode = nullptr;
    BoundSelect* chipMode = nullptr;
    BoundNumberInput* autoDelay = nullptr;
    for (const CellEntry& entry : kCells) {
        auto* cell = makeFieldCell(formData, entry.key, grid);
        m_cells.append(cell);
        // The cells whose control carries a rule or a help of its own.
        if (entry.key == key::workMode)
            workMode = qobject_cast<BoundSelect*>(cell->control());
        else if (entry.key == key::chipMode)
            chipMode = qobject_cast<BoundSelect*>(cell->control());
        else if (entry.key == key::autoDelayUs)
            autoDelay = qobject_cast<BoundNumberInput*>(cell->control());
        else if (entry.key == key::spiClk)
            spiClkCell = cell;
        if (!entry.displayed) {
            cell->hide(); // outside the layout: it takes no room
            continue;
        }
        layout->addWidget(cell, position / kCellsPerLine, position % kCellsPerLine);
        ++position;
    }

    // The two selects whose choice carries a rule of its own.
    workMode->setChoiceHandler([this](int value) { m_model.chooseWorkMode(value); });
    chipMode->setChoiceHandler([this](int value) { m_model.chooseChipMode(value); });

    connect(autoDelay, &BoundNumberInput::focusLeft, this, [this] {
        if (const auto problem = m_model.checkAutoDelay())
            showMessage(this, MessageKind::Error, ProblemWords::of(*problem));
    });

    m_spiClkHelp = new HelpIcon(QString(), spiClkCell->unitArea());
    m_spiClkHelp->setObjectName(QStringLiteral("SPI CLK help"));
    m_spiClkHelp->setAccessibleName(QStringLiteral("SPI CLK help"));
    m_spiClkHelp->setContentsMargins(0, 0, 0, 0);
    spiClkCell->setUnitWidget(m_spiClkHelp);
    spiClkCell->unitArea()->layout()->setContentsMargins(kItemGap + 2, 0, 0, 0); // 2 px more room on its left
    return grid;
}

QWidget* BasicSettingTab::buildFrameAndExports(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("frameAndExports"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* frame = new GroupBox(QStringLiteral("FrameFormat"), line);
    frame->setPaddingTop(kFramePaddingTop);
    frame->setPaddingBottom(kFramePaddingBottom);
    m_frameDiagram = new FrameDiagram(frame->frame());
    frame->setContent(m_frameDiagram);
    row->addWidget(frame, 1);

    // A column with margins at either side; the buttons are centred in it and may reach into
    // the margins when their captions need more room.
    auto* buttons = new QWidget(line);
    buttons->setObjectName(QStringLiteral("exportButtons"));
    buttons->setFixedWidth(kExportColumnMargin + kExportColumnWidth + kExportColumnMargin);
    auto* stack = new QVBoxLayout(buttons);
    stack->setContentsMargins(0, kSectionGap, 0, 0);
    stack->setSpacing(kSectionGap);
    m_headerButton = new ExportButton(QColor(kSuccessColour), buttons);
    m_projectButton = new ExportButton(QColor(kDangerColour), buttons);
    // Found by these names whatever the language.
    m_headerButton->setObjectName(QStringLiteral("导出配置文件"));
    m_projectButton->setObjectName(QStringLiteral("导出工程代码"));
    stack->addWidget(m_headerButton, 0, Qt::AlignHCenter);
    stack->addWidget(m_projectButton, 0, Qt::AlignHCenter);
    stack->addStretch(1);
    row->addWidget(buttons, 0, Qt::AlignTop);

    connect(m_headerButton, &QPushButton::clicked, this, &BasicSettingTab::headerExportRequested);
    connect(m_projectButton, &QPushButton::clicked, this, &BasicSettingTab::projectExportRequested);
    return line;
}

void BasicSettingTab::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void BasicSettingTab::retranslate()
{
    m_headerButton->setCaption(tr("导出配置文件"));
    m_projectButton->setCaption(tr("导出工程代码"));
    m_spiClkHelp->setRichText(helpRichText(timingHelpLines()));
    m_frameDiagram->retranslate();
}

void BasicSettingTab::setHeaderExportBusy(bool busy)
{
    m_headerButton->setBusy(busy);
}

void BasicSettingTab::setProjectExportBusy(bool busy)
{
    m_projectButton->setBusy(busy);
}

} // namespace zr::ui
