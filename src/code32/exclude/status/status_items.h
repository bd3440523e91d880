// Setting and reading one status item of the application API: the dispatchers behind
// TAVLDrvSetStatus and TAVLDrvGetStatus.
#pragma once

#include <cstdint>

#include "exclude/api_session.h"

namespace tavl::exc {

// Sets the item from the caller's record as one transaction on the handle's device mode: 0 set and
// verified; n > 0 the item's structure version when the record's is higher (mode 2: nothing set;
// other modes: set with the fields of version n); -1 refused, with the handle's last error set,
// the device mode as before the call, the change report (when given) zeroed and no store written.
int32_t SetStatusItem(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
// Fills the record (when not null) from the current settings in the version asked (0: the item's
// own) and stamps that version at offset 0; the record's size, or -1 with the last error set.
int32_t GetStatusItem(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version);

// 2 for a null record; else 0 when the record's version is at most the item's, and when higher 2
// with mode 2 and 1 with any other mode.
int CompareStatusVersion(uint32_t id, const uint8_t* record, uint32_t itemVersion, uint32_t mode);
// 0 when the version asked is 0 or the item's, 1 when lower, 2 when higher.
int CompareRequestedVersion(uint32_t id, uint32_t itemVersion, uint32_t requested);

}  // namespace tavl::exc
