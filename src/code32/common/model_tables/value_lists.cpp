// The value-list tables, built once from their ranges.
#include "common/model_tables/value_lists.h"

#include <string_view>
#include <vector>

namespace tavl {
namespace {

// One group of settings with equal lists: both sides are comma-separated numbers and inclusive
// ranges "first-last", as the model's documentation writes them.
struct ValueListGroup {
    std::string_view settings;
    std::string_view values;
};

constexpr ValueListGroup kItemValueGroups[] = {
    {"8", "256, 267-271, 512-515, 517-540"},
    {"13", "256-272, 281-297"},
    {"14, 17, 38, 39", "150, 200, 300, 400, 600, 1200, 2400"},
    {"29", "257-276, 279-296, 300, 301, 385, 386, 513-519"},
    {"36, 128, 171, 176, 229, 242, 243, 403, 600, 852, 857, 1032", "0, 1"},
    {"46", "1-118, 256, 267-271, 384-393, 448, 512-515, 517-540, 1024-1028"},
    {"53", "0-48, 128, 129"},
    {"54, 404-407, 409", "1-3, 257-276, 279-296, 300, 301, 385, 386, 513-519"},
    {"87, 124, 126, 132, 181, 182, 511, 526, 867, 874-876, 946, 1012", "0-3"},
    {"88, 209", "0-9"},
    {"91", "1-9, 16-20"},
    {"92, 870", "0-3, 17, 18, 33-40, 49, 65-72, 81, 97-104, 113, 32769-32772"},
    {"94, 871", "0-3, 17-22"},
    {"95, 111, 232, 398, 854", "0-4"},
    {"108, 112, 119", "0-6"},
    {"109", "0-5, 16-21"},
    {"110", "0-16"},
    {"113, 122, 129, 131, 175, 200, 918, 920", "0-2"},
    {"117", "0-3, 128"},
    {"120, 872", "0-3, 17-19, 33-35, 49-51, 65, 66"},
    {"121, 873", "0-2, 17, 18, 33, 34, 49, 50, 65-68"},
    {"123, 125, 127, 342, 346, 408, 834, 839, 1035, 1039, 1043, 1047, 1051, 1055, 1059, 1063, 1067, 1071, "
     "10276-10280, 10288",
     "1-11, 14, 15, 256-272, 281-297"},
    {"133, 877-879", "0-7, 16, 32-37, 128-132, 200-215"},
    {"134", "0-4, 16, 128-132, 255"},
    {"137", "257-263, 384, 385, 512-516"},
    {"152, 444", "1-6, 17-19, 33-37"},
    {"169, 170", "0-18"},
    {"173", "0-5"},
    {"177", "0-3, 17, 20, 64"},
    {"178", "16-19, 32"},
    {"179", "32-39, 160"},
    {"180", "1-6"},
    {"201", "0-14, 32-47, 255"},
    {"227", "0-2, 16-18"},
    {"343, 347, 410, 602, 835, 840, 1036, 1040, 1044, 1048, 1052, 1056, 1060, 1064, 1068, 1072, 1077-1083", "1, 2"},
    {"512, 863, 940, 947", "0-7"},
    {"522, 938, 939, 945, 1025", "0-10"},
    {"523, 855", "0-2, 4, 8, 16, 32, 64-66, 68, 72, 80, 96"},
    {"603, 1073", "1, 2, 256"},
    {"611", "1-4"},
    {"612", "1-3"},
    {"10175-10206", "0-118, 267-271, 384-393, 449, 512-515, 517-540, 1024"},
    {"10207-10238", "0-3, 257-276, 279-296, 300, 301, 385, 386, 513-519"},
    {"851", "0-2, 4"},
    {"880-882", "0-4, 16, 128-131, 255"},
    {"883-885", "257-263, 384, 385, 512-515"},
    {"913-915, 919, 921-924", "1-11, 14, 15, 256-272, 281-286"},
    {"933", "1-4, 100-124, 200-205, 250, 300-311, 900, 901"},
};

// The indexed lists, in index order; each row's setting id is 0xFFFF.
constexpr std::string_view kIndexedValueLists[] = {
    "1, 17, 20",
    "2, 3, 18, 19, 21, 22",
    "10004-10009",
    "1-5",
    "1-5",
    "10001-10011",
    "10014-10045",
    "10046-10109, 10290-10353",
    "10111-10174",
    "18, 19",
    "21, 22",
    "17",
    "20",
};

constexpr int32_t kIndexedSettingId = 0xFFFF;

// Calls visit(n) for each number the text names, ranges expanded.
template <typename Visit>
void ForEachListedNumber(std::string_view text, Visit&& visit) {
    size_t at = 0;
    auto readNumber = [&]() {
        while (at < text.size() && (text[at] == ' ' || text[at] == ',')) ++at;
        int32_t number = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') number = number * 10 + (text[at++] - '0');
        return number;
    };
    while (at < text.size()) {
        const int32_t first = readNumber();
        int32_t last = first;
        if (at < text.size() && text[at] == '-') {
            ++at;
            last = readNumber();
        }
        for (int32_t n = first; n <= last; ++n) visit(n);
        while (at < text.size() && text[at] == ' ') ++at;
    }
}

// A table of rows whose values live in one array the table owns.
class ValueListTable {
public:
    void Add(int32_t settingId, std::string_view values) {
        const size_t start = values_.size();
        ForEachListedNumber(values, [&](int32_t n) { values_.push_back(n); });
        pending_.push_back({settingId, start, values_.size() - start});
    }
    // Points the rows into the finished value array and closes the table with the end row.
    void Finish() {
        for (const Pending& row : pending_)
            rows_.push_back({row.settingId, static_cast<int32_t>(row.count), values_.data() + row.start});
        rows_.push_back({0, 0, nullptr});
    }
    const ValueListRow* Rows() const { return rows_.data(); }
    int RowCount() const { return static_cast<int>(rows_.size()); }

private:
    struct Pending {
        int32_t settingId;
        size_t start;
        size_t count;
    };
    std::vector<int32_t> values_;
    std::vector<Pending> pending_;
    std::vector<ValueListRow> rows_;
};

const ValueListTable& ItemValueLists() {
    static const ValueListTable table = [] {
        ValueListTable built;
        for (const ValueListGroup& group : kItemValueGroups)
            ForEachListedNumber(group.settings, [&](int32_t id) { built.Add(id, group.values); });
        built.Finish();
        return built;
    }();
    return table;
}

const ValueListTable& IndexedValueLists() {
    static const ValueListTable table = [] {
        ValueListTable built;
        for (std::string_view values : kIndexedValueLists) built.Add(kIndexedSettingId, values);
        built.Finish();
        return built;
    }();
    return table;
}

}  // namespace

const ValueListRow* GetItemValueListTable() { return ItemValueLists().Rows(); }

const ValueListRow* GetIndexedValueLists(int* rowCount) {
    const ValueListTable& table = IndexedValueLists();
    if (rowCount) *rowCount = table.RowCount();
    return table.Rows();
}

const ValueListRow* FindItemValueList(uint32_t settingId) {
    for (const ValueListRow* row = GetItemValueListTable(); row->settingId != 0; ++row) {
        if ((static_cast<uint32_t>(row->settingId) & 0xFFFF) == (settingId & 0xFFFF)) return row;
    }
    return nullptr;
}

const ValueListRow* GetIndexedValueList(int index) {
    int rowCount = 0;
    const ValueListRow* rows = GetIndexedValueLists(&rowCount);
    return index >= 0 && index < rowCount - 1 ? &rows[index] : nullptr;
}

bool IsValueInValueList(const ValueListRow* row, int32_t value) {
    if (!row) return false;
    for (int32_t i = 0; i < row->count; ++i) {
        if (row->values[i] == value) return true;
    }
    return false;
}

bool IsValueInItemList(uint32_t settingId, int32_t value) { return IsValueInValueList(FindItemValueList(settingId), value); }

bool IsValueInIndexedList(int index, int32_t value) { return IsValueInValueList(GetIndexedValueList(index), value); }

}  // namespace tavl
