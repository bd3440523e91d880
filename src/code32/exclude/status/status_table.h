// The status items of the application API: one row per status id with its structure version, its
// main and related settings and its three handlers.
#pragma once

#include <cstdint>

#include "exclude/status/status_handlers.h"

namespace tavl::exc {

constexpr size_t kMostRelatedSettings = 8;

struct ApiStatusItem {
    uint32_t id;
    uint32_t enabled;      // 0: refused with error 2
    uint32_t version;      // the item's structure version, 1 to 3
    uint32_t mainSetting;  // 0: none
    OnSetStatus onSet;     // null: no set
    OnCheckStatus onCheck; // null: no verification
    OnGetStatus onGet;     // null: no get
    uint16_t related[kMostRelatedSettings];  // ended by 0 when fewer than eight
};

// The row of an id at an API level (ids 1 to the level's count, 257 to its highest id); null when
// none.
const ApiStatusItem* FindApiStatusItem(int32_t level, uint32_t id);
// The enabled row of an id at the handle's effective level; null, with the last error 100 when the
// level has no row and 2 when the row is disabled.
const ApiStatusItem* FindEnabledStatusRow(ApiSession* session, uint32_t id);
// The row of an id whatever the level; null for an id the table lacks.
const ApiStatusItem* FindStatusRow(uint32_t id);

// The structure version a handler serves for a record: the record's version, at least 1 and at most
// the item's own version.
uint32_t ServedRecordVersion(uint32_t id, const uint8_t* record);

}  // namespace tavl::exc
