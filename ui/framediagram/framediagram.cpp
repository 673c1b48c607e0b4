#include "ui/framediagram/framediagram.h"

#include "ui/framediagram/bracketoverlay.h"
#include "ui/common/accessibleroles.h"
#include "ui/formcontrols/fieldbox.h"
#include "config/optiontables.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>

namespace zr::ui {

namespace {

constexpr int kWidth = 900;
// Narrower windows get a narrower diagram, so that the export buttons beside it stay in view;
// the boxes share whatever width it has.
constexpr int kMinWidth = 560;
constexpr int kPadding = 20;
constexpr int kRedrawStageMs = 100;

} // namespace

FrameDiagram::FrameDiagram(QWidget* parent) : QWidget(parent), m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("frameStruct"));
    // A list of its fields to a screen reader, each field an item.
    ensureAccessibleRoles();
    setMinimumWidth(kMinWidth);
    setMaximumWidth(kWidth);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_row->setSpacing(0);

    // Requests within 100 ms of each other merge; the second stage lets the layout settle.
    for (QTimer* timer : {&m_mergeTimer, &m_settleTimer}) {
        timer->setSingleShot(true);
        timer->setInterval(kRedrawStageMs);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_mergeTimer, &QTimer::timeout, &m_settleTimer, qOverload<>(&QTimer::start));
    connect(&m_settleTimer, &QTimer::timeout, this, &FrameDiagram::drawBrackets);

    placeOverlay();
    // Until the mode rule says otherwise the diagram shows chip mode 0, work mode 0.
    setModes(0, 0);
}

FrameDiagram::~FrameDiagram()
{
    // The overlay lives in the parent, which may outlive the diagram.
    delete m_overlay.data();
}

void FrameDiagram::setModes(int chipMode, int workMode)
{
    m_key = frameFormatKey(chipMode, workMode);
    m_chipLabel = QString::fromStdString(config::labelOf(config::chipModeOptions, chipMode));
    m_workLabel = QString::fromStdString(config::labelOf(config::workModeOptions, workMode));
    m_format = findFrameFormat(m_key);
    rebuildRow();
    m_overlay->setBrackets({});
    loadLines();
}

void FrameDiagram::setLengths(std::optional<int> txAddrWidth, std::optional<int> crc, std::optional<int> txLen)
{
    m_lengths = {txAddrWidth, crc, txLen};
    if (!m_format)
        return;
    for (int i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setLength(lengthText(m_format->list[i], m_lengths));
    describe();
}

void FrameDiagram::retranslate()
{
    describe();
}

void FrameDiagram::describe()
{
    // Named by the modes as the form shows them; the table's key is no word of the user's.
    setAccessibleName(tr("帧格式（%1，%2）").arg(m_chipLabel, m_workLabel));
    QStringList fields;
    for (const FieldBox* box : m_boxes)
        fields << (box->length().isEmpty() ? box->label() : box->label() + QStringLiteral(": ") + box->length());
    setAccessibleDescription(fields.join(QStringLiteral("; ")));
}

QSize FrameDiagram::sizeHint() const
{
    return {kWidth, QWidget::sizeHint().height()};
}

void FrameDiagram::loadLines()
{
    m_mergeTimer.start();
}

QList<Bracket> FrameDiagram::brackets() const
{
    return m_overlay ? m_overlay->brackets() : QList<Bracket>();
}

BracketOverlay* FrameDiagram::overlay() const
{
    return m_overlay.data();
}

bool FrameDiagram::event(QEvent* event)
{
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::ParentChange)
        placeOverlay();
    // Below its full width the boxes move as the window is resized, and the brackets with them.
    else if (event->type() == QEvent::Resize && isVisible())
        loadLines();
    return result;
}

void FrameDiagram::rebuildRow()
{
    qDeleteAll(m_boxes);
    m_boxes.clear();
    if (!m_format)
        return;
    for (const FrameField& field : m_format->list) {
        auto* box = new FieldBox(field.label, lengthText(field, m_lengths), this);
        m_row->addWidget(box, 1);
        m_boxes.append(box);
    }
    describe();
}

void FrameDiagram::drawBrackets()
{
    // Hidden boxes have no layout to place brackets on; showing the tab requests a redraw.
    if (!m_format || !isVisible()) {
        m_overlay->setBrackets({});
        emit bracketsDrawn();
        return;
    }
    m_row->activate();

    const QFontMetricsF metrics(BracketOverlay::labelFont());
    QList<Bracket> brackets;
    for (const BracketGroup& group : bracketGroups(*m_format)) {
        if (group.members.size() < 2)
            continue;
        const QRectF first = m_boxes[group.members.first()]->geometry();
        const QRectF last = m_boxes[group.members.last()]->geometry();
        Bracket bracket;
        bracket.group = group.name;
        bracket.text = labelText(group.name);
        bracket.line = bracketPolyline(first, last, m_format->placementOf(group.name));
        bracket.labelCentre = pointAtHalfLength(bracket.line);
        bracket.labelRect = labelRect(bracket.labelCentre, QSizeF(metrics.horizontalAdvance(bracket.text), metrics.height()));
        brackets.append(bracket);
    }
    m_overlay->setBrackets(brackets);
    emit bracketsDrawn();
}

void FrameDiagram::placeOverlay()
{
    // Hosted by the parent so that brackets can reach into its padding; without a parent
    // the diagram hosts them itself.
    QWidget* host = parentWidget() ? parentWidget() : this;
    if (!m_overlay)
        m_overlay = new BracketOverlay(this, host);
    else
        m_overlay->setHost(host);
}

} // namespace zr::ui
