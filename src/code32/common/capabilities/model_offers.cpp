// Whether the compiled model's item of a setting offers a value now, by its options and rules.
#include "common/capabilities/model_offers.h"

#include "common/context/printer_context.h"
#include "common/model_image/model_image.h"
#include "common/model_image/model_image_layout.h"
#include "common/model_tables/option_lookup.h"
#include "common/rules/rules_items.h"
#include "common/rules/rules_option_state.h"
#include "common/rules/rules_value_check.h"

namespace tavl {
namespace {

// An option of the list whose entry for the setting stores the value and that is not disabled.
bool ListOffersStoredValue(PrinterContext* context, ImageRecord item, ImageRecord firstOption, uint16_t settingId,
                           uint32_t value) {
    if (!firstOption || !context->modelImage) return false;
    // Holds the verdict on the option visited last. An empty list never runs the callback, so it
    // stays false.
    bool offered = false;
    ForEachInList(ModelImageView(context->modelImage), firstOption, image::option::kNext, LinkForm::Plain,
                  [&](ImageRecord option) {
                      const uint16_t optionId = option.U16(image::option::kValueId);
                      const OptionValueEntry* entry = FindOptionValue(settingId, optionId);
                      // A matching value does not end the walk by itself. If two options store the
                      // value and the first is disabled, the walk goes on and the second can still
                      // offer it. The rules are evaluated last, so they run just for an option
                      // whose entry already matches.
                      offered = entry && entry->kind == kOptionValueOfSetting && entry->storedValue == value &&
                                !IsOptionDisabled(item, optionId, context);
                      return !offered;
                  });
    return offered;
}

}  // namespace

bool IsValueOfferedByModel(PrinterContext* context, uint16_t settingId, uint32_t value) {
    if (!context) return false;
    const ImageRecord item = FindActiveImageItem(context, settingId);
    // The raw type is tested here because it carries the unknown-type flag; the switch below works
    // on the type from GetImageItemType.
    if (!item || (GetImageItemRawType(context, settingId) & image::kind::kTypeUnknown)) return false;
    // Option id 0 asks about the item as a whole, so a disabled item is rejected before its
    // options or range are looked at.
    if (IsOptionDisabled(item, 0, context)) return false;
    const ImageRecord values = GetImageItemValues(context, settingId);
    switch (GetImageItemType(context, settingId)) {
        case image::kind::kPickOne:
        case image::kind::kPickMany:
        case image::kind::kPickPage:
        case image::kind::kPickSlot: return ListOffersStoredValue(context, item, values, settingId, value);
        case image::kind::kBoolean: return IsBooleanValue(static_cast<LONG_PTR>(value)) != 0;
        // A numeric item without a value block has no range to test against, so it offers nothing.
        case image::kind::kNumeric: return values && IsValueInRange(values, static_cast<LONG_PTR>(value)) != 0;
        default: return false;
    }
}

}  // namespace tavl
