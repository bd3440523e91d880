// The capability-entry table: which values of a setting are selectable, and the conditions of each.
#include "common/model_tables/capability_list_table.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <vector>

#include "common/model_tables/option_names.h"
#include "common/settings/setting_ids.h"

namespace tavl {
namespace {

// Installed finishers without a named constant elsewhere.
constexpr uint16_t kFinisherFin1000 = 10049;  // tdmOutputOptionTypeFin1000
constexpr uint16_t kFinisherFinBF = 10059;    // tdmOutputOptionTypeFinBF
constexpr uint16_t kFinisherType14 = 10060;   // tdmOutputOptionType14
constexpr uint16_t kFinisherType15 = 10061;   // tdmOutputOptionType15

constexpr uint32_t kOrNextRun = 0;                     // the entry ends a run or-ed with the next
constexpr uint32_t kAndNextEntry = kConditionAndNext;  // the entry is and-linked to the next
constexpr uint32_t kOwnGroup = kConditionGroupEnd;     // the entry is a group of its own

constexpr CapabilityCondition FinisherInstalled(uint16_t finisher) { return {kOrNextRun, finisher, 1}; }

// ---- Sort types (tdmSortType): the model's sort-type list, or its sort switch -------------------
// A model with only a sort switch sorts by the driver (value 1) or not at all (value 0).
constexpr CapabilityCondition kSortOff[] = {{kOrNextRun, OfferedByModel(kSettingSortType), 0},
                                            {kOrNextRun, OfferedByModel(kSettingFuncSelectSort), 0}};
constexpr CapabilityCondition kSortByDriver[] = {{kOrNextRun, OfferedByModel(kSettingSortType), 1},
                                                 {kOrNextRun, OfferedByModel(kSettingFuncSelectSort), 1}};
constexpr CapabilityCondition kSortType2[] = {{kOrNextRun, OfferedByModel(kSettingSortType), 2}};
constexpr CapabilityCondition kSortType3[] = {{kOrNextRun, OfferedByModel(kSettingSortType), 3}};
constexpr CapabilityCondition kSortType4[] = {{kOrNextRun, OfferedByModel(kSettingSortType), 4}};
constexpr CapabilityCondition kSortType5[] = {{kOrNextRun, OfferedByModel(kSettingSortType), 5}};
constexpr CapabilityCondition kSortType6[] = {{kOrNextRun, OfferedByModel(kSettingSortType), 6}};

constexpr CapabilityValue kSortValues[] = {
    {0, 0, {}, kSortOff},   {0, 1, {}, kSortByDriver}, {0, 2, {}, kSortType2}, {0, 3, {}, kSortType3},
    {0, 4, {}, kSortType4}, {0, 5, {}, kSortType5},    {0, 6, {}, kSortType6},
};

// ---- Punch types (tdmPunchType): the large finisher's variants, the first that is installed ------
template <size_t N>
using ConditionArray = std::array<CapabilityCondition, N>;

template <size_t N, size_t M>
constexpr ConditionArray<N + M> JoinConditions(const ConditionArray<N>& head, const ConditionArray<M>& tail) {
    ConditionArray<N + M> joined{};
    for (size_t i = 0; i < N; ++i) joined[i] = head[i];
    for (size_t i = 0; i < M; ++i) joined[N + i] = tail[i];
    return joined;
}

// Neither variant without a punch unit is installed.
constexpr ConditionArray<2> kPunchUnitPresent = {
    {{kOwnGroup, kSettingFin2000NoPunch, 0}, {kOwnGroup, kSettingFin3000NoPunch, 0}}};
// None of the variants that punch types 1-3 only is installed.
constexpr ConditionArray<4> kNoThreeTypeVariant = {{{kOwnGroup, kSettingFin2000, 0},
                                                    {kOwnGroup, kSettingFin3000, 0},
                                                    {kOwnGroup, kSettingFin3000NA2, 0},
                                                    {kOwnGroup, kSettingFin3000EU2, 0}}};
constexpr auto kPunchBefore = JoinConditions(kPunchUnitPresent, kNoThreeTypeVariant);

constexpr auto kPunchTypes1To3 = JoinConditions(
    kPunchUnitPresent, ConditionArray<6>{{FinisherInstalled(kSettingFin2000), FinisherInstalled(kSettingFin3000),
                                          FinisherInstalled(kSettingFin3000NA2), FinisherInstalled(kSettingFin3000EU2),
                                          FinisherInstalled(kSettingFin2000NA), FinisherInstalled(kSettingFin2000EU)}});
// The NA variant; or the NA3 variant when neither the EU nor the NE variant comes before it.
constexpr auto kPunchTypes17To19 =
    JoinConditions(kPunchBefore, ConditionArray<4>{{FinisherInstalled(kSettingFin2000NA),
                                                    {kAndNextEntry, kSettingFin2000EU, 0},
                                                    {kAndNextEntry, kSettingFin2000NE, 0},
                                                    FinisherInstalled(kSettingFin3000NA3)}});
constexpr auto kPunchTypes33To35 = JoinConditions(
    kPunchBefore, ConditionArray<2>{{{kOwnGroup, kSettingFin2000NA, 0}, FinisherInstalled(kSettingFin2000EU)}});
constexpr auto kPunchTypes49To51 = JoinConditions(
    kPunchBefore,
    ConditionArray<3>{
        {{kOwnGroup, kSettingFin2000NA, 0}, {kOwnGroup, kSettingFin2000EU, 0}, FinisherInstalled(kSettingFin2000NE)}});

constexpr CapabilityValue kPunchValues[] = {
    {0, 1, {}, kPunchTypes1To3},    {0, 2, {}, kPunchTypes1To3},    {0, 3, {}, kPunchTypes1To3},
    {0, 17, {}, kPunchTypes17To19}, {0, 18, {}, kPunchTypes17To19}, {0, 19, {}, kPunchTypes17To19},
    {0, 33, {}, kPunchTypes33To35}, {0, 34, {}, kPunchTypes33To35}, {0, 35, {}, kPunchTypes33To35},
    {0, 49, {}, kPunchTypes49To51}, {0, 50, {}, kPunchTypes49To51}, {0, 51, {}, kPunchTypes49To51},
};

// ---- Staple types (tdmStapleType): any installed finisher that staples at that position ---------
// One or-list laid out so that each staple type's finishers are a slice of it: Fin1000, the large
// finisher (the Fin2000 and Fin3000 families), type 15, FinBF, type 14.
constexpr CapabilityCondition kStaplingFinishers[] = {
    FinisherInstalled(kFinisherFin1000),       FinisherInstalled(kSettingFin2000),
    FinisherInstalled(kSettingFin2000NA),      FinisherInstalled(kSettingFin2000EU),
    FinisherInstalled(kSettingFin2000NE),      FinisherInstalled(kSettingFin2000NoPunch),
    FinisherInstalled(kSettingFin3000),        FinisherInstalled(kSettingFin3000NA2),
    FinisherInstalled(kSettingFin3000EU2),     FinisherInstalled(kSettingFin3000NA3),
    FinisherInstalled(kSettingFin3000NoPunch), FinisherInstalled(kFinisherType15),
    FinisherInstalled(kFinisherFinBF),         FinisherInstalled(kFinisherType14),
};
constexpr CapabilityConditionList StaplingFinishers(size_t first, size_t count) {
    return CapabilityConditionList(kStaplingFinishers).subspan(first, count);
}
constexpr CapabilityConditionList kLargeFinisher = StaplingFinishers(1, 10);           // types 1, 2, 17, 18
constexpr CapabilityConditionList kLargeOrFin1000 = StaplingFinishers(0, 11);          // types 33, 34
constexpr CapabilityConditionList kLargeType15FinBFType14 = StaplingFinishers(1, 13);  // types 49, 50
constexpr CapabilityConditionList kLargeType15FinBF = StaplingFinishers(1, 12);        // types 65-67
constexpr CapabilityConditionList kFinBFOnly = StaplingFinishers(12, 1);               // type 68

constexpr CapabilityValue kStapleValues[] = {
    {0, 1, {}, kLargeFinisher},           {0, 2, {}, kLargeFinisher},           {0, 17, {}, kLargeFinisher},
    {0, 18, {}, kLargeFinisher},          {0, 33, {}, kLargeOrFin1000},         {0, 34, {}, kLargeOrFin1000},
    {0, 49, {}, kLargeType15FinBFType14}, {0, 50, {}, kLargeType15FinBFType14}, {0, 65, {}, kLargeType15FinBF},
    {0, 66, {}, kLargeType15FinBF},       {0, 67, {}, kLargeType15FinBF},       {0, 68, {}, kFinBFOnly},
};

constexpr CapabilityEntry kFixedEntries[] = {
    {kSettingSortType, 0, kCapabilityAccessValues, {}, kSortValues, {}},
    {kSettingPunchType, 0, kCapabilityAccessValues, {}, kPunchValues, {}},
    {kSettingStapleType, 0, kCapabilityAccessValues, {}, kStapleValues, {}},
};

// ---- Settings whose selectable values are those their model item offers ----------------------
constexpr uint16_t kModelOfferedSettings[] = {
    kSettingDefaultSource,
    kSettingOutPaperSize,
    kSettingOutputTray,
    kSettingMediaType,
};

// The stored values the option value table names for a setting, ascending, each once: every value
// an option of the setting's model item can store.
std::vector<uint32_t> NamedStoredValues(uint16_t settingId) {
    std::vector<uint32_t> values;
    const OptionValueTable& table = GetOptionValueTable();
    for (int16_t i = 0; i < table.count; ++i) {
        const OptionValueEntry& row = table.rows[i];
        if (row.settingId == settingId && row.kind == kOptionValueOfSetting) values.push_back(row.storedValue);
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// The whole table, built once: the fixed entries, then one entry per model-offered setting whose
// values are those its options can store, each selectable when the model offers it.
class CapabilityListTable {
public:
    CapabilityListTable() {
        std::vector<std::vector<uint32_t>> lists;
        size_t valueCount = 0;
        for (uint16_t setting : kModelOfferedSettings) {
            lists.push_back(NamedStoredValues(setting));
            valueCount += lists.back().size();
        }
        conditions_.reserve(valueCount);
        values_.reserve(valueCount);
        entries_.assign(std::begin(kFixedEntries), std::end(kFixedEntries));
        for (size_t i = 0; i < lists.size(); ++i) AddModelOfferedEntry(kModelOfferedSettings[i], lists[i]);
    }
    CapabilityTable Table() const { return entries_; }

private:
    void AddModelOfferedEntry(uint16_t setting, const std::vector<uint32_t>& storedValues) {
        const size_t firstValue = values_.size();
        for (uint32_t stored : storedValues) {
            conditions_.push_back({kOrNextRun, OfferedByModel(setting), stored});
            values_.push_back({0, stored, {}, CapabilityConditionList(&conditions_.back(), 1)});
        }
        const std::span<const CapabilityValue> values(values_.data() + firstValue, values_.size() - firstValue);
        entries_.push_back({setting, 0, kCapabilityAccessValues, {}, values, {}});
    }

    std::vector<CapabilityCondition> conditions_;  // reserved whole: the values point into it
    std::vector<CapabilityValue> values_;          // reserved whole: the entries point into it
    std::vector<CapabilityEntry> entries_;
};

}  // namespace

CapabilityTable GetCapabilityListTable() {
    static const CapabilityListTable table;
    return table.Table();
}

}  // namespace tavl
