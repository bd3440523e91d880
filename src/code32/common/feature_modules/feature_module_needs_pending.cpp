// Least working stand-ins for the other areas' operations that the feature modules call.
#include "common/feature_modules/feature_module_needs.h"

namespace tavl {

// No utility is started; the answer is always 0.
LRESULT LaunchUtilityForJob(PrinterContext*, PageRecord*, ControlRecord*, UINT, WPARAM, LPARAM) { return 0; }

}  // namespace tavl
