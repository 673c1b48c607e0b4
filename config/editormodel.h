#pragma once
// The editor page's model: the live configuration `formData`, the multi-pipe address editor's
// state, the configuration list built from the presets, the selected row, the parameter rules
// and the edit history. The page's widgets show it and hand it the user's actions; it holds
// every rule and the whole document, and knows nothing of widgets.
#include "config/addresseditorstate.h"
#include "config/chipconfig.h"
#include "config/configfile.h"
#include "config/edithistory.h"
#include "config/observedconfig.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zr::config {

class EditorModel final {
public:
    EditorModel();
    EditorModel(const EditorModel&) = delete;
    EditorModel& operator=(const EditorModel&) = delete;

    ObservedConfig& formData() { return m_formData; }
    const ChipConfig& record() const { return m_formData.record(); }

    // Right after the page is shown: builds the list, applies its first row, then adds the
    // rows' display texts; row 0 is selected. The edit history starts here.
    void start();

    // Every action on `formData` from the start on is a step of it, save those that rebuild
    // the export's address lists; opening a file starts it anew.
    EditHistory& history() { return m_history; }
    const EditHistory& history() const { return m_history; }

    const std::vector<ChipConfig>& configList() const { return m_configList; }
    // -1 when no row is selected: a configuration file was opened.
    int selectedRow() const { return m_selectedRow; }

    // A click on a list row: selects it and applies it.
    void selectRow(int index);
    // Loads a configuration into `formData`; every rule then runs on the applied values.
    void applyConfig(const ChipConfig& config);

    // The configuration as a file keeps it: the record and the address editor's own state.
    ConfigDocument document() const;
    // Opens a configuration read from a file on the road a row takes: the rules run and the
    // views follow. Then the file's own values win where a rule changed them (the user may
    // have set a field against a rule's suggestion), the record drops the keys the file does
    // not hold, the address editor shows the file's state, and no row is selected. The edit
    // history starts anew.
    void openDocument(const ConfigDocument& document);
    // Opens a configuration on the same road as one step of the edit history, which goes on:
    // an imported header, whose undo brings back the configuration it replaced.
    void importDocument(const ConfigDocument& document);
    // Reads a configuration file's bytes and opens it. A bad file leaves the page as it was
    // and comes back as the error; otherwise the answer is the file's ignored unknown keys.
    std::expected<std::vector<FileProblem>, ConfigFileError> openFile(std::string_view bytes, std::string_view fileName);

    // The user's choice in the "WorkMode" / "ChipMode" selects: the value is written, then
    // the rules that belong to that choice run inside the same action.
    void chooseWorkMode(int workMode);
    void chooseChipMode(int chipMode);

    // The multi-pipe editor's own bytes and selection, which the export and the file take. Each
    // applied configuration loads them from its `enMultiPipe` and `rxAddr`; the editor shows
    // them when its view chooses.
    const AddressEditorState& addressEditorState() const { return m_addressEditorState; }
    // The user changed a byte or toggled a pipe in the multi-pipe editor, which now holds
    // `state`: one action, which the edit history keeps with the editor's new state.
    void editAddressEditor(const AddressEditorState& state);
    // Runs `observer` at the end of each action that loaded, replaced or edited the editor's
    // state, even with the state it held (a row clicked again is loaded again), once the
    // record's observers have run, for as long as the subscription lasts. An observer that
    // throws is logged and the others still run.
    using AddressEditorObserver = std::function<void(AddressEditorChange change)>;
    Subscription observeAddressEditor(AddressEditorObserver observer);

    // When "AutoDelayUs" loses focus: a delay that is not a multiple of 250 is reset to 0
    // and the problem to tell comes back.
    std::optional<Problem> checkAutoDelay();

    // The `GenerationRequest` as compact UTF-8 JSON; also writes `txAddr` and `rxAddr`
    // back into `formData`, as no step of the edit history.
    std::string buildGenerationRequest();

private:
    void loadDocument(const ConfigDocument& document);
    void recordAction(const FieldChanges& changes);
    void putBack(const EditStep& step, StepSide side);
    void noteEditorChange(AddressEditorChange change, const AddressEditorState& state);
    void notifyAddressEditor(AddressEditorChange change);

    ObservedConfig m_formData;
    Subscription m_modeRule;
    Subscription m_timingRule;
    std::vector<ChipConfig> m_configList;
    int m_selectedRow = 0;
    // True while `buildGenerationRequest` writes the address lists: they are made afresh from
    // the fields and the editor's pipes, so what changes then is no edit of the configuration.
    bool m_buildingRequest = false;
    AddressEditorState m_addressEditorState;
    // How the running action last changed the editor's state; its observers hear of it when
    // the action ends.
    std::optional<AddressEditorChange> m_editorChange;
    AddressEditorChange m_notifiedChange = AddressEditorChange::Applied; // what the observers are being told
    std::shared_ptr<ObserverList> m_editorObservers = std::make_shared<ObserverList>();
    // The selected row and the editor's state as the last action left them.
    int m_rowAfterLastAction = 0;
    AddressEditorState m_editorAfterLastAction;
    bool m_puttingBack = false; // the history is putting a step back: no rule runs, no step is made
    EditHistory m_history;
};

// The document the page holds once list row `row` (0 based) is clicked after the start, its
// multi-pipe editor loaded from the row: what `zr540 new --preset` writes and a header
// import starts from.
ConfigDocument presetDocument(int row);

} // namespace zr::config
