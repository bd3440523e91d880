// Settings in the context's display unit and limits rounded into their range.
#include "common/settings/display_units.h"

#include "common/context/printer_context.h"
#include "common/feature_modules/model_feature_hooks.h"
#include "common/model_image/model_image_layout.h"
#include "common/model_tables/model_record.h"
#include "common/model_tables/page_table.h"
#include "common/rules/rules_items.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"

namespace tavl {
namespace {

uint32_t UnitFlags(PrinterContext* context) {
    return IsMetricDisplayUnit(context) ? kUnitTenthMm : kUnitHundredthInch;
}

// [minimum, maximum] of 1/1200 inch as display values that convert back inside the range.
void RoundLimitsInwards(PrinterContext* context, int32_t minimum, int32_t maximum, int32_t* displayMinimum,
                        int32_t* displayMaximum) {
    int32_t shown = GetItemInDisplayUnits(context, 0, maximum);
    *displayMaximum = maximum < SetItemFromDisplayUnits(context, 0, shown) ? shown - 1 : shown;
    shown = GetItemInDisplayUnits(context, 0, minimum);
    *displayMinimum = SetItemFromDisplayUnits(context, 0, shown) < minimum ? shown + 1 : shown;
}

}  // namespace

int32_t GetItemInDisplayUnits(PrinterContext* context, uint16_t id, int32_t value) {
    if (value < 0) return 0;
    if (id != 0) value = static_cast<int32_t>(GetItemOptionValue(context, id));
    return DeviceToDisplayUnits(UnitFlags(context), value, 1200);
}

int32_t SetItemFromDisplayUnits(PrinterContext* context, uint16_t id, int32_t value) {
    if (value < 0) return 0;
    const int32_t device = DisplayToDeviceUnits(UnitFlags(context), value, 1200);
    if (id != 0) SetItemOptionValue(context, id, device);
    return device;
}

int GetFreeSizeLimits(PrinterContext* context, uint16_t id, int32_t* minimum, int32_t* maximum) {
    if (!context || !context->modelRecord || !minimum || !maximum) return 0;
    const int32_t* limits = nullptr;
    if (id == kSettingFreeSizeWidth) limits = context->modelRecord->customWidthLimits;
    if (id == kSettingFreeSizeLength) limits = context->modelRecord->customLengthLimits;
    if (!limits) return 0;
    RoundLimitsInwards(context, limits[0], limits[1], minimum, maximum);
    return 1;
}

BOOL GetControlValueRange(PrinterContext* context, const ControlRecord* control, int32_t* minimum,
                          int32_t* maximum) {
    if (!context || !control || !minimum || !maximum) return FALSE;
    int32_t overrideMinimum = 0;
    int32_t overrideMaximum = 0;
    if (GetCustomPaperLimitOverride(context, control, &overrideMinimum, &overrideMaximum)) {
        *minimum = overrideMinimum;
        *maximum = overrideMaximum;
        return TRUE;
    }
    if (!control->setting) return FALSE;
    const ImageRecord item = FindActiveImageItem(context, control->setting->settingId);
    if ((item.U16(image::item::kKind) & image::kind::kBlockMask) != image::kind::kNumeric) return FALSE;
    const ImageRecord block = item.Link(image::item::kValueBlock);
    if (!block) return FALSE;
    RoundLimitsInwards(context, static_cast<int32_t>(block.U32(image::numeric_block::kMinimum)),
                       static_cast<int32_t>(block.U32(image::numeric_block::kMaximum)), minimum, maximum);
    return TRUE;
}

}  // namespace tavl
