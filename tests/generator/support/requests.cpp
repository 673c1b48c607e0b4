/*
 * Request texts come from a fresh editor model that is started, given a row and optionally edited,
 * or from a fixture read byte for byte.
 */
#include "tests/generator/support/requests.h"

#include "config/editormodel.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zr::generator::test {

std::string editedRequest(int index, const std::function<void(config::ObservedConfig&)>& edit)
{
    config::EditorModel model;
    model.start();
    model.selectRow(index);
    if (edit) {
        // The batch lives until this block closes, so it has ended before the request is built.
        config::ChangeBatch action(model.formData());
        edit(model.formData());
    }
    return model.buildGenerationRequest();
}

std::string presetRequest(int index)
{
    // nullptr makes an empty std::function, which skips the edit block.
    return editedRequest(index, nullptr);
}

std::string firstExportRequest()
{
    const char* dir = std::getenv("ZR_TEST_DATA");
    std::ifstream in(std::string(dir ? dir : "tests/data") + "/first-export.json", std::ios::binary);
    if (!in)
        throw std::runtime_error("first-export.json not found; is ZR_TEST_DATA set?");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string changed(const std::string& request, const std::function<void(nlohmann::ordered_json&)>& change)
{
    auto document = nlohmann::ordered_json::parse(request);
    change(document);
    return document.dump();
}

} // namespace zr::generator::test
