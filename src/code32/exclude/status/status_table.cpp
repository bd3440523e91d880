// The ApiStatusItemTable: the rows of status ids 1 to 60 and 257 to 269, named and versioned as the
// public header gives them to applications (include/tavl/tavldrv_status.h).
#include "exclude/status/status_table.h"

#include <array>
#include <initializer_list>

#include "exclude/api_levels.h"
#include "exclude/api_session.h"
#include "exclude/status/status_families.h"
#include "exclude/status/status_values.h"
#include "tavl/tavldrv.h"

namespace tavl::exc {
namespace {

using F = StatusFamily;

// One row in a form the compiler can evaluate: it names a handler family where ApiStatusItem holds
// three function pointers. This lets the static_assert below check the ids during the build, and
// StatusItems() later turns each row into the ApiStatusItem that the lookups return.
struct StatusRowSpec {
    uint32_t id;
    // A disabled id still needs its row, because the lookups compute a position from the id; ids
    // 37, 44 and 57 are such rows.
    uint32_t enabled;
    uint32_t version;
    uint16_t mainSetting;
    StatusFamily family;
    // An initialiser with fewer than eight settings leaves the rest 0, which gives the end mark
    // the header describes. The print method row fills all eight and so has no end mark: a reader
    // must also stop at kMostRelatedSettings.
    std::array<uint16_t, kMostRelatedSettings> related;
};

// The two block sizes set the length of kStatusRows and the limits of the lookups, so a new row
// means raising the matching count. A count raised without its row leaves a zero-filled row with
// id 0, which the static_assert rejects.
constexpr uint32_t kFirstBlockRows = 60;
constexpr uint32_t kSecondBlockRows = 13;

// The main setting and the related list are independent. The watermark row has main setting 117
// and an empty list, while the quality row has main setting 0 and four related settings. Family
// None also occurs on enabled rows, such as id 36, so being enabled says nothing about a row
// having handlers.
constexpr std::array<StatusRowSpec, kFirstBlockRows + kSecondBlockRows> kStatusRows = {{
    {TAVLDRV_STATUS_SETTINGS_FILE, 1, 1, 0, F::OwnRecord, {}},
    {TAVLDRV_STATUS_PAPER_SOURCE, 1, 1, 13, F::FieldFlag, {13}},
    {TAVLDRV_STATUS_MEDIA_TYPE, 1, 1, 54, F::Plain, {54}},
    {TAVLDRV_STATUS_OUTPUT_TRAY, 1, 1, 53, F::Plain, {53}},
    {TAVLDRV_STATUS_COLOR, 1, 1, 15, F::FieldFlag, {15}},
    {TAVLDRV_STATUS_ORIENTATION, 1, 1, 7, F::FieldFlag, {7}},
    {TAVLDRV_STATUS_PAPER, 1, TAVLDRV_PAPER_RECORD_VERSION, 8, F::OwnRecord, {8, 10, 9}},
    {TAVLDRV_STATUS_OUTPUT_PAPER, 1, TAVLDRV_OUTPUT_PAPER_RECORD_VERSION, 46, F::OwnRecord, {46}},
    {TAVLDRV_STATUS_COPIES, 1, 1, 12, F::FieldFlag, {12}},
    {TAVLDRV_STATUS_PRINT_METHOD, 1, TAVLDRV_PRINT_METHOD_RECORD_VERSION, 209, F::OwnRecord,
     {209, 202, 207, 208, 204, 206, 205, 869}},
    {TAVLDRV_STATUS_SCALE, 1, 1, 55, F::Switched, {55, 87, 89, 90}},
    {TAVLDRV_STATUS_COVER, 1, 1, 65, F::Switched, {65, 124, 125}},
    {TAVLDRV_STATUS_MARK_SHEET, 1, 1, 64, F::Switched, {64, 122, 123}},
    {TAVLDRV_STATUS_NUP, 1, TAVLDRV_NUP_RECORD_VERSION, 56, F::Switched, {56, 91, 92}},
    {TAVLDRV_STATUS_DUPLEX, 1, 1, 58, F::Switched, {58, 94}},
    {TAVLDRV_STATUS_WATERMARK, 1, TAVLDRV_WATERMARK_RECORD_VERSION, 117, F::OwnRecord, {}},
    {TAVLDRV_STATUS_WATERMARK_SELECT, 1, 1, 60, F::Switched, {60, 118}},
    {TAVLDRV_STATUS_SHIFT, 1, 1, 67, F::Switched, {67, 95}},
    {TAVLDRV_STATUS_SORT, 1, TAVLDRV_SORT_RECORD_VERSION, 61, F::Switched, {61, 119, 388, 411}},
    {TAVLDRV_STATUS_STAPLE, 1, 1, 63, F::Switched, {63, 121}},
    {TAVLDRV_STATUS_PUNCH, 1, 1, 62, F::Switched, {62, 120}},
    {TAVLDRV_STATUS_OUTPUT_DIRECTION, 1, 1, 183, F::Plain, {183}},
    {TAVLDRV_STATUS_ORDERLY_OUTPUT, 1, 1, 184, F::Plain, {184}},
    {TAVLDRV_STATUS_WHITE_PAPER, 1, 1, 187, F::Plain, {187}},
    {TAVLDRV_STATUS_EMULATION, 1, 1, 201, F::Plain, {201}},
    {TAVLDRV_STATUS_USER_ID, 1, 1, 202, F::OwnRecord, {202}},
    {TAVLDRV_STATUS_PRINT_AREA, 1, 1, 173, F::Plain, {173}},
    {TAVLDRV_STATUS_PAPER_ROTATION, 1, TAVLDRV_PAPER_ROTATION_RECORD_VERSION, 194, F::Plain, {194}},
    {TAVLDRV_STATUS_ACTION_MERGE, 1, 1, 215, F::Action, {215}},
    {TAVLDRV_STATUS_ACTION_PROOF, 1, 1, 212, F::Action, {212}},
    {TAVLDRV_STATUS_ACTION_SECURITY, 1, 1, 211, F::Action, {211}},
    {TAVLDRV_STATUS_ACTION_STORED, 1, 1, 213, F::Action, {213}},
    {TAVLDRV_STATUS_ACTION_OVERLAY, 1, 1, 217, F::Action, {217}},
    {TAVLDRV_STATUS_RESOLUTION, 1, 1, 38, F::OwnRecord, {38, 152}},
    {TAVLDRV_STATUS_COLOR_PLANES, 1, 1, 144, F::OwnRecord, {144, 145, 146, 147}},
    {36, 1, 1, 0, F::None, {}},  // ids without an item have no name in the public header
    {37, 0, 1, 0, F::None, {}},
    {TAVLDRV_STATUS_ADJUST_MODE, 1, 1, 128, F::Plain, {128}},
    {TAVLDRV_STATUS_COLOR_MODE, 1, 1, 134, F::PerObject, {134}},
    {TAVLDRV_STATUS_BRIGHTNESS, 1, 1, 138, F::PerObject, {138}},
    {TAVLDRV_STATUS_CONTRAST, 1, 1, 139, F::PerObject, {139}},
    {TAVLDRV_STATUS_SATURATION, 1, 1, 140, F::PerObject, {140}},
    {TAVLDRV_STATUS_COLOR_BALANCE, 1, 1, 141, F::PerObject, {141, 142, 143}},
    {44, 0, 1, 0, F::None, {}},
    {TAVLDRV_STATUS_A4_FIT, 1, 1, 383, F::Plain, {383}},
    {TAVLDRV_STATUS_COLOR_REVISION, 1, 1, 163, F::PerObject, {163}},
    {TAVLDRV_STATUS_HEADER_FOOTER, 1, TAVLDRV_HEADER_FOOTER_RECORD_VERSION, 100, F::OwnRecord, {100, 101, 102}},
    {TAVLDRV_STATUS_EMF_SPOOL, 1, 1, 193, F::Plain, {193}},
    {TAVLDRV_STATUS_IMAGE_PRINT, 1, 1, 174, F::Plain, {174}},
    {TAVLDRV_STATUS_VERSION, 1, 1, 0, F::OwnRecord, {}},
    {TAVLDRV_STATUS_FOLD, 1, 1, 78, F::Switched, {78, 511}},
    {TAVLDRV_STATUS_JOB_COMPLETE_NOTICE, 1, 1, 530, F::Capability, {530}},
    {TAVLDRV_STATUS_JOB_ERROR_NOTICE, 1, 1, 531, F::Capability, {531}},
    {TAVLDRV_STATUS_AUTHENTICATION, 1, 1, 10354, F::GetOnly, {10354, 10355}},
    {TAVLDRV_STATUS_COPY_PROTECT, 1, 1, 79, F::OwnRecord, {79}},
    {TAVLDRV_STATUS_PRESET, 1, TAVLDRV_PRESET_RECORD_VERSION, 37, F::OwnRecord, {37}},
    {57, 0, 1, 0, F::None, {}},
    {TAVLDRV_STATUS_MANUAL_TRAY_ORIENTATION, 1, 1, 386, F::Switched, {386, 403}},
    {TAVLDRV_STATUS_AUTHENTICATION_USER, 1, 1, 10354, F::OwnRecord, {10354, 10355, 1027, 1028}},
    {TAVLDRV_STATUS_AUTHENTICATION_MODE, 1, 1, 10354, F::OwnRecord, {10354, 10355, 1029}},
    {TAVLDRV_STATUS_ADJUST_OBJECT, 1, 1, 129, F::Plain, {129}},
    {TAVLDRV_STATUS_USE_USER_QUALITY, 1, 1, 176, F::None, {}},
    {TAVLDRV_STATUS_PRINT_MACRO, 1, 1, 177, F::None, {}},
    {TAVLDRV_STATUS_BALANCE_MACRO, 1, 1, 178, F::None, {}},
    {TAVLDRV_STATUS_USER_PRINT_MACRO, 1, 1, 179, F::None, {}},
    {TAVLDRV_STATUS_QUALITY, 1, 1, 0, F::Switched, {176, 177, 178, 179}},
    {TAVLDRV_STATUS_ECO_COLOR, 1, 1, 154, F::Plain, {154}},
    {TAVLDRV_STATUS_TONER_SAVE, 1, 1, 68, F::Switched, {68, 200}},
    {TAVLDRV_STATUS_COLOR_MATCHING, 1, 1, 130, F::Capability, {130}},
    {TAVLDRV_STATUS_ICM_TYPE, 1, 1, 131, F::Capability, {131}},
    {TAVLDRV_STATUS_ICM_INTENT, 1, 1, 132, F::PerObject, {132}},
    {TAVLDRV_STATUS_PRINTER_SIDE, 1, 1, 196, F::Capability, {196}},
    {TAVLDRV_STATUS_COLOR_MATCHING_MODE, 1, 1, 133, F::PerObject, {133}},
}};

// Row n - 1 of the first block holds id n, row n - 257 of the second block id n.
static_assert([] {
    // The lookups go by position and don't compare the id of the row they return, so a swapped or
    // missing row would hand out another item's version and handlers. This check stops the build
    // instead.
    for (uint32_t i = 0; i < kStatusRows.size(); ++i) {
        // Index 59 must hold id 60, index 60 starts the second block with id 257, and index 72
        // ends it with 257 + 12 = 269.
        const uint32_t expected = i < kFirstBlockRows ? i + 1 : kSecondBlockFirstId + (i - kFirstBlockRows);
        if (kStatusRows[i].id != expected) return false;
    }
    return true;
}(), "status rows are in id order without gaps");

// The table is built on the first call, once even when threads race for it, and is constant
// afterwards. Callers can therefore keep a pointer to a row without owning or freeing it.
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
            // All eight places are copied, zeros included, so the end mark of a short list reaches
            // the finished row.
            for (size_t j = 0; j < kMostRelatedSettings; ++j) row.related[j] = spec.related[j];
        }
        return table;
    }();
    return rows;
}

}  // namespace

// FindApiRowIndex decides whether the level has the id and gives a position within one block, with
// inSecond telling which. Position 1 is element 1 in the first block but element 60 + 1 = 61 in
// the second.
const ApiStatusItem* FindApiStatusItem(int32_t level, uint32_t id) {
    bool inSecond = false;
    const int32_t index = FindApiRowIndex(ApiItemKind::Status, level, id, &inSecond);
    if (index < 0) return nullptr;
    const auto row = static_cast<uint32_t>(index);
    // Each position is checked against its own block. Without the check, position 60 of the first
    // block would land on the row of id 257, and position 13 of the second would lie past the end
    // of the table.
    if (inSecond) return row < kSecondBlockRows ? &StatusItems()[kFirstBlockRows + row] : nullptr;
    return row < kFirstBlockRows ? &StatusItems()[row] : nullptr;
}

// The session must not be null, since its level is read before any test. On success the last error
// stays as it was.
const ApiStatusItem* FindEnabledStatusRow(ApiSession* session, uint32_t id) {
    const ApiStatusItem* row = FindApiStatusItem(session->support.effectiveLevel, id);
    if (!row) {
        SetApiLastError(session, kApiErrorGeneral);
        return nullptr;
    }
    // This test comes after the one for a missing row, so id 37 gives the unsupported status error
    // only at a level that has the id; at other levels it gives the general error.
    if (!row->enabled) {
        SetApiLastError(session, kApiErrorUnsupportedStatus);
        return nullptr;
    }
    return row;
}

// Neither the level nor the enabled field is looked at, so a disabled row is returned like any
// other. Callers that answer an application's request need FindEnabledStatusRow for those tests.
const ApiStatusItem* FindStatusRow(uint32_t id) {
    // The lower limit keeps id 0 out, for which the unsigned id - 1 would wrap to a huge index.
    if (id >= 1 && id <= kFirstBlockRows) return &StatusItems()[id - 1];
    // The upper limit is exclusive: 257 + 13 = 270, so id 269 is the last one and maps to element
    // 60 + 12 = 72. Ids 61 to 256 fall through to null.
    if (id >= kSecondBlockFirstId && id < kSecondBlockFirstId + kSecondBlockRows) {
        return &StatusItems()[kFirstBlockRows + (id - kSecondBlockFirstId)];
    }
    return nullptr;
}

// For an item at version 2, a record asking for 1 is served as 1, and one asking for 5 is served
// as 2. An id without a row counts as version 1.
uint32_t ServedRecordVersion(uint32_t id, const uint8_t* record) {
    const ApiStatusItem* row = FindStatusRow(id);
    const uint32_t itemVersion = row ? row->version : 1;
    // The version is the first four bytes of the record, so a record that isn't null must have at
    // least those readable. Without a record the item's own version is served.
    const uint32_t asked = record ? ReadRecordU32(record, 0) : itemVersion;
    // A record that was left zeroed is served as version 1, the lowest, so the result can always
    // be used as a version number from 1 up.
    if (asked == 0) return 1;
    return asked < itemVersion ? asked : itemVersion;
}

}  // namespace tavl::exc
