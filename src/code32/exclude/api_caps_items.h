// The capability items of the application API: one row per capability id, each with its handler.
#pragma once

#include <cstdint>

#include "exclude/api_session.h"

namespace tavl::exc {

// A handler's result: a scalar, a count (lists and names), a packed pair, or -1.
using OnGetCaps = intptr_t (*)(ApiSession* session, uint32_t id, void* buffer);

struct ApiCapsItem {
    uint32_t id;
    uint32_t enabled;
    uint32_t version;
    uint32_t constraintSetting;
    OnGetCaps handler;  // null: the capability reports 0
};

// The row of an id at a level, bounded by the table's own rows; null when none.
const ApiCapsItem* FindApiCapsItem(int32_t level, uint32_t id);

// The capability path of an id whose bit is set: gates, last-error keeping, the handler.
intptr_t DispatchApiCaps(ApiSession* session, uint32_t id, void* buffer);

}  // namespace tavl::exc
