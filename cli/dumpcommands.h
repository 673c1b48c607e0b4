#pragma once
// zr540's commands that read a register dump off a board (docs/register-dump.md): `check FILE
// --dump DUMP` for hardware-in-the-loop CI, `explain --dump DUMP` to decode one alone, and
// `import --dump DUMP` to turn one into a configuration file.
#include "cli/commands.h"

#include <string>

namespace zr::cli {

// Checks `file` as `check` does, then tells the registers of `dump` from those `file` writes:
// each differing bit field is named on stderr with its setting and what the chip's value
// means, and the answer is invalid input; registers the dump lacks are listed as not compared.
int runCheckDump(Console& console, const std::string& file, const std::string& dump);

// Every register of the dump with its bit fields decoded, as text or JSON.
int runExplainDump(Console& console, const std::string& dump, bool json);

// Writes the configuration the dump's registers give to `output`; what they cannot tell is
// warned about on stderr, a dump no configuration writes is invalid input.
int runImportDump(Console& console, const std::string& dump, const std::string& output);

} // namespace zr::cli
