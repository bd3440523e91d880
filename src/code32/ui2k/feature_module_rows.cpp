// The feature modules of tavlui.
#include "ui2k/feature_module_rows.h"

#include "common/feature_modules/model_feature_hooks.h"
#include "common/feature_modules/utility_notifications.h"
#include "ui2k/colour_adjust/colour_adjust_module.h"
#include "ui2k/controls/option_page.h"
#include "ui2k/custom_paper/custom_paper_module.h"
#include "ui2k/edit/edit_module.h"
#include "ui2k/presets/preset_module.h"
#include "ui2k/presets/preset_state.h"
#include "ui2k/utility/utility_action.h"
#include "ui2k/utility/utility_notifications.h"
#include "ui2k/utility/utility_page.h"
#include "ui2k/utility/utility_state.h"

namespace tavl::ui {
namespace {

// The page and notification callbacks of the property-sheet modules join their rows as those
// pages are built; a null callback claims nothing.
constexpr FeatureModule kFeatureModules[] = {
    {.privateDataSize = sizeof(PresetModuleState), .privateData = nullptr, .OnAction = QueryModelFeature, .OnPageMessage = PresetPageMessage, .OnNotification = PresetNotification},
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = QueryModelFeature, .OnPageMessage = EditPageMessage, .OnNotification = EditNotification},
    {.privateDataSize = sizeof(ColourAdjustState), .privateData = nullptr, .OnAction = ColorAdjustAction, .OnPageMessage = ColorAdjustPageMessage, .OnNotification = nullptr},
    {.privateDataSize = sizeof(CustomPaperState), .privateData = nullptr, .OnAction = CustomPaperAction, .OnPageMessage = CustomPaperPageMessage, .OnNotification = nullptr},
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = QueryModelFeature, .OnPageMessage = OptionModulePageMessage, .OnNotification = nullptr},
    {.privateDataSize = sizeof(UtilityModuleState), .privateData = nullptr, .OnAction = UtilityAction, .OnPageMessage = UtilityModulePageMessage, .OnNotification = SheetUtilityNotification},
};
// The rows are handed out with kFeatureModuleCount as their length, so the two must agree. Adding
// or removing a row without changing that constant stops the build here; without the check, a
// reader of the table could run past its end or miss its last rows.
static_assert(sizeof kFeatureModules / sizeof kFeatureModules[0] == kFeatureModuleCount);

// Holds the array together with its length. Both objects are constants with static storage, so
// they need no setup before the attach code asks for them.
constexpr FeatureModuleRows kRows{kFeatureModules, kFeatureModuleCount};

}  // namespace

// Returns the one shared table, not a fresh one. OnProcessAttach installs its address and
// OnProcessDetach replaces that with null, so the reference has to stay valid for the whole time
// between, which static storage ensures.
const FeatureModuleRows& GetLibraryFeatureModules() { return kRows; }

}  // namespace tavl::ui
