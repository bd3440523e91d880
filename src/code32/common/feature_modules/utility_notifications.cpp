// The notifications that the libraries' utility modules answer for the common paper rules.
#include "common/feature_modules/utility_notifications.h"

#include "common/feature_modules/feature_module.h"
#include "common/paper/duplex_scale_area.h"
#include "common/rules/rules_items.h"
#include "common/rules/rules_option_state.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"

namespace tavl {
namespace {

constexpr uint32_t kSmallRegionalPaper = 1;
constexpr uint32_t kLargeRegionalPaper = 2;

int AnswerRegionalPaperSize(PrinterContext* context, void* parameter) {
    if (!parameter) return 1;
    const LONG_PTR fit = GetItemValue(context, kSettingPaperFitType);
    *static_cast<uint32_t*>(parameter) = fit == 2 || fit == 4 ? kSmallRegionalPaper : kLargeRegionalPaper;
    return 1;
}

int AnswerJobStart(PrinterContext* context) {
    const ImageRecord item = FindImageItem(context, kSettingDuplexAutoScale);
    if (item && !IsOptionDisabled(item, 0, context) && !IsOptionHidden(item, 0, context) &&
        GetItemValue(context, kSettingDuplexAutoScale) != 0) {
        ApplyDuplexScaleArea(context);
    }
    return 1;
}

}  // namespace

int UtilityNotification(PrinterContext* context, uint32_t code, void* parameter, void*) {
    return code == kNotifyRegionalPaperSize ? AnswerRegionalPaperSize(context, parameter) : 0;
}

int RendererUtilityNotification(PrinterContext* context, uint32_t code, void* parameter, void* privateData) {
    if (code == kNotifyJobStart) return AnswerJobStart(context);
    return UtilityNotification(context, code, parameter, privateData);
}

}  // namespace tavl
