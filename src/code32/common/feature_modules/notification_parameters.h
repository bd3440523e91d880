// The parameters of the feature notifications whose answers a module writes into them; the
// senders and the modules that answer share these layouts.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct DriverDevMode;
struct SettingItem;

// Notification 32: a resolution value the module may replace for the setting.
struct ResolutionReply {
    DriverDevMode* devmode;
    SettingItem* item;
    LONG_PTR reply;
};

// Notification 57: a job-control text value the module may rewrite in place.
struct DriverVersionTextParameter {
    WCHAR* buffer;
    uint32_t capacity;
};

// Notification 17: the device-state check found no stored result; value is the sender's word (a
// page window in the interface library) and answer the state the module gives back.
struct BidiStateNotification {
    uint32_t value;
    uint32_t answer;
};

// Notification 21: at the start of a device query, non-zero asks for the trays' details.
struct TrayDetailsRequest {
    uint32_t answer;
};

// Notification 50: a flags word and the module's answer.
struct FlagQueryNotification {
    uint32_t flags;
    uint32_t answer;
};

// Notification 65: the module's answer.
struct OverrideNotification {
    uint32_t answer;
};

}  // namespace tavl
