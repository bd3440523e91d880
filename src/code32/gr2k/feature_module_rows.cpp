// The feature modules of tavlgr.
#include "gr2k/feature_module_rows.h"

#include "common/feature_modules/utility_notifications.h"

namespace tavl::gr {
namespace {

// Without pages, only the utility module of the renderer answers: its notifications for the paper
// rules. The other modules claim nothing (a null callback answers 0).
constexpr FeatureModule kFeatureModules[] = {
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = nullptr, .OnNotification = nullptr},
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = nullptr, .OnNotification = nullptr},
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = nullptr, .OnNotification = nullptr},
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = nullptr, .OnNotification = nullptr},
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = nullptr, .OnNotification = nullptr},
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = nullptr, .OnNotification = RendererUtilityNotification},
};
static_assert(sizeof kFeatureModules / sizeof kFeatureModules[0] == kFeatureModuleCount);

constexpr FeatureModuleRows kRows{kFeatureModules, kFeatureModuleCount};

}  // namespace

const FeatureModuleRows& GetLibraryFeatureModules() { return kRows; }

}  // namespace tavl::gr
