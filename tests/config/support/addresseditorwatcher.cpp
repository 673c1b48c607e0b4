/*
 * Subscribes to the model's address editor changes and copies its state at each one.
 */
#include "tests/config/support/addresseditorwatcher.h"

namespace zr::config::testing {

AddressEditorWatcher::AddressEditorWatcher(EditorModel& model)
{
    // The state is read first, so an applied load records the state belonging to that change.
    m_changes = model.observeAddressEditor([this, &model](AddressEditorChange change) {
        editorState = model.addressEditorState();
        if (change == AddressEditorChange::Applied)
            appliedLoads.push_back(editorState);
        else if (change == AddressEditorChange::Replaced)
            ++loadedStates;
    });
}

} // namespace zr::config::testing
