// The ApiStatusItemTable: the rows of status ids 1 to 60 and 257 to 269.
#include "exclude/status/status_table.h"

#include <array>
#include <initializer_list>

#include "exclude/api_levels.h"
#include "exclude/api_session.h"
#include "exclude/status/status_families.h"
#include "exclude/status/status_values.h"

namespace tavl::exc {
namespace {

using F = StatusFamily;

struct StatusRowSpec {
    uint32_t id;
    uint32_t enabled;
    uint32_t version;
    uint16_t mainSetting;
    StatusFamily family;
    std::array<uint16_t, kMostRelatedSettings> related;
};

constexpr uint32_t kFirstBlockRows = 60;
constexpr uint32_t kSecondBlockRows = 13;

constexpr std::array<StatusRowSpec, kFirstBlockRows + kSecondBlockRows> kStatusRows = {{
    {1, 1, 1, 0, F::OwnRecord, {}},
    {2, 1, 1, 13, F::FieldFlag, {13}},
    {3, 1, 1, 54, F::Plain, {54}},
    {4, 1, 1, 53, F::Plain, {53}},
    {5, 1, 1, 15, F::FieldFlag, {15}},
    {6, 1, 1, 7, F::FieldFlag, {7}},
    {7, 1, 2, 8, F::OwnRecord, {8, 10, 9}},
    {8, 1, 3, 46, F::OwnRecord, {46}},
    {9, 1, 1, 12, F::FieldFlag, {12}},
    {10, 1, 2, 209, F::OwnRecord, {209, 202, 207, 208, 204, 206, 205, 869}},
    {11, 1, 1, 55, F::Switched, {55, 87, 89, 90}},
    {12, 1, 1, 65, F::Switched, {65, 124, 125}},
    {13, 1, 1, 64, F::Switched, {64, 122, 123}},
    {14, 1, 2, 56, F::Switched, {56, 91, 92}},
    {15, 1, 1, 58, F::Switched, {58, 94}},
    {16, 1, 3, 117, F::OwnRecord, {}},
    {17, 1, 1, 60, F::Switched, {60, 118}},
    {18, 1, 1, 67, F::Switched, {67, 95}},
    {19, 1, 2, 61, F::Switched, {61, 119, 388, 411}},
    {20, 1, 1, 63, F::Switched, {63, 121}},
    {21, 1, 1, 62, F::Switched, {62, 120}},
    {22, 1, 1, 183, F::Plain, {183}},
    {23, 1, 1, 184, F::Plain, {184}},
    {24, 1, 1, 187, F::Plain, {187}},
    {25, 1, 1, 201, F::Plain, {201}},
    {26, 1, 1, 202, F::OwnRecord, {202}},
    {27, 1, 1, 173, F::Plain, {173}},
    {28, 1, 2, 194, F::Plain, {194}},
    {29, 1, 1, 215, F::Action, {215}},
    {30, 1, 1, 212, F::Action, {212}},
    {31, 1, 1, 211, F::Action, {211}},
    {32, 1, 1, 213, F::Action, {213}},
    {33, 1, 1, 217, F::Action, {217}},
    {34, 1, 1, 38, F::OwnRecord, {38, 152}},
    {35, 1, 1, 144, F::OwnRecord, {144, 145, 146, 147}},
    {36, 1, 1, 0, F::None, {}},
    {37, 0, 1, 0, F::None, {}},
    {38, 1, 1, 128, F::Plain, {128}},
    {39, 1, 1, 134, F::PerObject, {134}},
    {40, 1, 1, 138, F::PerObject, {138}},
    {41, 1, 1, 139, F::PerObject, {139}},
    {42, 1, 1, 140, F::PerObject, {140}},
    {43, 1, 1, 141, F::PerObject, {141, 142, 143}},
    {44, 0, 1, 0, F::None, {}},
    {45, 1, 1, 383, F::Plain, {383}},
    {46, 1, 1, 163, F::PerObject, {163}},
    {47, 1, 2, 100, F::OwnRecord, {100, 101, 102}},
    {48, 1, 1, 193, F::Plain, {193}},
    {49, 1, 1, 174, F::Plain, {174}},
    {50, 1, 1, 0, F::OwnRecord, {}},
    {51, 1, 1, 78, F::Switched, {78, 511}},
    {52, 1, 1, 530, F::Capability, {530}},
    {53, 1, 1, 531, F::Capability, {531}},
    {54, 1, 1, 10354, F::GetOnly, {10354, 10355}},
    {55, 1, 1, 79, F::OwnRecord, {79}},
    {56, 1, 2, 37, F::OwnRecord, {37}},
    {57, 0, 1, 0, F::None, {}},
    {58, 1, 1, 386, F::Switched, {386, 403}},
    {59, 1, 1, 10354, F::OwnRecord, {10354, 10355, 1027, 1028}},
    {60, 1, 1, 10354, F::OwnRecord, {10354, 10355, 1029}},
    {257, 1, 1, 129, F::Plain, {129}},
    {258, 1, 1, 176, F::None, {}},
    {259, 1, 1, 177, F::None, {}},
    {260, 1, 1, 178, F::None, {}},
    {261, 1, 1, 179, F::None, {}},
    {262, 1, 1, 0, F::Switched, {176, 177, 178, 179}},
    {263, 1, 1, 154, F::Plain, {154}},
    {264, 1, 1, 68, F::Switched, {68, 200}},
    {265, 1, 1, 130, F::Capability, {130}},
    {266, 1, 1, 131, F::Capability, {131}},
    {267, 1, 1, 132, F::PerObject, {132}},
    {268, 1, 1, 196, F::Capability, {196}},
    {269, 1, 1, 133, F::PerObject, {133}},
}};

// Row n - 1 of the first block holds id n, row n - 257 of the second block id n.
static_assert([] {
    for (uint32_t i = 0; i < kStatusRows.size(); ++i) {
        const uint32_t expected = i < kFirstBlockRows ? i + 1 : kSecondBlockFirstId + (i - kFirstBlockRows);
        if (kStatusRows[i].id != expected) return false;
    }
    return true;
}(), "status rows are in id order without gaps");

const std::array<ApiStatusItem, kStatusRows.size()>& StatusItems() {
    static const auto rows = [] {
        std::array<ApiStatusItem, kStatusRows.size()> table{};
        for (size_t i = 0; i < kStatusRows.size(); ++i) {
            const StatusRowSpec& spec = kStatusRows[i];
            const StatusHandlers handlers = GetFamilyHandlers(spec.family, spec.id);
            ApiStatusItem& row = table[i];
            row.id = spec.id;
            row.enabled = spec.enabled;
            row.version = spec.version;
            row.mainSetting = spec.mainSetting;
            row.onSet = handlers.onSet;
            row.onCheck = handlers.onCheck;
            row.onGet = handlers.onGet;
            for (size_t j = 0; j < kMostRelatedSettings; ++j) row.related[j] = spec.related[j];
        }
        return table;
    }();
    return rows;
}

}  // namespace

const ApiStatusItem* FindApiStatusItem(int32_t level, uint32_t id) {
    bool inSecond = false;
    const int32_t index = FindApiRowIndex(ApiItemKind::Status, level, id, &inSecond);
    if (index < 0) return nullptr;
    const auto row = static_cast<uint32_t>(index);
    if (inSecond) return row < kSecondBlockRows ? &StatusItems()[kFirstBlockRows + row] : nullptr;
    return row < kFirstBlockRows ? &StatusItems()[row] : nullptr;
}

const ApiStatusItem* FindEnabledStatusRow(ApiSession* session, uint32_t id) {
    const ApiStatusItem* row = FindApiStatusItem(session->effectiveLevel, id);
    if (!row) {
        SetApiLastError(session, kApiErrorGeneral);
        return nullptr;
    }
    if (!row->enabled) {
        SetApiLastError(session, kApiErrorUnsupportedStatus);
        return nullptr;
    }
    return row;
}

const ApiStatusItem* FindStatusRow(uint32_t id) {
    if (id >= 1 && id <= kFirstBlockRows) return &StatusItems()[id - 1];
    if (id >= kSecondBlockFirstId && id < kSecondBlockFirstId + kSecondBlockRows) {
        return &StatusItems()[kFirstBlockRows + (id - kSecondBlockFirstId)];
    }
    return nullptr;
}

uint32_t ServedRecordVersion(uint32_t id, const uint8_t* record) {
    const ApiStatusItem* row = FindStatusRow(id);
    const uint32_t itemVersion = row ? row->version : 1;
    const uint32_t asked = record ? ReadRecordU32(record, 0) : itemVersion;
    if (asked == 0) return 1;
    return asked < itemVersion ? asked : itemVersion;
}

}  // namespace tavl::exc
