/*
 * Drives the editor's model the way a form would, with random choices, and returns the generation
 * request it builds. randomRequest picks a preset and the modes, then asks randomValue for each
 * editable field, while RandomAddressEditor stands in for the pipe address editor. Every choice is
 * drawn from the caller's generator, so the order of the draws matters: adding or moving one
 * changes what a given seed produces.
 */
#include "tests/chipmodel/support/randomrequests.h"

#include "config/editormodel.h"
#include "config/fieldconstraints.h"
#include "config/fieldtable.h"
#include "config/hexbyte.h"

namespace zr::chipmodel::test {

namespace {

namespace key = config::key;

// Both ends are included, and low must not exceed high.
int between(std::mt19937& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

// The multi-pipe address editor with random pipes: each on or off, random bytes.
class RandomAddressEditor final : public config::AddressEditorPort {
public:
    explicit RandomAddressEditor(std::mt19937& random)
    {
        for (auto& pipe : m_pipes) {
            pipe.enabled = between(random, 0, 1) == 1;
            for (int& byte : pipe.bytes)
                byte = between(random, 0, 255);
        }
    }
    // The load calls do nothing, so the pipes drawn in the constructor stay whatever configuration
    // the model loads.
    void scheduleLoadConfig(int, const nlohmann::json&) override {}
    std::array<config::PipeAddressEntry, 5> getPipeAddrs() const override { return m_pipes; }
    config::AddressEditorState state() const override { return {}; }
    void loadState(const config::AddressEditorState&) override {}

private:
    std::array<config::PipeAddressEntry, 5> m_pipes;
};

// Returns no value for a field to be left as it is: one that is neither text, number nor flag, or
// a number without both bounds. A list of options takes precedence over bounds.
std::optional<config::FieldValue> randomValue(std::mt19937& random, const config::FieldDescriptor& field,
                                              const config::ChipConfig& record)
{
    using config::FieldKind;
    if (field.kind == FieldKind::HexText) {
        // Now and then empty, which the chip gets as 0xCC.
        const int byte = between(random, -1, 255);
        return byte < 0 ? std::string() : config::formatHexByte(byte);
    }
    if (field.kind != FieldKind::Number && field.kind != FieldKind::Flag)
        return std::nullopt;
    if (!field.options.empty())
        return field.options[static_cast<std::size_t>(between(random, 0, int(field.options.size()) - 1))].value;
    const config::NumberBounds bounds = config::numberBoundsOf(record, field.key);
    if (!bounds.min || !bounds.max)
        return std::nullopt;
    // Counts whole steps, rounding down, so the result never passes the maximum. With bounds 0 to
    // 10 and multipleOf 4 there are 2 steps, giving 0, 4 or 8.
    const int steps = (*bounds.max - *bounds.min) / field.multipleOf;
    return *bounds.min + between(random, 0, steps) * field.multipleOf;
}

} // namespace

std::string randomRequest(std::mt19937& random)
{
    // Declared before the model, which is given its address, so it is destroyed after the model.
    RandomAddressEditor editor(random);
    config::EditorModel model;
    model.setAddressEditor(&editor);
    model.start();
    model.selectRow(between(random, 0, int(model.configList().size()) - 1));
    model.chooseChipMode(between(random, 0, 2));
    model.chooseWorkMode(between(random, 0, 1));
    {
        // The braces end the batch before the request is built.
        config::ChangeBatch batch(model.formData());
        for (const config::FieldDescriptor& field : config::fieldTable()) {
            // Chip and work mode were chosen above; the rules own the mode codes.
            if (field.key == key::chipMode || field.key == key::workMode || field.key == key::rxMode
                || field.key == key::txMode || !config::isFieldEditable(model.record(), field.key))
                continue;
            if (auto value = randomValue(random, field, model.record()))
                model.formData().set(field.key, std::move(*value));
        }
    }
    return model.buildGenerationRequest();
}

} // namespace zr::chipmodel::test
