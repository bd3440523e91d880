// The utility module's per-context data: what the gamma dialog and the initial-settings dialog that
// holds it left behind.
#pragma once

#include <cstdint>

namespace tavl {

struct UtilityModuleState {
    uint32_t gammaDialogAccepted;  // the printer gamma dialog ended with OK
    uint32_t gammaSetByUser;       // ... and the initial-settings dialog around it too
};

// The module's state from its private data; null without one.
inline UtilityModuleState* UtilityStateOf(void* privateData) { return static_cast<UtilityModuleState*>(privateData); }

}  // namespace tavl
