#pragma once
// Which fields the form lets the user edit, and the bounds of its number inputs. These
// follow the record (work mode and chip mode), so they live with the record, not in the views.
#include "config/chipconfig.h"
#include "config/fieldtable.h"

namespace zr::config {

// False while the field's control takes no input (work-mode and chip-mode enable rules).
bool isFieldEditable(const ChipConfig& config, FieldKey key);

// The bounds of the field's number input for the configuration as it stands.
NumberBounds numberBoundsOf(const ChipConfig& config, FieldKey key);

// A value brought to the nearer bound.
int clampToBounds(int value, const NumberBounds& bounds);

} // namespace zr::config
