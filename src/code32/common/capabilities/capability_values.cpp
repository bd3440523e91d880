// Which values of a setting are selectable now, by the capability-entry table.
#include "common/capabilities/capability_values.h"

#include <cstring>

#include "common/base/owned_handles.h"
#include "common/model_tables/capability_list_table.h"
#include "common/capabilities/capability_conditions.h"
#include "common/devmode/devmode_layout.h"
#include "common/computed/dot_limits.h"
#include "common/devmode/paper_geometry.h"
#include "common/devmode/resolution_items.h"
#include "common/rules/action_list.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"

namespace tavl {
namespace {

// Settings above this one are not written by a value's own trial.
constexpr uint16_t kLastTrialSetting = 638;

// The settings a trial wrote and the values they must still hold; at most kMaxTrialChecks.
class TrialChecks {
public:
    // Pairs beyond the twentieth are dropped here. Apply has still written their settings, but
    // StillHold does not look at them.
    void Record(uint16_t setting, uint32_t value) {
        if (count_ < kMaxTrialChecks) checks_[count_++] = {setting, value};
    }
    // Writes each pair and remembers it for StillHold. If two applied pairs give one setting
    // different values, say 1 and then 2, the later write wins and the check for 1 fails, so the
    // trial answers 0.
    void Apply(PrinterContext* context, CapabilityPairList pairs) {
        for (const CapabilityPair& pair : pairs) {
            SetItemValue(context, pair.setting, static_cast<LONG_PTR>(pair.value));
            Record(pair.setting, pair.value);
        }
    }
    bool StillHold(PrinterContext* context) const {
        for (size_t i = 0; i < count_; ++i) {
            // Compares 32 bits only, so a value that reads back sign-extended in a 64-bit LONG_PTR
            // still equals its unsigned table form.
            if (static_cast<uint32_t>(GetItemValue(context, checks_[i].setting)) != checks_[i].value) return false;
        }
        return true;
    }

private:
    CapabilityPair checks_[kMaxTrialChecks] = {};
    size_t count_ = 0;
};

// The trial runs in the context's own device mode, because the setters and resolvers work through
// the context; the allocated block holds the backup. Without a device mode or memory for the
// backup the value counts as not selectable, and nothing has been written yet.
int RunTrialSet(PrinterContext* context, const CapabilityEntry& entry, const CapabilityValue& value) {
    DriverDevMode* devmode = GetContextDevMode(context);
    if (!devmode) return 0;
    const size_t saved = GetFullDevModeSize();
    MemoryBlock<uint8_t[]> copy = AllocArrayBlock<uint8_t>(saved);
    if (!copy) return 0;
    std::memcpy(copy.get(), devmode->bytes, saved);

    TrialChecks checks;
    // A value that is not counted, or one of a setting above 638, is not written itself; the pairs
    // alone then decide the answer.
    if (!(value.flags & kCapabilityValueNotCounted) && entry.settingId <= kLastTrialSetting) {
        SetItemValue(context, entry.settingId, static_cast<LONG_PTR>(value.value));
        checks.Record(entry.settingId, value.value);
    }
    checks.Apply(context, entry.pairs);
    checks.Apply(context, value.pairs);
    // Must come between the writes and the check: resolving is what lets dependent settings push a
    // written value aside. Without it the check would mostly read back what was just stored.
    ResolveScratchSettings(context);
    const int answer = checks.StillHold(context) ? 1 : 0;
    // The answer is taken before this restore, since afterwards the settings read as they did
    // before the trial.
    std::memcpy(devmode->bytes, copy.get(), saved);
    return answer;
}

}  // namespace

const CapabilityEntry* FindCapabilityEntryIn(CapabilityTable table, PrinterContext* context, uint16_t settingId,
                                             uint32_t mask) {
    for (const CapabilityEntry& entry : table) {
        if (entry.settingId != settingId) continue;
        // The first entry with the setting id decides. When its access mask or mapped list
        // refuses, the search ends, and a later entry with the same id is not tried.
        if (!(mask & entry.accessMask)) return nullptr;
        if ((entry.accessMask & kCapabilityAccessMapped) && !entry.mappedConditions.empty() &&
            !EvaluateMappedCapabilityCondition(context, entry.mappedConditions)) {
            return nullptr;
        }
        return &entry;
    }
    return nullptr;
}

const CapabilityEntry* FindCapabilityEntry(PrinterContext* context, uint16_t settingId, uint32_t mask) {
    return FindCapabilityEntryIn(GetCapabilityListTable(), context, settingId, mask);
}

int TestCapabilityValue(PrinterContext* context, const CapabilityEntry& entry, const CapabilityValue& value) {
    // The two kinds of test do not mix: without the trial flag the pairs are ignored, and with it
    // the value's condition list is ignored.
    if (!(entry.flags & kCapabilityTrialSet)) return EvaluateCapabilityCondition(context, value.conditions);
    return RunTrialSet(context, entry, value);
}

int CollectCapabilityValues(PrinterContext* context, const CapabilityEntry* entry, uint32_t capacity,
                            uint32_t* buffer, uint32_t* count) {
    if (count) *count = 0;
    if (!entry || entry->values.empty()) return kCapabilityValuesCopied;
    MemoryBlock<uint32_t[]> work = AllocArrayBlock<uint32_t>(entry->values.size());
    if (!work) return kCapabilityNoMemory;
    uint32_t found = 0;
    for (const CapabilityValue& value : entry->values) {
        if (TestCapabilityValue(context, *entry, value)) work[found++] = value.value;
    }
    // Set before the capacity test so that a caller can ask with a null buffer and then allocate.
    // With 3 passing values and a capacity of 2, count is 3, the result is
    // kCapabilityBufferTooSmall and the buffer stays untouched. Capacity counts values, not bytes.
    if (count) *count = found;
    if (found == 0) return kCapabilityValuesCopied;
    if (!buffer || capacity < found) return kCapabilityBufferTooSmall;
    std::memcpy(buffer, work.get(), found * sizeof(uint32_t));
    return kCapabilityValuesCopied;
}

int GetCapabilityValues(PrinterContext* context, uint16_t settingId, uint32_t capacity, uint32_t* buffer,
                        uint32_t* count) {
    return CollectCapabilityValues(context, FindCapabilityEntry(context, settingId, kCapabilityAccessValues),
                                   capacity, buffer, count);
}

int HasEntryValues(PrinterContext* context, const CapabilityEntry* entry) {
    if (!entry) return 0;
    for (const CapabilityValue& value : entry->values) {
        // The flag is tested first, which spares such values a trial. CollectCapabilityValues does
        // not look at it, so an entry can yield values there and still answer 0 here.
        if (!(value.flags & kCapabilityValueNotCounted) && TestCapabilityValue(context, *entry, value)) return 1;
    }
    return 0;
}

int HasCapabilityValues(PrinterContext* context, uint16_t settingId) {
    return HasEntryValues(context, FindCapabilityEntry(context, settingId, kCapabilityAccessValues));
}

void ResolveScratchSettings(PrinterContext* context) {
    DriverDevMode* devmode = GetContextDevMode(context);
    if (!devmode) return;
    // A cap of 0 leaves the print quality as it is. This precedes the sync below, which derives
    // the resolutions from the print quality.
    if (const LONG_PTR cap = GetResolutionCap(context, 0)) SetItemValue(context, kSettingPrintQuality, cap);
    GetPublicDevMode(devmode)->dmFields |= DM_PRINTQUALITY;
    SyncResolutionFromPrintQuality(devmode, context);
    ComputeSourcePaperGeometryUpright(GetItemValue(context, kSettingPaperSize), kSettingPaperSize, context, devmode);
    ComputeOutputPaperGeometryUpright(GetItemValue(context, kSettingOutPaperSize), kSettingOutPaperSize, context,
                                      devmode);
    RunAllItemActions(context);
}

}  // namespace tavl
