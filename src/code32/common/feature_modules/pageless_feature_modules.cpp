// The feature modules of the libraries without pages.
#include "common/feature_modules/pageless_feature_modules.h"

#include "common/feature_modules/spool_type_action.h"
#include "common/feature_modules/utility_notifications.h"

namespace tavl {
namespace {

// The modules other than the utility claim nothing (a null callback answers 0); the utility module
// keeps the EMF-spool choice and answers the common code's notifications.
constexpr FeatureModule kFeatureModules[] = {
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = nullptr, .OnNotification = nullptr},
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = nullptr, .OnNotification = nullptr},
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = nullptr, .OnNotification = nullptr},
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = nullptr, .OnNotification = nullptr},
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = nullptr, .OnNotification = nullptr},
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = ApplySpoolTypeAction, .OnPageMessage = nullptr, .OnNotification = RendererUtilityNotification},
};
static_assert(sizeof kFeatureModules / sizeof kFeatureModules[0] == kFeatureModuleCount);

constexpr FeatureModuleRows kRows{kFeatureModules, kFeatureModuleCount};

// The application library's rows: the same, with its own utility answers to the device queries.
constexpr FeatureModule kApplicationModules[] = {
    kFeatureModules[0], kFeatureModules[1], kFeatureModules[2], kFeatureModules[3], kFeatureModules[4],
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = ApplySpoolTypeAction, .OnPageMessage = nullptr, .OnNotification = ApplicationUtilityNotification},
};
static_assert(sizeof kApplicationModules / sizeof kApplicationModules[0] == kFeatureModuleCount);

constexpr FeatureModuleRows kApplicationRows{kApplicationModules, kFeatureModuleCount};

}  // namespace

const FeatureModuleRows& PagelessFeatureModules() { return kRows; }
const FeatureModuleRows& ApplicationFeatureModules() { return kApplicationRows; }

}  // namespace tavl
