/*
 * Random configurations start from a preset and have their fields redrawn by walking the field
 * table, so a fixed seed and call order matter for repeating a run. Fields that match no branch
 * keep the preset's value. The header path goes the other way: document to request, request to
 * parsed settings, settings to text.
 */
#include "tests/generator/support/documents.h"

#include "config/editormodel.h"
#include "config/fieldtable.h"
#include "config/generationrequest.h"
#include "config/hexbyte.h"
#include "generator/headerwriter.h"
#include "generator/requestparser.h"

#include <gtest/gtest.h>

#include <vector>

namespace zr::generator::test {

namespace key = config::key;

config::ConfigDocument randomDocument(std::mt19937& random)
{
    config::ConfigDocument document = presetDocument(static_cast<int>(random() % 6));
    config::ChipConfig& record = document.config;
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    // Drawn before the loop because number bounds depend on the mode, wherever its field stands in
    // the table.
    const int workMode = pick(0, 1);
    for (const config::FieldDescriptor& field : config::fieldTable()) {
        using config::FieldKind;
        if (field.key == key::workMode) {
            record.set(field.key, workMode);
        } else if (field.kind == FieldKind::HexText) {
            record.set(field.key, config::formatHexByte(pick(0, 255)));
        } else if ((field.kind == FieldKind::Number || field.kind == FieldKind::Flag) && !field.options.empty()) {
            const auto options = std::vector(field.options.begin(), field.options.end());
            record.set(field.key, options[static_cast<std::size_t>(pick(0, static_cast<int>(options.size()) - 1))].value);
        } else if (field.kind == FieldKind::Number) {
            const auto bounds = config::boundsIn(field, workMode);
            // Drawing in steps keeps multiples: bounds 0 to 30 with step 4 draw 0 to 7, giving 0
            // to 28. A multipleOf of 0 means step 1.
            const int step = field.multipleOf ? field.multipleOf : 1;
            record.set(field.key, pick(bounds.min.value_or(0) / step, bounds.max.value_or(255) / step) * step);
        }
    }
    for (auto& byte : document.addressEditor.sharedBytes)
        byte = config::formatHexByte(pick(0, 255));
    for (auto& byte : document.addressEditor.pipeBytes)
        byte = config::formatHexByte(pick(0, 255));
    // auto&& also binds to proxy elements such as those of vector<bool>.
    for (auto&& selected : document.addressEditor.selectedPipes)
        selected = pick(0, 1) == 1;
    return document;
}

std::string headerOf(const config::ConfigDocument& document)
{
    const auto settings = parseGenerationRequest(config::generationRequestOf(document));
    EXPECT_TRUE(settings) << settings.error();
    // EXPECT_TRUE lets the function run on, so a refused request must yield an empty string here.
    return settings ? writeHeader(*settings) : std::string();
}

} // namespace zr::generator::test
