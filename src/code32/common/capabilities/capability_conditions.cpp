// Condition lists of the capability-entry table.
#include "common/capabilities/capability_conditions.h"

#include <optional>

#include "common/capabilities/model_offers.h"
#include "common/settings/setting_access.h"

namespace tavl {
namespace {

// Installed-option numbers and the first setting each range of 32 maps to.
struct SettingRange {
    uint32_t base;
    uint16_t firstSetting;
};
constexpr SettingRange kMappedRanges[] = {
    {10014, 244},
    {10046, 276},
    {10078, 308},
    {10290, 412},
    {10322, 479},
};
constexpr uint32_t kRangeLength = 32;

std::optional<uint16_t> MappedSetting(uint32_t number) {
    for (const SettingRange& range : kMappedRanges) {
        if (number >= range.base && number < range.base + kRangeLength)
            return static_cast<uint16_t>(range.firstSetting + (number - range.base));
    }
    return std::nullopt;
}

bool StoredValueEquals(PrinterContext* context, uint16_t setting, uint32_t value) {
    return static_cast<uint32_t>(GetItemValue(context, setting)) == value;
}

// A plain entry: the model's offer of the value, or the setting's stored value.
std::optional<bool> TestPlainEntry(PrinterContext* context, const CapabilityCondition& entry) {
    const auto setting = static_cast<uint16_t>(entry.setting);
    if (entry.setting & kConditionOfferedByModel) return IsValueOfferedByModel(context, setting, entry.value);
    return StoredValueEquals(context, setting, entry.value);
}

// A mapped entry: the stored value of the setting its number maps to; skipped outside every range.
std::optional<bool> TestMappedEntry(PrinterContext* context, const CapabilityCondition& entry) {
    const std::optional<uint16_t> setting = MappedSetting(entry.setting);
    if (!setting) return std::nullopt;
    return StoredValueEquals(context, *setting, entry.value);
}

bool HasAndLink(const CapabilityCondition& entry) { return (entry.flags & kConditionAndNext) != 0; }

template <typename TestEntry>
int Evaluate(PrinterContext* context, CapabilityConditionList list, TestEntry testEntry) {
    int answer = 1;
    const size_t n = list.size();
    size_t i = 0;
    while (i < n) {
        const CapabilityCondition& entry = list[i];
        const std::optional<bool> holds = testEntry(context, entry);
        if (!holds) {
            ++i;
            continue;
        }
        if (*holds) {
            answer = 1;
            if (entry.flags != 0) {
                ++i;
                continue;
            }
            // This run holds, so the runs or-ed with it need no test: go past the group's end.
            size_t j = i + 1;
            while (j < n && (list[j].flags == 0 || HasAndLink(list[j]))) ++j;
            if (j >= n) return 1;
            i = j + 1;
            continue;
        }
        answer = 0;
        // This run fails: go to its last entry; the group fails unless a run is or-ed after it.
        size_t j = i;
        while (j < n && HasAndLink(list[j])) ++j;
        if (j >= n || list[j].flags != 0) return 0;
        i = j + 1;
    }
    return answer;
}

}  // namespace

int EvaluateCapabilityCondition(PrinterContext* context, CapabilityConditionList list) {
    return Evaluate(context, list, TestPlainEntry);
}

int EvaluateMappedCapabilityCondition(PrinterContext* context, CapabilityConditionList list) {
    return Evaluate(context, list, TestMappedEntry);
}

}  // namespace tavl
