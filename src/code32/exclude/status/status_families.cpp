// The handler table of the status item families.
#include "exclude/status/status_families.h"

#include "exclude/status/status_family_handlers.h"
#include "exclude/status/status_record_items.h"

namespace tavl::exc {

// Picks the set, verify and get handlers by item family; a null slot means the operation is not
// offered, and VerifyAlwaysEqual passes without looking at the settings.
int VerifyAlwaysEqual(ApiSession*, uint32_t, uint8_t*, uint8_t*, uint32_t) { return 1; }

StatusHandlers GetFamilyHandlers(StatusFamily family, uint32_t id) {
    switch (family) {
        case StatusFamily::Plain:
        case StatusFamily::FieldFlag:
        case StatusFamily::Capability:
        case StatusFamily::Action: return {SetPlainStatus, CheckPlainStatus, GetPlainStatus};
        case StatusFamily::PerObject: return {SetPerObjectStatus, CheckPerObjectStatus, GetPerObjectStatus};
        case StatusFamily::Switched:
            // Item 17 is set and read like the other switched items, but its verify accepts any
            // outcome.
            return {SetSwitchedStatus, id == 17 ? VerifyAlwaysEqual : CheckSwitchedStatus, GetSwitchedStatus};
        // With both write slots null, nothing but the get can be called.
        case StatusFamily::GetOnly: return {nullptr, nullptr, GetAuthenticationModeStatus};
        case StatusFamily::OwnRecord: return GetRecordItemHandlers(id);
        case StatusFamily::None: break;
    }
    return {nullptr, nullptr, nullptr};
}

}  // namespace tavl::exc
