// The handler table of the status item families.
#include "exclude/status/status_families.h"

#include "exclude/status/status_record_items.h"

namespace tavl::exc {

int VerifyAlwaysEqual(ApiSession*, uint32_t, uint8_t*, uint8_t*, uint32_t) { return 1; }

StatusHandlers GetFamilyHandlers(StatusFamily family, uint32_t id) {
    switch (family) {
        case StatusFamily::OwnRecord: return GetRecordItemHandlers(id);
        default: return {nullptr, nullptr, nullptr};
    }
}

}  // namespace tavl::exc
