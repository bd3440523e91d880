// After a status item was written: the follow-up changes of the rest of the device mode and the
// change report of the other status items that now read differently.
#pragma once

#include <cstdint>

#include "exclude/api_session.h"

namespace tavl::exc {

struct ApiStatusItem;

// With the context's snapshot: takes a fresh snapshot of the device mode and records the model's
// disabled and hidden states of every status item's related settings.
void BeginStatusChangeTracking(ApiSession* session);
// Zeroes the handle's status locks and records, for every enabled status item of the level, the
// whole-item disabled and hidden state of each related setting the model shows.
void RecordStatusItemStates(ApiSession* session);
// Runs the actions and derived-field updates that follow the item's write, normalises the device
// mode and, when report is given (32 bytes below API level 6, else 64), fills it with the ids of
// the status items that now read differently. Nothing without the context's snapshot.
void ApplyStatusFollowUps(ApiSession* session, const ApiStatusItem& row, const uint8_t* record, uint8_t* report);

// The report's size at the handle's effective level.
uint32_t StatusReportBytes(const ApiSession* session);

}  // namespace tavl::exc
