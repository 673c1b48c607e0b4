#include "editormodel.h"

#include "generationrequest.h"
#include "hexbyte.h"
#include "parameterrules.h"
#include "pipeaddressentry.h"
#include "presets.h"
#include "timing.h"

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
{
    m_modeRule = m_formData.observe(keysOf(kModeRuleInputs), [this](const ObservedConfig::ChangedKeys&) {
        if (frameModeChanged)
            frameModeChanged(record().numberOr(key::chipMode, 0), record().numberOr(key::workMode, 0));
        applyModeRule(m_formData);
    });
    m_timingRule = m_formData.observe(keysOf(kTimingRuleInputs),
                                      [this](const ObservedConfig::ChangedKeys&) { applyTimingRule(m_formData); });
}

void EditorModel::start()
{
    m_configList = buildConfigRows(record());
    applyConfig(m_configList.front());
    // The texts join the rows only now, so the live record starts without them.
    for (auto& row : m_configList)
        addDisplayTexts(row);
    m_selectedRow = 0;
}

void EditorModel::selectRow(int index)
{
    if (index < 0 || index >= static_cast<int>(m_configList.size()))
        return;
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
    }
    if (m_addressEditor) {
        // The applied configuration's values, the record's where it has none.
        const auto applied = [&](FieldKey key) -> const ChipConfig& { return config.has(key) ? config : record(); };
        m_addressEditor->scheduleLoadConfig(applied(key::enMultiPipe).numberOr(key::enMultiPipe, 0),
                                            applied(key::rxAddr).value(key::rxAddr));
    }
}

ConfigDocument EditorModel::document() const
{
    return {record(), m_addressEditor ? m_addressEditor->state() : AddressEditorState {}};
}

void EditorModel::openDocument(const ConfigDocument& document)
{
    const ChipConfig& file = document.config;
    applyConfig(file);
    {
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
    }
    if (m_addressEditor)
        m_addressEditor->loadState(document.addressEditor);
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

std::optional<std::string> EditorModel::checkAutoDelay()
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
