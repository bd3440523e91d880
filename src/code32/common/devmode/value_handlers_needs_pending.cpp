// Least working stand-ins for operations of other areas that the value handlers call.
#include "common/devmode/value_handlers_needs.h"

namespace tavl {

// No setting has a value list yet: every "listed" test fails.
BOOL IsValueInItemList(uint32_t, LONG_PTR) { return FALSE; }

}  // namespace tavl
