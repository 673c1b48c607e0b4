#pragma once
// The `GenerationRequest`: the document both exports post, built from the live record and
// the multi-pipe editor's pipes 1 to 5.
#include "config/chipconfig.h"
#include "config/configfile.h"
#include "config/observedconfig.h"
#include "config/pipeaddressentry.h"

#include <array>
#include <string>
#include <string_view>

namespace zr::config {

using PipeEntries = std::array<PipeAddressEntry, 5>;

// Two keys beyond the record's, for what no register tells, so that a header carries it back:
// `ownWhiteInit`, the byte of the whiteInit field, in chip mode 0 (which sends the whitening seed
// as `whiteInit`) when it is not the seed; and `selectedPipes`, five true or false values, the
// editor's selection of pipes 1 to 5, while multi-pipe reception is off (which sends every one of
// them disabled) when not all five are selected. Absent, they are the seed and all five: so the
// request of an untouched editor, and of every preset, holds the record's keys alone.
inline constexpr std::string_view kOwnWhiteInitKey = "ownWhiteInit";
inline constexpr std::string_view kSelectedPipesKey = "selectedPipes";

// `txAddr` as the byte values of `txAddr0` to `txAddr4`; an empty text is 0xCC.
nlohmann::json rebuiltTxAddr(const ChipConfig& config);

// `rxAddr`: pipe 0 enabled with the bytes of `rxAddr0` to `rxAddr4`, then the five pipes,
// which keep their selection only while `enMultiPipe` is on.
nlohmann::json rebuiltRxAddr(const ChipConfig& config, const PipeEntries& pipes);

// The request for a record that already holds its rebuilt lists, with the editor's pipes: the
// record's keys in its order with `whiteInit` as a number (the whitening seed for chip mode 0),
// then `ownWhiteInit` and `selectedPipes` where they apply, then `isTest`. Compact UTF-8 JSON.
std::string generationRequestJson(const ChipConfig& config, const PipeEntries& pipes);

// The request an export of a file's configuration posts: its record with the lists rebuilt
// from the address texts and the address editor's pipes, as `buildGenerationRequest` does.
std::string generationRequestOf(const ConfigDocument& document);

// Writes the rebuilt `txAddr` and `rxAddr` into the live record, then returns its request.
std::string buildGenerationRequest(ObservedConfig& formData, const PipeEntries& pipes);

} // namespace zr::config
