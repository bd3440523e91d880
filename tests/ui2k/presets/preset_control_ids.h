// The preset controls of the Setup page and its maintenance dialog, and the setting that keeps the
// maintenance list's selection, as the preset tests use them.
#pragma once

#include <cstdint>

namespace tavl::test {

inline constexpr int kPresetChoice = 2023;  // the preset in use, on "Setup"
inline constexpr int kMaintenanceButton = 2024;  // "Preset Maintenance" on "Setup"
inline constexpr int kLoadButton = 2174;  // "Load" in the maintenance dialog
inline constexpr uint16_t kSettingMaintenanceSelection = 1328;

}  // namespace tavl::test
