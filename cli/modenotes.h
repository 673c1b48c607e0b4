#pragma once
// Fields that a configuration holds but that take no effect in its mode: told by
// `zr540 explain` and `zr540 check` as notes, never as problems.
#include "config/configfile.h"

#include <string>
#include <vector>

namespace zr::cli {

struct ModeNote {
    std::string key;
    std::string text; // why the field's value counts for nothing here
};

// In field table order; empty when every held value takes effect.
std::vector<ModeNote> modeNotesOf(const config::ConfigDocument& document);
// The notes as `zr540 check` tells them on stderr, one "FILE: KEY: note: TEXT" line each.
std::string modeNoteLines(const config::ConfigDocument& document, const std::string& shownFile);

} // namespace zr::cli
