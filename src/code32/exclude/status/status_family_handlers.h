// The handlers of the status item families, by family; the table takes them from here.
#pragma once

#include <cstdint>

#include "exclude/status/status_handlers.h"
#include "platform/base/win_types.h"

namespace tavl::exc {

// Plain, field-flag, capability and action items: one value at offset 4.
int SetPlainStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int CheckPlainStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int32_t GetPlainStatus(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version);
// The authentication mode (read only): 0 off, 1 on, 2 secure.
int32_t GetAuthenticationModeStatus(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version);

// Per-object colour items: an i16 value for the object variant that tdmAdjustObject selects.
int SetPerObjectStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int CheckPerObjectStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int32_t GetPerObjectStatus(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version);

// Switched items: a function switch at offset 28 (or their own switch field) with their values.
int SetSwitchedStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int CheckSwitchedStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int32_t GetSwitchedStatus(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version);

// The trial of a finishing type: whether the model keeps the switch on and accepts the type once
// the switch is turned on (the device mode is as before afterwards). Fails with error 100 without
// memory for the copy.
bool TrySwitchedSetting(ApiSession* session, uint32_t id, uint16_t switchSetting, uint16_t typeSetting, LONG_PTR value);

}  // namespace tavl::exc
