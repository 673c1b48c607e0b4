#include "ui/registers/registerstab.h"

#include "config/editormodel.h"
#include "config/generationrequest.h"
#include "config/linkfigures.h"
#include "ui/theme/metrics.h"
#include "generator/requestparser.h"
#include "ui/registers/dumpcomparisonpanel.h"
#include "ui/common/uilog.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QTreeView>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace zr::ui {

namespace {

constexpr int kFadeMs = 600;

QString figuresText(const config::LinkFigures& link)
{
    if (!link.packetUs)
        return RegistersTab::tr("空中时间: 该芯片模式或数据速率没有帧格式。");
    QString text = link.ackUs ? RegistersTab::tr("空中时间: 一个数据包 %1 µs，一个应答 %2 µs。")
                                    .arg(*link.packetUs, 0, 'f', 1)
                                    .arg(*link.ackUs, 0, 'f', 1)
                              : RegistersTab::tr("空中时间: 一个数据包 %1 µs，没有应答。")
                                    .arg(*link.packetUs, 0, 'f', 1);
    if (link.worstTransferUs) {
        text += QLatin1Char('\n') + RegistersTab::tr("用尽全部重发的一次传输: %1 µs。有效载荷速率: 有应答时 %2 kbit/s，"
                                                     "无应答时 %3 kbit/s。")
                                        .arg(*link.worstTransferUs, 0, 'f', 1)
                                        .arg(*link.rateWithAckKbps, 0, 'f', 1)
                                        .arg(*link.rateWithoutAckKbps, 0, 'f', 1);
    }
    return text;
}

} // namespace

RegistersTab::RegistersTab(config::EditorModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_registers(new RegisterModel(this))
    , m_view(new QTreeView(this))
    , m_figures(new QLabel(this))
    , m_fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("registersTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPaneMarginX, kPaneMarginY, kPaneMarginX, kPaneMarginY);
    layout->setSpacing(kItemGap);
    m_view->setObjectName(QStringLiteral("registerTable"));
    retranslate();
    m_view->setModel(m_registers);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setUniformRowHeights(true);
    m_view->setExpandsOnDoubleClick(false);
    m_view->header()->setStretchLastSection(true);
    m_view->installEventFilter(this);
    layout->addWidget(m_view, 1);
    // "Compare with a dump…": while a dump is compared, its table takes the place of this one.
    auto* dumpComparison = new DumpComparisonPanel(this);
    layout->addWidget(dumpComparison);
    connect(dumpComparison, &DumpComparisonPanel::comparingChanged, m_view, &QWidget::setHidden);
    m_figures->setObjectName(QStringLiteral("linkFigures"));
    m_figures->setWordWrap(true);
    m_figures->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_figures);

    connect(m_view, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (const config::FieldKey* key = m_registers->sourceOf(index))
            emit controlRequested(*key);
    });
    m_changes = m_model.formData().observe({}, [this](const auto&) { scheduleUpdate(); });
    m_editorChanges = m_model.observeAddressEditor([this](config::AddressEditorChange) { scheduleUpdate(); });
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    m_fade->setDuration(kFadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& strength) { m_registers->setFading(strength.toReal()); });
    update(RegisterModel::Marks::Replace);
    m_view->setColumnWidth(RegisterModel::NameColumn, 150);
    m_view->setColumnWidth(RegisterModel::AddressColumn, 100);
    // The ten hex digits of an address register with room to spare before the binary.
    m_view->setColumnWidth(RegisterModel::ValueColumn,
                           std::max(110, m_view->fontMetrics().horizontalAdvance(QStringLiteral("0xCCCCCCCCCC")) + 3 * kItemGap));
    // The whole binary of a 40-bit address register, never cut short.
    m_view->setColumnWidth(RegisterModel::BinaryColumn,
                           m_view->fontMetrics().horizontalAdvance(QStringLiteral("0000 ").repeated(10)) + 3 * kItemGap);
}

RegistersTab::~RegistersTab() = default;

void RegistersTab::scheduleUpdate()
{
    // One computation for all the changes of an action and the rules that follow it.
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_updateScheduled = false;
        update(RegisterModel::Marks::Replace);
    });
}

void RegistersTab::update(RegisterModel::Marks marks)
{
    // The request an export of this configuration would send, read as the service reads it.
    const auto settings = generator::parseGenerationRequest(config::generationRequestOf(m_model.document()));
    if (!settings) {
        // A field being typed may leave the configuration incomplete for a moment; the
        // table keeps the last values until it is whole again.
        qCDebug(lcUi) << "registers wait for a valid configuration:" << QString::fromStdString(settings.error());
        m_figures->setText(tr("寄存器显示的是最近一次有效的配置。"));
        return;
    }
    if (auto* dumpComparison = findChild<DumpComparisonPanel*>(QString(), Qt::FindDirectChildrenOnly))
        dumpComparison->setSettings(*settings);
    if (m_registers->setRegisters(generator::registerValuesOf(*settings), marks)) {
        m_fade->stop();
        m_fade->start();
    }
    // The fields of what changed are shown, not only their register.
    for (int row = 0; row < m_registers->rowCount(); ++row) {
        if (m_registers->isChanged(row))
            m_view->expand(m_registers->index(row, 0));
    }
    m_figures->setText(figuresText(config::linkFiguresOf(m_model.record())));
}

void RegistersTab::copySelection()
{
    // With nothing selected the text is empty, and the clipboard keeps what it held.
    const QString text = m_registers->copyText(m_view->selectionModel()->selectedRows());
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void RegistersTab::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        m_registers->retranslate();
        // The same values again: the marks stay, the figures are worded anew.
        update(RegisterModel::Marks::Add);
    }
}

void RegistersTab::retranslate()
{
    m_view->setAccessibleName(tr("寄存器"));
}

bool RegistersTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // Answering true keeps the key from the view, whose own copy handling would put just the
        // current cell's text on the clipboard.
        copySelection();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zr::ui
