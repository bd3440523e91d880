// Which values of a setting are selectable now, by the capability-entry table.
#pragma once

#include <cstdint>

#include "common/capabilities/capability_entry.h"

namespace tavl {

struct PrinterContext;

// Results of GetCapabilityValues.
enum : int {
    kCapabilityValuesCopied = 0,     // the values are in the buffer, or there are none
    kCapabilityBufferTooSmall = 1,   // the buffer is null or too small; the count says how many
    kCapabilityNoMemory = 0xFF,      // the work list cannot be allocated
};

// The most settings a trial set checks afterwards.
constexpr size_t kMaxTrialChecks = 20;

// The first entry of the model's table with that setting id, provided mask shares a bit with its
// access mask and, when the entry asks for it, its mapped condition list holds; else null.
const CapabilityEntry* FindCapabilityEntry(PrinterContext* context, uint16_t settingId, uint32_t mask);
// The same over a given table.
const CapabilityEntry* FindCapabilityEntryIn(CapabilityTable table, PrinterContext* context, uint16_t settingId,
                                             uint32_t mask);

// 1 when the value is selectable now: its condition list holds, or (entries with
// kCapabilityTrialSet) the settings it writes on a scratch copy still hold after the dependent
// settings were re-resolved. The device mode is the same afterwards.
int TestCapabilityValue(PrinterContext* context, const CapabilityEntry& entry, const CapabilityValue& value);

// The values of the setting's entry that pass TestCapabilityValue, in entry order; count receives
// how many there are. Results above.
int GetCapabilityValues(PrinterContext* context, uint16_t settingId, uint32_t capacity, uint32_t* buffer,
                        uint32_t* count);
// The same for an entry already found (null: no values).
int CollectCapabilityValues(PrinterContext* context, const CapabilityEntry* entry, uint32_t capacity,
                            uint32_t* buffer, uint32_t* count);
// 1 when at least one value of the setting's entry without kCapabilityValueNotCounted passes.
int HasCapabilityValues(PrinterContext* context, uint16_t settingId);
int HasEntryValues(PrinterContext* context, const CapabilityEntry* entry);

// Re-resolves the settings that depend on others after a trial set: the resolution cap into
// dmPrintQuality, the resolutions from it, both paper geometries, then every item action.
void ResolveScratchSettings(PrinterContext* context);

}  // namespace tavl
