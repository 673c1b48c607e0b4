#pragma once
// `zr540 explain`: a configuration's registers with every bit field decoded and the link
// figures, as text or JSON, with the notes on fields that take no effect in its mode.
#include "config/configfile.h"
#include "cli/exitstatus.h"

#include <nlohmann/json.hpp>
#include <string>

namespace zr::cli {

// One register a line ("RF_SETUP  0x02  0x0C  0000 1100"), its fields indented under it
// ("    5:2  PWR = 3  (TxPower)"), then the link figures and the notes.
Outcome<std::string> explainText(const config::ConfigDocument& document);

// {"registers": [{"name", "address", "value", "fields": [{"name", "bits", "value", "source"}]}],
//  "link": {"packetUs", "ackUs", "worstTransferUs", "rateWithAckKbps", "rateWithoutAckKbps"},
//  "notes": [{"field", "note"}]}; a figure the mode has not is null.
Outcome<nlohmann::ordered_json> explainJson(const config::ConfigDocument& document);

} // namespace zr::cli
