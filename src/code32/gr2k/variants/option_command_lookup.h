// The renderer's look-ups of a setting's compiled item: the option-command record of a template
// node and the kind byte of an item.
#pragma once

#include <cstdint>

#include "common/model_image/model_image.h"

namespace tavl {
struct PrinterContext;
}

namespace tavl::gr {

// The first ImageItem of the context's item list whose option key equals the key and whose variant
// number equals the variant or whose kind has the Identity bit; a null record when there is none.
ImageRecord FindImageItemByKeyAndVariant(uint16_t optionKey, int16_t variant, const PrinterContext* context);
// The low byte of the kind word of the item of a setting id; 0 when there is none.
uint8_t GetImageItemKindByte(uint16_t itemId, const PrinterContext* context);

}  // namespace tavl::gr
