// Public device-mode fields derived from the private settings (duplex, media type), the sort
// gate, and the notifications that tell the feature modules the two are in step.
#include "common/devmode/public_field_sync.h"

#include <cstdint>

#include "common/availability/model_switches.h"
#include "common/context/printer_context_steps.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/merge_steps.h"
#include "common/model_tables/value_lists.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "platform/spooler/devmode.h"

namespace tavl {
namespace {

// The model's indexed value list of the binding types that bind along the long edge.
constexpr int kLongEdgeBindingList = 0;

constexpr uint32_t kNotifySettingsReplaced = 11;
constexpr uint32_t kNotifyDevModeSync = 13;

}  // namespace

void SetDmDuplexFromItems(DriverDevMode* devmode, PrinterContext* context) {
    if (devmode == nullptr) return;
    DEVMODEW* fields = GetPublicDevMode(devmode);
    if (GetItemValue(context, kSettingFuncSelectDuplex) == 0) {
        fields->dmDuplex = DMDUP_SIMPLEX;
        return;
    }
    if (GetItemValue(context, kSettingCustomFunc0) != 0 && fields->dmDuplex != DMDUP_VERTICAL &&
        fields->dmDuplex != DMDUP_HORIZONTAL) {
        return;
    }
    const LONG_PTR type = GetItemValue(context, kSettingDuplexType);
    if (type == 0) {
        fields->dmDuplex = DMDUP_SIMPLEX;
        return;
    }
    const bool landscape = fields->dmOrientation == DMORIENT_LANDSCAPE;
    const bool longEdge = IsValueInIndexedList(kLongEdgeBindingList, static_cast<int32_t>(type));
    fields->dmDuplex = (longEdge == landscape) ? DMDUP_VERTICAL : DMDUP_HORIZONTAL;
}

void SetDmMediaTypeFromItem(DriverDevMode* devmode, PrinterContext* context) {
    if (devmode == nullptr) return;
    GetPublicDevMode(devmode)->dmMediaType = static_cast<DWORD>(GetItemValue(context, kSettingMediaType));
}

bool IsSortAvailable(PrinterContext* context) { return IsCollateAvailable(context) != FALSE; }

void NotifyDevModeSync(PrinterContext* context) { NotifyFeatureModules(context, kNotifyDevModeSync, nullptr); }
void NotifySettingsReplaced(PrinterContext* context) {
    NotifyFeatureModules(context, kNotifySettingsReplaced, nullptr);
}

}  // namespace tavl
