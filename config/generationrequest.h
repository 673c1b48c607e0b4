#pragma once
// The `GenerationRequest`: the document both exports post, built from the live record and
// the multi-pipe editor's pipes 1 to 5.
#include "config/chipconfig.h"
#include "config/configfile.h"
#include "config/observedconfig.h"
#include "config/pipeaddressentry.h"

#include <array>
#include <string>

namespace zr::config {

using PipeEntries = std::array<PipeAddressEntry, 5>;

// `txAddr` as the byte values of `txAddr0` to `txAddr4`; an empty text is 0xCC.
nlohmann::json rebuiltTxAddr(const ChipConfig& config);

// `rxAddr`: pipe 0 enabled with the bytes of `rxAddr0` to `rxAddr4`, then the five pipes,
// which keep their selection only while `enMultiPipe` is on.
nlohmann::json rebuiltRxAddr(const ChipConfig& config, const PipeEntries& pipes);

// The request for a record that already holds its rebuilt lists: the record's keys in its
// order with `whiteInit` as a number (the whitening seed for chip mode 0), then `isTest`.
// Compact UTF-8 JSON.
std::string generationRequestJson(const ChipConfig& config);

// The request an export of a file's configuration posts: its record with the lists rebuilt
// from the address texts and the address editor's pipes, as `buildGenerationRequest` does.
std::string generationRequestOf(const ConfigDocument& document);

// Writes the rebuilt `txAddr` and `rxAddr` into the live record, then returns its request.
std::string buildGenerationRequest(ObservedConfig& formData, const PipeEntries& pipes);

} // namespace zr::config
