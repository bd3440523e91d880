// The compiled default of a setting, read from the model image's item.

#include "common/devmode/devmode_steps.h"
#include "common/model_image/model_image.h"
#include "common/context/printer_context.h"

namespace tavl {

// The compiled default read straight from the image's item: the list option at the default index,
// the Boolean and Numeric default, the String length word.
uint32_t GetImageItemDefault(PrinterContext* context, uint16_t id) {
    if (!context || !context->modelImage) return 0;
    const ModelImageView view(context->modelImage);
    const ImageRecord item = view.FindImageItem(id);
    if (!item) return 0;
    const uint16_t kind = item.U16(image::item::kKind) & image::kind::kBlockMask;
    const ImageRecord block = item.Link(image::item::kValueBlock);
    if ((kind & 0xFF) == image::kind::kPickOne) {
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
