// The capability-entry table's records: which values of a setting are selectable, and when.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tavl {

// Flags of a condition-list entry. An entry with flags 0 ends a run that is or-ed with the run
// after it; any other flags without kConditionAndNext close a group that must hold.
enum : uint32_t {
    kConditionGroupEnd = 0x1,  // the entry closes its group
    kConditionAndNext = 0x2,   // the entry is and-linked to the next one
};

// A condition's setting number with this bit asks whether the model's item of the setting (the low
// 16 bits) offers the value now, instead of comparing the setting's stored value. Only plain
// condition lists use it; a mapped list skips such an entry.
constexpr uint32_t kConditionOfferedByModel = 0x10000;
constexpr uint32_t OfferedByModel(uint16_t settingId) { return kConditionOfferedByModel | settingId; }

// One test of a condition list: the setting's stored value (32 bits) must equal value.
struct CapabilityCondition {
    uint32_t flags;
    uint32_t setting;  // setting id, or in a mapped list a number mapped to one
    uint32_t value;
};
using CapabilityConditionList = std::span<const CapabilityCondition>;

// A setting written in a trial set.
struct CapabilityPair {
    uint16_t setting;
    uint32_t value;
};
using CapabilityPairList = std::span<const CapabilityPair>;

// Flags of a value.
enum : uint32_t {
    kCapabilityValueNotCounted = 0x1,  // left out of the presence test (HasCapabilityValues)
};

struct CapabilityValue {
    uint32_t flags;
    uint32_t value;
    CapabilityPairList pairs;            // applied in the trial of this value
    CapabilityConditionList conditions;  // must hold for the value to be selectable
};

// Flags and access bits of an entry.
enum : uint32_t {
    kCapabilityTrialSet = 0x8,           // values are tested by a trial set on a scratch copy
    kCapabilityAccessValues = 0x1,       // offered to the selectable-values family
    kCapabilityAccessMapped = 0x2,       // the entry's mapped condition list must hold
};

struct CapabilityEntry {
    uint16_t settingId;
    uint32_t flags;
    uint32_t accessMask;
    CapabilityPairList pairs;  // applied in every trial
    std::span<const CapabilityValue> values;
    CapabilityConditionList mappedConditions;
};
using CapabilityTable = std::span<const CapabilityEntry>;

}  // namespace tavl
