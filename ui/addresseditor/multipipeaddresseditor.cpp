/*
 * Lays out the pipe tags, the shared bytes and each pipe's own byte, and draws connector lines
 * between them on an overlay. A state comes in at once through loadState or later through
 * scheduleLoadState, and both end in showState. User changes go out as `edited`, after which a
 * listener can read state(). The lines follow the widgets' laid-out positions, so a tag click, a
 * load into the visible editor or a resize of the window clears them and draws them again after
 * kRedrawDelayMs.
 */
#include "ui/addresseditor/multipipeaddresseditor.h"

#include "ui/addresseditor/connectoroverlay.h"
#include "ui/formcontrols/hexbytefield.h"
#include "config/observedconfig.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zr::ui {

namespace {

constexpr int kTagColumnWidth = 140;
constexpr int kPipeColumnHeight = 185;
constexpr int kTagGap = 4;
// Highest byte first; the index is also the one used in m_sharedFields and in the state's
// sharedBytes.
const QStringList kSharedCaptions {QStringLiteral("Addr[39:32]"), QStringLiteral("Addr[31:24]"),
                                   QStringLiteral("Addr[23:16]"), QStringLiteral("Addr[15:8]")};

QString pipeName(int pipe)
{
    return QStringLiteral("Pipe%1").arg(pipe);
}

} // namespace

MultiPipeAddressEditor::MultiPipeAddressEditor(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("addr"));

    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("addrBox")); // its dashed border comes from the theme
    auto* columns = new QHBoxLayout(box);
    columns->setContentsMargins(kItemGap, kItemGap, kItemGap, kItemGap); // the padding; the style sheet's border lies outside it
    columns->setSpacing(0);
    columns->addWidget(buildTagColumn(box));
    // The tag column has a fixed width; this block and the pipe column share the rest with equal
    // stretch.
    columns->addWidget(buildSharedBlock(box), 1, Qt::AlignVCenter);
    columns->addWidget(buildPipeColumn(box), 1, Qt::AlignVCenter);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, kSectionGap, 0, 0);
    outer->addWidget(box);

    // Made after the box, since a later sibling is stacked above an earlier one.
    m_overlay = new ConnectorOverlay(this);
    setBytesLocked(true); // enMultiPipe starts at 0
    trackWindow();
    // Needs the fields made by the build functions above, as it sets names on their inputs.
    retranslate();
}

// Runs at construction and again on each LanguageChange. The tags are left out because pipeName
// gives the same text in every language.
void MultiPipeAddressEditor::retranslate()
{
    setAccessibleName(tr("多通道接收地址"));
    // The shared bytes are the upper four of each pipe's five, the pipe's own byte the fifth,
    // counted as the TX and RX address bytes are.
    for (int i = 0; i < 4; ++i)
        m_sharedFields[i]->input()->setAccessibleName(tr("Pipe1 至 Pipe5 共用地址第 %1 字节，共 5 字节").arg(i + 1));
    for (int pipe = 1; pipe <= kPipeCount; ++pipe)
        m_pipeFields[pipe - 1]->input()->setAccessibleName(tr("%1 地址第 5 字节，共 5 字节").arg(pipeName(pipe)));
}

QWidget* MultiPipeAddressEditor::buildTagColumn(QWidget* box)
{
    auto* column = new QWidget(box);
    column->setObjectName(QStringLiteral("pipeTags"));
    column->setFixedWidth(kTagColumnWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kTagGap);
    layout->addStretch();
    for (int pipe = 1; pipe <= kPipeCount; ++pipe) {
        auto* tag = new QPushButton(pipeName(pipe), column);
        tag->setObjectName(pipeName(pipe));
        tag->setAccessibleName(pipeName(pipe));
        tag->setCheckable(true);
        tag->setChecked(true);
        tag->setCursor(Qt::PointingHandCursor);
        // Reached with Tab, but a click does not take the keyboard focus away from a byte field.
        tag->setFocusPolicy(Qt::TabFocus);
        // A tag is a button of the "pipeTags" column, which the theme styles.
        connect(tag, &QPushButton::clicked, this, [this, pipe](bool checked) {
            // The button has toggled itself by now, so `checked` is the new selection. `clicked`
            // comes only from the user, not from setChecked, so a load that sets the tags does not
            // emit `edited` through here.
            setPipeSelected(pipe, checked);
            loadLines();
            emit edited();
        });
        m_tags[pipe - 1] = tag;
        layout->addWidget(tag, 0, Qt::AlignLeft);
    }
    layout->addStretch();
    return column;
}

QWidget* MultiPipeAddressEditor::buildSharedBlock(QWidget* box)
{
    m_sharedBlock = new QWidget(box);
    m_sharedBlock->setObjectName(QStringLiteral("sharedBytes"));
    auto* layout = new QHBoxLayout(m_sharedBlock);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kItemGap);
    for (int i = 0; i < 4; ++i) {
        const QString& caption = kSharedCaptions[i];
        auto* field = new HexByteField(caption, HexByteField::Caption::Below, QStringLiteral("MultiPipeAddr ") + caption,
                                       m_sharedBlock);
        field->input()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter); // every byte of the editor is left-aligned
        m_sharedFields[i] = field;
        connect(field, &HexByteField::edited, this, &MultiPipeAddressEditor::edited);
        layout->addWidget(field);
    }
    return m_sharedBlock;
}

QWidget* MultiPipeAddressEditor::buildPipeColumn(QWidget* box)
{
    auto* column = new QWidget(box);
    column->setObjectName(QStringLiteral("pipeBytes"));
    column->setFixedHeight(kPipeColumnHeight);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int pipe = 1; pipe <= kPipeCount; ++pipe) {
        // Each slot keeps its height whether or not its field is shown, so hiding one pipe
        // leaves the others where they are.
        auto* slot = new QWidget(column);
        slot->setObjectName(QStringLiteral("pipeSlot%1").arg(pipe));
        // 185 / 5 = 37 px a slot, which with no spacing fills the column exactly.
        slot->setFixedHeight(kPipeColumnHeight / kPipeCount);
        auto* slotLayout = new QHBoxLayout(slot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        slotLayout->addStretch();
        const QString caption = pipeName(pipe) + QStringLiteral("_Addr[7:0]");
        auto* field = new HexByteField(caption, HexByteField::Caption::Right, caption, slot);
        slotLayout->addWidget(field, 0, Qt::AlignVCenter);
        m_slots[pipe - 1] = slot;
        m_pipeFields[pipe - 1] = field;
        connect(field, &HexByteField::edited, this, &MultiPipeAddressEditor::edited);
        layout->addWidget(slot);
    }
    return column;
}

// Unlike loadState this leaves scheduled loads alone, so one of them can still land on top of what
// is loaded here.
void MultiPipeAddressEditor::loadConfig(int enMultiPipe, const nlohmann::json& rxAddr)
{
    showLoaded(config::addressEditorStateOf(enMultiPipe, rxAddr));
}

void MultiPipeAddressEditor::showLoaded(const config::AddressEditorState& state)
{
    showState(state);
    // A hidden tab gets its lines when it is shown again.
    if (isVisible())
        loadLines();
}

std::array<config::PipeAddressEntry, 5> MultiPipeAddressEditor::getPipeAddrs() const
{
    return config::pipeEntriesOf(state());
}

void MultiPipeAddressEditor::scheduleLoadConfig(int enMultiPipe, const nlohmann::json& rxAddr)
{
    // What the configuration gives is taken now: a change of the switch meanwhile does not count.
    scheduleLoadState(config::addressEditorStateOf(enMultiPipe, rxAddr), std::chrono::milliseconds(kRedrawDelayMs));
}

void MultiPipeAddressEditor::scheduleLoadState(const config::AddressEditorState& state, std::chrono::milliseconds delay)
{
    ++m_pendingLoads;
    // The generation is copied when the load is scheduled, so the timer can tell whether a drop
    // came in between. Having `this` as context keeps the timer from firing into a destroyed
    // editor.
    QTimer::singleShot(delay, this, [this, state, generation = m_loadGeneration] {
        if (generation != m_loadGeneration)
            return; // dropped, and no longer counted
        --m_pendingLoads;
        showLoaded(state);
    });
}

void MultiPipeAddressEditor::dropScheduledLoads()
{
    // The timers still fire but find another generation. Two loads scheduled in generation 0 give
    // a count of 2; a drop makes it generation 1 and count 0. A load scheduled next brings the
    // count to 1, and the two old timers return without lowering it.
    ++m_loadGeneration;
    m_pendingLoads = 0;
}

// Reads the widgets, with no copy of the texts kept elsewhere. A deselected pipe's byte is
// included: its field is only hidden and keeps its text, so selecting the pipe again brings the
// byte back.
config::AddressEditorState MultiPipeAddressEditor::state() const
{
    config::AddressEditorState state;
    for (int i = 0; i < 4; ++i)
        state.sharedBytes[i] = m_sharedFields[i]->text().toStdString();
    for (int pipe = 1; pipe <= kPipeCount; ++pipe) {
        state.pipeBytes[pipe - 1] = m_pipeFields[pipe - 1]->text().toStdString();
        state.selectedPipes[pipe - 1] = m_selected[pipe - 1];
    }
    return state;
}

void MultiPipeAddressEditor::loadState(const config::AddressEditorState& state)
{
    // Must not be left out: an older load landing after this one would replace the newer state.
    dropScheduledLoads();
    showState(state);
    if (isVisible())
        loadLines();
}

// Sets bytes and selection only. Redrawing the lines is left to the callers, which do it just
// while the editor is visible.
void MultiPipeAddressEditor::showState(const config::AddressEditorState& state)
{
    for (int i = 0; i < 4; ++i)
        m_sharedFields[i]->setText(QString::fromStdString(state.sharedBytes[i]));
    for (int pipe = 1; pipe <= kPipeCount; ++pipe) {
        setPipeSelected(pipe, state.selectedPipes[pipe - 1]);
        m_pipeFields[pipe - 1]->setText(QString::fromStdString(state.pipeBytes[pipe - 1]));
    }
}

void MultiPipeAddressEditor::loadLines()
{
    clearLines();
    // Earlier timers are not cancelled. With calls at 0 and 150 ms, the lines vanish at 150, are
    // drawn at 200 and again at 350; the last drawing uses the final positions. The wait also lets
    // the layout place fields just shown or hidden, whose positions would be out of date if read
    // now.
    ++m_pendingRedraws;
    QTimer::singleShot(kRedrawDelayMs, this, [this] {
        --m_pendingRedraws;
        drawLines();
    });
}

void MultiPipeAddressEditor::clearLines()
{
    m_overlay->clear();
}

const QList<Connector>& MultiPipeAddressEditor::lines() const
{
    return m_overlay->connectors();
}

void MultiPipeAddressEditor::setBytesLocked(bool locked)
{
    // Kept apart from QWidget's own enabled state, which stays as it is; isDisabled() reports this
    // flag.
    m_disabled = locked;
    for (HexByteField* field : m_sharedFields)
        field->setEnabled(!locked);
    for (HexByteField* field : m_pipeFields)
        field->setEnabled(!locked);
}

// Keeps the stored selection, the tag and the field's visibility in step, so change a selection
// only through here. `pipe` runs from 1 to 5 and is not checked; pipe 3 is index 2.
void MultiPipeAddressEditor::setPipeSelected(int pipe, bool selected)
{
    m_selected[pipe - 1] = selected;
    m_tags[pipe - 1]->setChecked(selected);
    m_pipeFields[pipe - 1]->setVisible(selected);
}

void MultiPipeAddressEditor::drawLines()
{
    QList<Connector> lines;
    const QRectF block = rectInEditor(m_sharedBlock);
    // Every tag gets a line to the shared block, selected or not, while only selected pipes get
    // one from the block to their byte. With pipes 1 and 3 selected that makes 5 + 2 = 7 lines.
    for (QPushButton* tag : m_tags)
        lines.append(connectorBetween(rectInEditor(tag), block));
    for (int pipe = 1; pipe <= kPipeCount; ++pipe) {
        if (m_selected[pipe - 1])
            lines.append(connectorBetween(block, rectInEditor(m_pipeFields[pipe - 1])));
    }
    m_overlay->setConnectors(std::move(lines));
}

// `widget` must lie somewhere inside the editor, as mapTo requires an ancestor. The overlay uses
// the same coordinates, so the result can be drawn as it is.
QRectF MultiPipeAddressEditor::rectInEditor(const QWidget* widget) const
{
    return QRectF(QRect(widget->mapTo(this, QPoint(0, 0)), widget->size()));
}

bool MultiPipeAddressEditor::event(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // ParentChange reaches only the widget that is moved itself. When an ancestor is moved
    // instead, the next Show picks up the new window.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        trackWindow();
    return QWidget::event(event);
}

bool MultiPipeAddressEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_trackedWindow) {
        // The filter sees the resize before the window's layout has handled it, so the widgets
        // inside have yet to move; the delay in loadLines bridges that.
        if (event->type() == QEvent::Resize)
            loadLines();
        else if (event->type() == QEvent::ParentChange)
            trackWindow(); // the page was put into a window of its own
    }
    return QWidget::eventFilter(watched, event);
}

// Follows the top-level window through an event filter and moves the filter when that window
// changes. Calling it again for the same window does nothing.
void MultiPipeAddressEditor::trackWindow()
{
    QWidget* current = window();
    if (current == m_trackedWindow)
        return;
    // The pointer is null at the first call and after the old window was destroyed; there is then
    // no filter to remove.
    if (m_trackedWindow)
        m_trackedWindow->removeEventFilter(this);
    m_trackedWindow = current;
    // The editor itself is no window to follow: its own resizes come with the window's.
    if (current != this)
        current->installEventFilter(this);
}

} // namespace zr::ui
