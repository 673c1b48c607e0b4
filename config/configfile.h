#pragma once
// Configuration files (*.zr540): a configuration as the user keeps it next to their
// firmware. UTF-8 JSON, pretty-printed with a stable key order and a final newline, so that
// diffs in version control stay small:
//   "format": "zr540-config", "version": 1,
//   "config": every field of the record in record order,
//   "addressEditor": the multi-pipe editor's shared bytes, pipe bytes and selected pipes.
// Reading checks every field against the field table; the desktop tool and the command-line
// tool both read and write through here.
#include "config/addresseditorstate.h"
#include "config/chipconfig.h"
#include "config/problem.h"

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace zr::config {

inline constexpr std::string_view kConfigFileFormat = "zr540-config";
inline constexpr int kConfigFileVersion = 1;
inline constexpr std::string_view kConfigFileSuffix = ".zr540";

// What a file may hold before it is refused, checked while it is read: a written file is
// a few KB, four levels deep, with some 60 keys in its largest object. Reading walks and
// copies values once per level, and an object finds each key among those before it, so
// unbounded depth ends the program and unbounded width takes quadratic time.
inline constexpr std::size_t kMaxConfigFileBytes = 1024 * 1024;
inline constexpr int kMaxConfigFileDepth = 16;
inline constexpr std::size_t kMaxConfigObjectKeys = 1000;

struct ConfigDocument {
    ChipConfig config;
    AddressEditorState addressEditor;

    friend bool operator==(const ConfigDocument&, const ConfigDocument&) = default;
};

// One thing wrong with a file: the field (or top-level key, or a header's register) it
// concerns, empty for the file as a whole, why, and the line it stands on where the file has
// lines that count (a register header), 0 otherwise.
struct FileProblem {
    std::string field;
    Problem reason;
    int line = 0;

    friend bool operator==(const FileProblem&, const FileProblem&) = default;
};

// A file that cannot be opened, with every problem found in it.
struct ConfigFileError {
    std::string fileName;
    std::vector<FileProblem> problems;

    // One line per problem, "name.zr540: field: reason", or "name.zr540: reason" for the
    // file as a whole, "easy_reg.h: line 12: RF_CH: reason" with a line; in English, lines
    // end with a newline except the last.
    std::string text() const;
};

struct OpenedConfig {
    ConfigDocument document;
    // Keys the tool does not know; they are left out and the file still opens.
    std::vector<FileProblem> warnings;
};

// The file's bytes: the document as pretty-printed JSON ending with a newline.
std::string writeConfigFile(const ConfigDocument& document);

// Reads a file's bytes; `fileName` names it in the problems.
std::expected<OpenedConfig, ConfigFileError> readConfigFile(std::string_view bytes, std::string_view fileName);

// "name.zr540: field: reason" lines for warnings, the same form as the error's text.
std::string problemLines(std::string_view fileName, const std::vector<FileProblem>& problems);

// Where a problem stands, in English: "line 12: RF_CH", "channel (Channel)", "line 3", or
// empty for the file as a whole.
std::string placeText(const FileProblem& problem);

} // namespace zr::config
