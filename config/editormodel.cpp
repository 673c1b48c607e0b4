#include "config/editormodel.h"

#include "config/generationrequest.h"
#include "config/hexbyte.h"
#include "config/internal/parameterrules.h"
#include "config/pipeaddressentry.h"
#include "config/internal/presets.h"
#include "config/internal/timing.h"

namespace zr::config {

namespace {

std::vector<FieldKey> keysOf(std::span<const FieldKey> keys)
{
    return {keys.begin(), keys.end()};
}

// What an editor the user has not touched gives back: every pipe selected, bytes 0xCC.
PipeEntries untouchedPipes()
{
    PipeEntries pipes;
    for (auto& pipe : pipes)
        pipe.enabled = true;
    return pipes;
}

} // namespace

EditorModel::EditorModel()
    : m_history([this](const EditStep& step, StepSide side) { putBack(step, side); })
{
    // A step put back holds what the rules wrote within its action: they do not run on it again.
    m_modeRule = m_formData.observe(keysOf(kModeRuleInputs), [this](const ObservedConfig::ChangedKeys&) {
        if (frameModeChanged)
            frameModeChanged(record().numberOr(key::chipMode, 0), record().numberOr(key::workMode, 0));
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
    if (m_puttingBack || m_buildingRequest)
        return;
    m_history.record(std::move(step));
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
                m_addressEditorState = *editor;
        }
        if (step.editorBefore && m_addressEditor)
            m_addressEditor->loadState(m_addressEditorState);
    } catch (...) {
        m_puttingBack = false;
        throw;
    }
    m_puttingBack = false;
}

void EditorModel::noteAddressEdited()
{
    if (!m_addressEditor)
        return;
    ChangeBatch action(m_formData);
    m_addressEditorState = m_addressEditor->state();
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

        if (m_addressEditor) {
            // The applied configuration's values, the record's where it has none. The editor
            // loads them later; what it will show is part of this action already.
            const auto applied = [&](FieldKey key) -> const ChipConfig& { return config.has(key) ? config : record(); };
            const int enMultiPipe = applied(key::enMultiPipe).numberOr(key::enMultiPipe, 0);
            const FieldValue& rxAddr = applied(key::rxAddr).value(key::rxAddr);
            m_addressEditorState = addressEditorStateOf(enMultiPipe, rxAddr);
            m_addressEditor->scheduleLoadConfig(enMultiPipe, rxAddr);
        }
    }
}

ConfigDocument EditorModel::document() const
{
    return {record(), m_addressEditor ? m_addressEditor->state() : AddressEditorState {}};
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
    if (m_addressEditor) {
        m_addressEditor->loadState(document.addressEditor);
        m_addressEditorState = document.addressEditor;
    }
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
    const PipeEntries pipes = m_addressEditor ? m_addressEditor->getPipeAddrs() : untouchedPipes();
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

} // namespace zr::config
