#pragma once
// Stands in for the multi-pipe address editor's view: watches the model's state of it as the
// page's editor does, and records each change the model tells of.
#include "config/editormodel.h"

#include <vector>

namespace zr::config::testing {

class AddressEditorWatcher final {
public:
    explicit AddressEditorWatcher(EditorModel& model);

    // The state the model held at each change: what the editor shows, or will show once the
    // load of an applied configuration lands.
    AddressEditorState editorState;
    // The state of each applied configuration, in order, and the count of states put in whole.
    std::vector<AddressEditorState> appliedLoads;
    int loadedStates = 0;

private:
    Subscription m_changes;
};

} // namespace zr::config::testing
