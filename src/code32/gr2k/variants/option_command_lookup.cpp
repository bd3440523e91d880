// Item look-ups over the context's model image.
#include "gr2k/variants/option_command_lookup.h"

#include "common/context/printer_context.h"

namespace tavl::gr {

ImageRecord FindImageItemByKeyAndVariant(uint16_t optionKey, int16_t variant, const PrinterContext* context) {
    if (!context || !context->modelImage) return {};
    const ModelImageView view(context->modelImage);
    ImageRecord found;
    ForEachInList(view, view.FirstItem(), image::item::kNext, LinkForm::Plain, [&](ImageRecord item) {
        // The key must match in either case; the Identity bit only waives the variant. An Identity
        // item therefore wins over an exact variant further down the list.
        const bool matches = item.U16(image::item::kOptionKey) == optionKey &&
                             (item.I16(image::item::kVariant) == variant ||
                              (item.U16(image::item::kKind) & image::kind::kIdentity) != 0);
        if (matches) found = item;
        // False ends the walk, so a later match cannot replace the first.
        return !matches;
    });
    return found;
}

uint8_t GetImageItemKindByte(uint16_t itemId, const PrinterContext* context) {
    if (!context || !context->modelImage) return 0;
    // The cast drops the high byte: 0x0134 gives 0x34.
    return static_cast<uint8_t>(ModelImageView(context->modelImage).FindImageItem(itemId).U16(image::item::kKind));
}

}  // namespace tavl::gr
