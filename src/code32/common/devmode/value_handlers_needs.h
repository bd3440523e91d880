// Operations of other areas that the value handlers and public-field checks call.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in value_handlers_needs_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

// Model tables: whether the value is one of the stored values the build lists for the setting
// (its row of the ItemValueListTable); FALSE for a setting without a row.
BOOL IsValueInItemList(uint32_t id, LONG_PTR value);

}  // namespace tavl
