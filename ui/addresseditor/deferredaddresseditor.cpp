/*
 * Stands in for the address editor until that is built. A scheduled load is held with its deadline
 * and passed on by attach(), while reading or replacing the state builds the editor at once
 * through the callback. After attach(), calls go straight through.
 */
#include "ui/addresseditor/deferredaddresseditor.h"

#include "ui/addresseditor/multipipeaddresseditor.h"

namespace zr::ui {

DeferredAddressEditor::DeferredAddressEditor(std::function<void()> build)
    : m_build(std::move(build))
{
}

void DeferredAddressEditor::attach(MultiPipeAddressEditor& editor)
{
    m_editor = &editor;
    if (!m_pendingLoad)
        return;
    // A load that is due lands at once: whatever built the editor may read it right away.
    if (m_pendingLoad->due.hasExpired()) {
        editor.loadConfig(m_pendingLoad->enMultiPipe, m_pendingLoad->rxAddr);
    } else {
        // A load scheduled 50 ms ago waits 50 ms less here, so building the editor doesn't delay
        // it.
        const auto left = std::chrono::milliseconds(m_pendingLoad->due.remainingTime());
        editor.scheduleLoadConfig(m_pendingLoad->enMultiPipe, m_pendingLoad->rxAddr, left);
    }
    m_pendingLoad.reset();
}

void DeferredAddressEditor::scheduleLoadConfig(int enMultiPipe, const nlohmann::json& rxAddr)
{
    if (m_editor) {
        m_editor->scheduleLoadConfig(enMultiPipe, rxAddr);
        return;
    }
    m_pendingLoad = PendingLoad {enMultiPipe, rxAddr, QDeadlineTimer(MultiPipeAddressEditor::kRedrawDelayMs)};
}

std::array<config::PipeAddressEntry, 5> DeferredAddressEditor::getPipeAddrs() const
{
    return editor().getPipeAddrs();
}

config::AddressEditorState DeferredAddressEditor::state() const
{
    return editor().state();
}

void DeferredAddressEditor::loadState(const config::AddressEditorState& state)
{
    editor().loadState(state);
}

MultiPipeAddressEditor& DeferredAddressEditor::editor() const
{
    // The callback must call attach() before it returns; that sets `m_editor` and also hands over
    // a waiting load.
    if (!m_editor)
        m_build();
    Q_ASSERT(m_editor);
    return *m_editor;
}

} // namespace zr::ui
