/*
 * Drives the form's editor model with values drawn from the caller's generator and returns the
 * generation request the model builds. The modes are chosen before the fields, because which
 * fields are editable and what bounds they have is read from the model's record; the address
 * editor goes in last. All draws come from one generator, so adding or reordering a draw changes
 * what a given seed yields.
 */
#include "tests/chipmodel/support/randomrequests.h"

#include "config/editormodel.h"
#include "config/fieldconstraints.h"
#include "config/fieldtable.h"
#include "config/hexbyte.h"

namespace zr::chipmodel::test {

namespace {

namespace key = config::key;

// Both ends are included, so 0 and 1 give a coin toss; `low` must not exceed `high`.
int between(std::mt19937& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

// The multi-pipe address editor as a user may leave it: each pipe on or off, random bytes.
config::AddressEditorState randomEditor(std::mt19937& random)
{
    config::AddressEditorState editor;
    for (std::string& byte : editor.sharedBytes)
        byte = config::formatHexByte(between(random, 0, 255));
    for (std::size_t pipe = 0; pipe < editor.pipeBytes.size(); ++pipe) {
        editor.selectedPipes[pipe] = between(random, 0, 1) == 1;
        editor.pipeBytes[pipe] = config::formatHexByte(between(random, 0, 255));
    }
    return editor;
}

std::optional<config::FieldValue> randomValue(std::mt19937& random, const config::FieldDescriptor& field,
                                              const config::ChipConfig& record)
{
    using config::FieldKind;
    if (field.kind == FieldKind::HexText) {
        // Now and then empty, which the chip gets as 0xCC.
        const int byte = between(random, -1, 255);
        return byte < 0 ? std::string() : config::formatHexByte(byte);
    }
    // No value means the caller leaves the field as the preset and the modes set it.
    if (field.kind != FieldKind::Number && field.kind != FieldKind::Flag)
        return std::nullopt;
    if (!field.options.empty())
        return field.options[static_cast<std::size_t>(between(random, 0, int(field.options.size()) - 1))].value;
    const config::NumberBounds bounds = config::numberBoundsOf(record, field.key);
    if (!bounds.min || !bounds.max)
        return std::nullopt;
    // The division rounds down, so the last step cannot pass the maximum: bounds 0 to 10 with a
    // multiple of 4 give 2 steps, hence 0, 4 or 8.
    const int steps = (*bounds.max - *bounds.min) / field.multipleOf;
    return *bounds.min + between(random, 0, steps) * field.multipleOf;
}

} // namespace

std::string randomRequest(std::mt19937& random)
{
    const config::AddressEditorState editor = randomEditor(random);
    config::EditorModel model;
    model.start();
    model.selectRow(between(random, 0, int(model.configList().size()) - 1));
    model.chooseChipMode(between(random, 0, 2));
    model.chooseWorkMode(between(random, 0, 1));
    {
        // The inner scope ends the batch before the address editor is edited and the request is
        // built.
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
    model.editAddressEditor(editor);
    return model.buildGenerationRequest();
}

} // namespace zr::chipmodel::test
