#include "ui/addresseditor/addresseditorbinding.h"

#include "ui/addresseditor/multipipeaddresseditor.h"

namespace zr::ui {

AddressEditorBinding::AddressEditorBinding(config::EditorModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
    m_changes = m_model.observeAddressEditor([this](config::AddressEditorChange change) { onChange(change); });
}

void AddressEditorBinding::onChange(config::AddressEditorChange change)
{
    const config::AddressEditorState& state = m_model.addressEditorState();
    constexpr std::chrono::milliseconds loadDelay(MultiPipeAddressEditor::kRedrawDelayMs);
    switch (change) {
    case config::AddressEditorChange::Applied:
        if (m_editor)
            m_editor->scheduleLoadState(state, loadDelay);
        else
            m_pendingLoad = PendingLoad {state, QDeadlineTimer(loadDelay)};
        break;
    case config::AddressEditorChange::Replaced:
    case config::AddressEditorChange::Edited:
        // Edited: the editor shows it already, unless the model changed it on the way.
        if (m_editor) {
            if (change == config::AddressEditorChange::Replaced || m_editor->state() != state)
                m_editor->loadState(state);
        } else {
            m_shown = state;
            m_pendingLoad.reset();
        }
        break;
    }
}

void AddressEditorBinding::attach(MultiPipeAddressEditor& editor)
{
    Q_ASSERT(!m_editor);
    m_editor = &editor;
    const bool loadDue = m_pendingLoad && m_pendingLoad->due.hasExpired();
    const config::AddressEditorState& now = loadDue ? m_pendingLoad->state : m_shown;
    if (editor.state() != now)
        editor.loadState(now);
    if (m_pendingLoad && !loadDue)
        editor.scheduleLoadState(m_pendingLoad->state, std::chrono::milliseconds(m_pendingLoad->due.remainingTime()));
    m_pendingLoad.reset();
    connect(&editor, &MultiPipeAddressEditor::edited, this, [this] {
        // What the user changed is what the editor shows: a load scheduled before it, of a
        // configuration applied just now, would overwrite it.
        m_editor->dropScheduledLoads();
        m_model.editAddressEditor(m_editor->state());
    });
}

} // namespace zr::ui
