#pragma once
// Configurations as a file holds them, for the tests that write a header and read it back.
#include "config/configfile.h"
#include "config/editormodel.h"

#include <random>
#include <string>

namespace zr::generator::test {

// Preset `index` (0 based) as the tool holds it after a click on its row, its address editor
// loaded from the row.
using config::presetDocument;

// Any value each field admits, the address editor's bytes and pipes at random.
config::ConfigDocument randomDocument(std::mt19937& random);

// The header the configuration writes, through its request as every export sends it.
std::string headerOf(const config::ConfigDocument& document);

} // namespace zr::generator::test
