// Stand-ins for the operations of other areas that the device capabilities call (see the header).
#include "common/capabilities/capabilities_needs.h"

namespace tavl {

// The model's table has no entry yet.
CapabilityTable GetCapabilityListTable() { return {}; }

}  // namespace tavl
