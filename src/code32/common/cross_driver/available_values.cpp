// The values a list setting of the compiled model offers now.
#include "common/cross_driver/available_values.h"

#include "common/context/printer_context.h"
#include "common/model_image/model_image.h"
#include "common/model_image/model_image_layout.h"
#include "common/model_tables/option_lookup.h"
#include "common/rules/rules_items.h"
#include "common/rules/rules_option_state.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"

namespace tavl {
namespace {

constexpr int kNoValues = -1;

}  // namespace

// Works in one pass over the option list of the active item, counting as it goes, so the same code
// serves the sizing call with a null buffer and the filling call.
int GetAvailableItemValues(PrinterContext* context, uint16_t* buffer, uint16_t settingId) {
    const SettingItem* setting = FindSettingItem(context, settingId);
    if (!setting || setting->settingId == 0 || !context->modelImage) return kNoValues;
    const uint16_t id = setting->settingId;
    const ImageRecord item = FindActiveImageItem(context, id);
    if (!item || item.U16(image::item::kItemId) == 0) return kNoValues;
    if (GetImageItemType(context, id) != image::kind::kPickOne || GetImageItemOptionCount(context, id) <= 0) {
        return kNoValues;
    }
    const ImageRecord first = item.Link(image::item::kValueBlock);
    if (!first) return kNoValues;

    int count = 0;
    bool complete = true;
    const ModelImageView view(context->modelImage);
    ForEachInList(view, first, image::option::kNext, LinkForm::Plain, [&](ImageRecord option) {
        const uint16_t optionId = option.U16(image::option::kValueId);
        const OptionValueEntry* entry = FindOptionValue(id, optionId);
        // One option without a usable entry voids the whole answer, even when earlier values are
        // already in the buffer: two values stored and then an unmapped third option give -1, not
        // 2.
        if (!entry || entry->kind == kOptionValueConstant) {
            complete = false;
            return false;
        }
        if (!IsOptionDisabled(item, optionId, context)) {
            // The index counts enabled options only, so a disabled one leaves no gap. Nothing here
            // checks the buffer's size.
            if (buffer) buffer[count] = entry->storedValue;
            ++count;
        }
        return true;
    });
    // Zero is never returned: a list whose options are all disabled also gives -1.
    return complete && count > 0 ? count : kNoValues;
}

int GetAvailableOutputTrays(PrinterContext* context, uint16_t* buffer) {
    return GetAvailableItemValues(context, buffer, kSettingOutputTray);
}

}  // namespace tavl
