#include "config/editormodel.h"

#include "config/generationrequest.h"
#include "config/hexbyte.h"
#include "config/internal/parameterrules.h"
#include "config/pipeaddressentry.h"
#include "config/internal/presets.h"
#include "config/internal/timing.h"

#include <exception>
#include <iostream>
#include <utility>

namespace zr::config {

namespace {

std::vector<FieldKey> keysOf(std::span<const FieldKey> keys)
{
    return {keys.begin(), keys.end()};
}

} // namespace

EditorModel::EditorModel()
    : m_history([this](const EditStep& step, StepSide side) { putBack(step, side); })
{
    // A step put back holds what the rules wrote within its action: they do not run on it again.
    m_modeRule = m_formData.observe(keysOf(kModeRuleInputs), [this](const ObservedConfig::ChangedKeys&) {
        if (!m_puttingBack)
            applyModeRule(m_formData);
    });
    m_timingRule = m_formData.observe(keysOf(kTimingRuleInputs), [this](const ObservedConfig::ChangedKeys&) {
        if (!m_puttingBack)
            applyTimingRule(m_formData);
    });
    m_formData.setActionRecorder([this](const FieldChanges& changes) { recordAction(changes); });
}

void EditorModel::recordAction(const FieldChanges& changes)
{
    EditStep step {changes, std::nullopt, std::nullopt, m_rowAfterLastAction, m_selectedRow};
    if (m_addressEditorState != m_editorAfterLastAction) {
        step.editorBefore = m_editorAfterLastAction;
        step.editorAfter = m_addressEditorState;
    }
    m_rowAfterLastAction = m_selectedRow;
    m_editorAfterLastAction = m_addressEditorState;
    // An export's address lists are made afresh from the fields: they change no setting.
    if (!m_puttingBack && !m_buildingRequest)
        m_history.record(std::move(step));
    if (const auto change = std::exchange(m_editorChange, std::nullopt))
        notifyAddressEditor(*change);
}

void EditorModel::noteEditorChange(AddressEditorChange change, const AddressEditorState& state)
{
    m_addressEditorState = state;
    // The last change of an action is what the editor shows: a load applied after a state put
    // in whole replaces it, and the other way round.
    m_editorChange = change;
}

void EditorModel::notifyAddressEditor(AddressEditorChange change)
{
    m_notifiedChange = change;
    // An observer may cancel another one: those cancelled are not called any more.
    const ObserverList observers = *m_editorObservers;
    for (const auto& registration : observers) {
        if (!registration->active)
            continue;
        try {
            registration->observer({});
        } catch (const std::exception& e) {
            std::cerr << "zr540: an observer of the address editor failed: " << e.what() << std::endl;
        } catch (...) {
            std::cerr << "zr540: an observer of the address editor failed" << std::endl;
        }
    }
}

Subscription EditorModel::observeAddressEditor(AddressEditorObserver observer)
{
    auto registration = std::make_shared<ObserverRegistration>();
    // The registrations are those of the record's observers, so that a `Subscription` ends them.
    registration->observer = [this, observer = std::move(observer)](const ChangedKeys&) { observer(m_notifiedChange); };
    m_editorObservers->push_back(registration);
    return Subscription(m_editorObservers, registration);
}

void EditorModel::putBack(const EditStep& step, StepSide side)
{
    const bool before = side == StepSide::Before;
    m_puttingBack = true;
    try {
        {
            ChangeBatch action(m_formData);
            for (const FieldChange& change : step.fields) {
                const auto& value = before ? change.before : change.after;
                if (value)
                    m_formData.setNamed(change.name, *value);
                else
                    m_formData.eraseNamed(change.name);
            }
            m_selectedRow = before ? step.selectedRowBefore : step.selectedRowAfter;
            if (const auto& editor = before ? step.editorBefore : step.editorAfter)
                noteEditorChange(AddressEditorChange::Replaced, *editor);
        }
    } catch (...) {
        m_puttingBack = false;
        throw;
    }
    m_puttingBack = false;
}

void EditorModel::editAddressEditor(const AddressEditorState& state)
{
    ChangeBatch action(m_formData);
    noteEditorChange(AddressEditorChange::Edited, state);
}

void EditorModel::start()
{
    m_configList = buildConfigRows(record());
    applyConfig(m_configList.front());
    // The texts join the rows only now, so the live record starts without them.
    for (auto& row : m_configList)
        addDisplayTexts(row);
    m_selectedRow = 0;
    m_rowAfterLastAction = 0;
    m_editorAfterLastAction = m_addressEditorState;
    m_history.clear();
}

void EditorModel::selectRow(int index)
{
    if (index < 0 || index >= static_cast<int>(m_configList.size()))
        return;
    // The row's selection is part of the action that applies it.
    ChangeBatch action(m_formData);
    m_selectedRow = index;
    applyConfig(m_configList[static_cast<std::size_t>(index)]);
}

void EditorModel::applyConfig(const ChipConfig& config)
{
    {
        ChangeBatch action(m_formData);
        for (const auto& [key, value] : config.fields())
            m_formData.setNamed(key, value);
        applyChipModeEndian(m_formData);

        const FieldValue& rxAddr = config.value(key::rxAddr);
        if (rxAddr.is_array()) {
            const auto pipe0 = pipeAddressBytesOf(rxAddr.empty() ? FieldValue() : rxAddr.front());
            for (std::size_t i = 0; i < pipe0.bytes.size(); ++i) {
                const auto& byte = pipe0.bytes[i];
                m_formData.set(key::rxAddrBytes[i], byte ? formatHexByte(*byte) : std::string("CC"));
            }
        }

        // Every rule runs on the applied values, not only those whose inputs changed, so a
        // row gives the same configuration whichever row was applied before it.
        applyChip0WorkModeRule(m_formData);
        applyModeRule(m_formData);
        applyTimingRule(m_formData);

        // The applied configuration's values, the record's where it has none, loaded into the
        // editor's state as part of this action; the editor shows them when its view chooses.
        const auto applied = [&](FieldKey key) -> const ChipConfig& { return config.has(key) ? config : record(); };
        const int enMultiPipe = applied(key::enMultiPipe).numberOr(key::enMultiPipe, 0);
        const FieldValue& appliedRxAddr = applied(key::rxAddr).value(key::rxAddr);
        noteEditorChange(AddressEditorChange::Applied, addressEditorStateOf(enMultiPipe, appliedRxAddr));
    }
}

ConfigDocument EditorModel::document() const
{
    return {record(), m_addressEditorState};
}

void EditorModel::openDocument(const ConfigDocument& document)
{
    loadDocument(document);
    m_history.clear();
}

void EditorModel::importDocument(const ConfigDocument& document)
{
    // Its two actions, the row's road and then the document's own values, grow one step.
    m_history.beginTyping();
    loadDocument(document);
    m_history.endTyping();
}

void EditorModel::loadDocument(const ConfigDocument& document)
{
    const ChipConfig& file = document.config;
    applyConfig(file);
    ChangeBatch action(m_formData);
    for (const auto& [name, value] : file.fields())
        m_formData.setNamed(name, value);
    std::vector<std::string> notInFile;
    for (const auto& [name, value] : record().fields()) {
        if (!file.hasNamed(name))
            notInFile.push_back(name);
    }
    for (const auto& name : notInFile)
        m_formData.eraseNamed(name);
    // The editor's state and the row are part of the action, so that a step holds them.
    noteEditorChange(AddressEditorChange::Replaced, document.addressEditor);
    m_selectedRow = -1;
}

std::expected<std::vector<FileProblem>, ConfigFileError> EditorModel::openFile(std::string_view bytes,
                                                                               std::string_view fileName)
{
    auto opened = readConfigFile(bytes, fileName);
    if (!opened)
        return std::unexpected(std::move(opened.error()));
    openDocument(opened->document);
    return std::move(opened->warnings);
}

void EditorModel::chooseWorkMode(int workMode)
{
    ChangeBatch action(m_formData);
    m_formData.set(key::workMode, workMode);
    applyChip0WorkModeRule(m_formData);
}

void EditorModel::chooseChipMode(int chipMode)
{
    // A control that the chip mode disables must not keep sending a value the user can no
    // longer see or change.
    ChangeBatch action(m_formData);
    m_formData.set(key::chipMode, chipMode);
    applyChip0WorkModeRule(m_formData);
    applyChipModeEndian(m_formData);
}

std::optional<Problem> EditorModel::checkAutoDelay()
{
    return zr::config::checkAutoDelay(m_formData);
}

std::string EditorModel::buildGenerationRequest()
{
    const PipeEntries pipes = pipeEntriesOf(m_addressEditorState);
    m_buildingRequest = true;
    std::string request;
    try {
        request = zr::config::buildGenerationRequest(m_formData, pipes);
    } catch (...) {
        m_buildingRequest = false;
        throw;
    }
    m_buildingRequest = false;
    return request;
}

ConfigDocument presetDocument(int row)
{
    EditorModel model;
    model.start();
    model.selectRow(row);
    return model.document();
}

} // namespace zr::config
