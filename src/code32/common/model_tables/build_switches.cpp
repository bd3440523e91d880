// The model's build switches.
#include "common/model_tables/build_switches.h"

namespace tavl {

bool IsCommonBlockEnabled() { return true; }

bool IsUserCodeEnabled() { return false; }

}  // namespace tavl
