#include "cli/modenotes.h"

#include "config/fieldtable.h"
#include "config/hexbyte.h"
#include "config/optiontables.h"

#include <fmt/format.h>

namespace zr::cli {

namespace key = config::key;

std::vector<ModeNote> modeNotesOf(const config::ConfigDocument& document)
{
    const config::ChipConfig& record = document.config;
    std::vector<ModeNote> notes;
    // The export sends the generator's start value as the seed in chip mode 0 (see
    // generationRequestJson), so a held text that differs from it is never used there.
    const int chipMode = record.numberOr(key::chipMode, 0);
    const std::string seed = config::formatHexByte(config::kWhiteningSeed);
    if (chipMode == 0 && record.has(key::whiteInit) && config::parseHexByte(record.text(key::whiteInit)) != config::kWhiteningSeed) {
        notes.push_back({key::whiteInit.str(),
                         fmt::format("no effect in chip mode {}: the whitening seed is always 0x{}, whatever the "
                                     "file holds (\"{}\")",
                                     config::labelOf(config::chipModeOptions, chipMode), seed,
                                     record.text(key::whiteInit))});
    }
    return notes;
}

std::string modeNoteLines(const config::ConfigDocument& document, const std::string& shownFile)
{
    std::string lines;
    for (const ModeNote& note : modeNotesOf(document))
        lines += fmt::format("{}: {}: note: {}\n", shownFile, note.key, note.text);
    return lines;
}

} // namespace zr::cli
