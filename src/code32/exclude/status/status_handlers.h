// The three handler slots of a status item: write from the caller's record, read back and compare,
// fill a record from the current settings.
#pragma once

#include <cstdint>

#include "exclude/api_session.h"

namespace tavl::exc {

// Writes the item's settings from the caller's record: 1 written, any other value refused.
using OnSetStatus = int (*)(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
// Reads the settings back against the record: 1 as requested, else -1.
using OnCheckStatus = int (*)(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
// Fills the record (when not null) in the given version and returns its size; -1 refused.
using OnGetStatus = int32_t (*)(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version);

struct StatusHandlers {
    OnSetStatus onSet;
    OnCheckStatus onCheck;
    OnGetStatus onGet;
};

// The verify of items whose settings cannot be read back as they were given: always 1.
int VerifyAlwaysEqual(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);

}  // namespace tavl::exc
