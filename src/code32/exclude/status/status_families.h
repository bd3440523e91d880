// The set, verify and get handlers of the status item families that share a record layout: plain,
// field flag, capability, action, per object, and switched items.
#pragma once

#include <cstdint>

#include "exclude/status/status_handlers.h"

namespace tavl::exc {

enum class StatusFamily : uint8_t {
    None,        // no handlers
    Plain,       // one value at offset 4
    FieldFlag,   // plain, then a dmFields bit
    Capability,  // plain, gated by a capability
    Action,      // plain, written to the action store too
    PerObject,   // an i16 value for the adjusted object variant
    Switched,    // a function switch at offset 28 with its values
    GetOnly,     // read only (the authentication mode)
    OwnRecord,   // a record of its own (GetRecordItemHandlers)
};

// The handlers of a family (OwnRecord answers the record items' own handlers for the id).
StatusHandlers GetFamilyHandlers(StatusFamily family, uint32_t id);

}  // namespace tavl::exc
