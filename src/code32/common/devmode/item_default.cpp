// The compiled default of a setting, read from the model image's item, and the defaults that follow
// the printer's language.

#include "common/devmode/devmode_steps.h"
#include "common/model_image/model_image.h"
#include "common/context/printer_context.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"

namespace tavl {
namespace {

// A list setting whose usual form differs by the printer's language: a printer of that language
// takes the option as its default, where the model's item lists it.
struct LanguageDefault {
    uint16_t settingId;
    uint16_t language;  // the language index of setting 169
    uint16_t valueId;
};
constexpr LanguageDefault kLanguageDefaults[] = {
    // The header and footer's date: year, month and day on a Japanese printer (2024.12.31).
    {109, 0, 715},  // tdmHFDateForm: IDS_HF_DATE_FORM_YMD_DOT
};

// Whether the list item offers the value id.
bool ListOffers(const ModelImageView& view, ImageRecord block, uint16_t valueId) {
    bool found = false;
    ForEachInList(view, block, image::option::kNext, LinkForm::Plain, [&](ImageRecord option) {
        found = option.U16(image::option::kValueId) == valueId;
        return !found;
    });
    return found;
}

}  // namespace

// The compiled default read straight from the image's item: the list option at the default index,
// the Boolean and Numeric default, the String length word. A list setting of kLanguageDefaults takes
// the option its printer's language uses instead, when the item lists it.
uint32_t GetImageItemDefault(PrinterContext* context, uint16_t id) {
    if (!context || !context->modelImage) return 0;
    const ModelImageView view(context->modelImage);
    const ImageRecord item = view.FindImageItem(id);
    if (!item) return 0;
    const uint16_t kind = item.U16(image::item::kKind) & image::kind::kBlockMask;
    const ImageRecord block = item.Link(image::item::kValueBlock);
    if ((kind & 0xFF) == image::kind::kPickOne) {
        for (const LanguageDefault& row : kLanguageDefaults) {
            if (row.settingId == id && GetItemValue(context, kSettingLanguageId) == row.language &&
                ListOffers(view, block, row.valueId)) {
                return row.valueId;
            }
        }
        uint32_t remaining = item.U16(image::item::kDefaultIndex);
        uint32_t found = 0;
        ForEachInList(view, block, image::option::kNext, LinkForm::Plain, [&](ImageRecord option) {
            if (remaining-- > 0) return true;
            found = option.U16(image::option::kValueId);
            return false;
        });
        return found;
    }
    switch (kind) {
        case image::kind::kBoolean: return block.U32(image::boolean_block::kDefault);
        case image::kind::kNumeric: return block.U32(image::numeric_block::kDefault);
        case image::kind::kString: return block.U16(image::string_block::kMaxLength);
        default: return 0;
    }
}

}  // namespace tavl
