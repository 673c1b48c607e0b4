#include "ui/document/historyactions.h"

#include "ui/configlist/configlistview.h"
#include "config/editormodel.h"
#include "ui/page/homepage.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace zr::ui {

namespace {

// Worded by retranslate.
QAction* makeAction(const QList<QKeySequence>& keys, QObject* parent)
{
    auto* action = new QAction(parent);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setEnabled(false);
    return action;
}

} // namespace

HistoryActions::HistoryActions(HomePage& page, QWidget& window)
    : m_page(page)
    , m_history(page.model().history())
    , m_undo(makeAction({QKeySequence(QStringLiteral("Ctrl+Z"))}, this))
    , m_redo(makeAction({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}, this))
{
    retranslate();
    window.addActions({m_undo, m_redo});
    connect(m_undo, &QAction::triggered, this, &HistoryActions::undo);
    connect(m_redo, &QAction::triggered, this, &HistoryActions::redo);
    m_historyObserver = page.model().history().observe([this](const auto&) { showState(); });
    showState();
    // The keys reach a focused text input before any shortcut; the filter decides who takes them.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChanged(now); });
}

HistoryActions::~HistoryActions()
{
    stopTyping();
}

void HistoryActions::showState()
{
    m_undo->setEnabled(m_history.canUndo());
    m_redo->setEnabled(m_history.canRedo());
}

void HistoryActions::undo()
{
    // The header preview covers the page and takes its keys.
    if (!m_page.isPreviewShown() && m_history.undo())
        afterStep();
}

void HistoryActions::redo()
{
    if (!m_page.isPreviewShown() && m_history.redo())
        afterStep();
}

void HistoryActions::afterStep()
{
    // The form, the diagram and the address editor follow the record and the model; the list
    // shows its selected row anew. Typing after the step is a step of its own.
    m_page.configList()->refresh();
    if (m_typingIn)
        startTyping(m_typingIn);
}

void HistoryActions::onFocusChanged(QWidget* now)
{
    stopTyping();
    // Focus events came first: an input's commit on leaving is part of its typing step.
    auto* input = qobject_cast<QLineEdit*>(now);
    if (input && !input->isReadOnly() && m_page.isAncestorOf(input))
        startTyping(input);
}

void HistoryActions::startTyping(QLineEdit* input)
{
    if (m_typingIn != input) {
        stopTyping();
        m_typingIn = input;
        connect(input, &QLineEdit::textEdited, this, [this] { m_typed = true; });
        // Enter commits the value: what is typed next is another step.
        connect(input, &QLineEdit::returnPressed, this, [this, input] { startTyping(input); });
    }
    m_textAtStart = input->text();
    m_typed = false;
    m_history.beginTyping();
}

void HistoryActions::stopTyping()
{
    if (!m_typingIn)
        return;
    disconnect(m_typingIn, nullptr, this, nullptr);
    m_typingIn = nullptr;
    m_history.endTyping();
}

bool HistoryActions::inputTakes(const QLineEdit* input, bool undo) const
{
    if (input != m_typingIn || !m_typed)
        return false;
    return undo ? input->isUndoAvailable() && input->text() != m_textAtStart : input->isRedoAvailable();
}

void HistoryActions::retranslate()
{
    m_undo->setText(tr("撤销"));
    m_redo->setText(tr("重做"));
}

bool HistoryActions::eventFilter(QObject* watched, QEvent* event)
{
    // The actions are no widgets: the page's language change reaches them here.
    if (watched == &m_page && event->type() == QEvent::LanguageChange)
        retranslate();
    const bool keyEvent = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (!keyEvent)
        return false;
    auto* input = qobject_cast<QLineEdit*>(watched);
    if (!input || !m_page.isAncestorOf(input))
        return false;
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    const bool undo = m_undo->shortcuts().contains(pressed);
    if ((!undo && !m_redo->shortcuts().contains(pressed)) || inputTakes(input, undo))
        return false;
    // Left unaccepted, the override lets the shortcut run; the key itself must not reach the
    // input, whose own history may still hold typing committed long ago.
    event->ignore();
    return true;
}

} // namespace zr::ui
