#pragma once
// A register dump told from a configuration, decoded field by field, or turned back into a
// configuration. The values are read back through the register table's way back from each
// field's bits to its source (`BitField::sourceShareOf`), the one the header import uses.
#include "config/configfile.h"
#include "generator/dumpreader.h"
#include "generator/radiosettings.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace zr::generator {

// One bit field of a register as a value gives it.
struct DumpField {
    const BitField* field;
    std::uint64_t value;
    // The captions of the configuration fields that feed it, joined by ", "; empty for a
    // constant, a reserved field and one the chip sets at run time.
    std::string source;
    // What the value means for its first source: "2448 MHz", "2Mbps", "0xE7"; empty where it
    // means no more than the number.
    std::string meaning;
};

// Every field of a register for a value, highest bits first. A field of a setting over two
// registers (RX_TIMEOUT_L and _H) means its own share of the setting.
std::vector<DumpField> dumpFieldsOf(const RegisterInfo& reg, std::uint64_t value);

enum class DumpState {
    Agrees,      // the chip holds what the configuration writes
    Differs,     // at least one bit field differs
    NotInDump,   // a register the configuration writes that the dump lacks: not compared
    NotCompared, // a register the chip changes at run time (STATUS, the FIFOs): shown only
};

struct DumpFieldDifference {
    const BitField* field;
    std::string name; // "RF_CH.CH"
    std::uint64_t configured;
    std::uint64_t chip;
    std::string source; // as DumpField::source
    // "CH = 48, 2448 MHz; the configuration says 2402 MHz": `reading` in English.
    std::string meaning;
    // The same as a value, for the window to word; its numbers, units and option labels
    // are the field table's.
    config::Problem reading;
};

struct DumpRegisterComparison {
    const RegisterInfo* info;
    DumpState state;
    std::optional<std::uint64_t> configured; // nothing for a register used at run time
    std::optional<std::uint64_t> chip;       // nothing when the dump lacks it
    int line = 0;                            // where the dump gives it
    std::vector<DumpFieldDifference> fields; // those that differ, highest bits first
};

struct DumpComparison {
    // Every configured register by address, then those used at run time that the dump gives.
    std::vector<DumpRegisterComparison> registers;
    int agreeing = 0;
    int differing = 0;
    int differingFields = 0;
    int notInDump = 0;

    // "2 registers differ in 3 bit fields, 27 agree, 1 is not in the dump"
    std::string summary() const;
};

DumpComparison compareDump(const RegisterDump& dump, const RadioSettings& settings);

// The dump as a configuration, where its registers tell enough: every register zr540_init()
// writes must be in it. What no register tells (the SPI clock, the whitening seed field in
// chip mode K3M, multi-pipe reception and the editor's selection while no pipe 1 to 5
// listens) comes from the first preset, each with a warning, as the header import does. A
// value no configuration writes (a reserved bit set, a value outside its field's bounds) is
// refused, each problem with the dump's line and the register.
struct ImportedDump {
    config::ConfigDocument document;
    std::vector<DumpProblem> warnings; // the dump's own, then what came from the first preset
};
std::expected<ImportedDump, DumpError> importDump(const RegisterDump& dump, std::string_view fileName);

} // namespace zr::generator
