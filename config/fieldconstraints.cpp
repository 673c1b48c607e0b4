/*
 * Each answer joins a field's table entry with the modes the record holds at the moment of the
 * call, so it can go stale once a mode changes.
 */
#include "config/fieldconstraints.h"

namespace zr::config {

bool isFieldEditable(const ChipConfig& config, FieldKey key)
{
    const int chipMode = config.numberOr(key::chipMode, 0);
    switch (descriptorOf(key).editableWhen) {
    case EditableWhen::Always: return true;
    case EditableWhen::EnhanceMode: return config.numberOr(key::workMode, 0) != 0;
    case EditableWhen::NotChipMode0: return chipMode != 0;
    case EditableWhen::NotChipMode0Or1: return chipMode != 0 && chipMode != 1;
    }
    return true;
}

NumberBounds numberBoundsOf(const ChipConfig& config, FieldKey key)
{
    return boundsIn(descriptorOf(key), config.numberOr(key::workMode, 0));
}

int clampToBounds(int value, const NumberBounds& bounds)
{
    // An absent bound is skipped; with 2400 to 2485, 2399 gives 2400 and 2500 gives 2485.
    if (bounds.min && value < *bounds.min)
        return *bounds.min;
    if (bounds.max && value > *bounds.max)
        return *bounds.max;
    return value;
}

} // namespace zr::config
