// The model items behind the job commands whose values and texts come from the model: the item of
// a setting, its command template and its values, and the conversions between PJL text and values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/model_image/model_image.h"

namespace tavl {
struct PrinterContext;
}

namespace tavl::exc {

struct ExcCommand;

// Among the items of the setting: the first of the variant that has a command template, else the
// last of that variant, else the first of the setting; null when the setting has none.
ImageRecord FindCommandNode(PrinterContext* context, uint32_t setting, uint32_t variant);
// The first item of the setting with the variant (no template needed); null when none.
ImageRecord FindVariantItem(PrinterContext* context, uint32_t setting, uint32_t variant);

// Whether the setting is a length in dots at the destination resolution (a margin): its text is
// read and written at the current value of setting 38.
bool IsDotLength(PrinterContext* context, uint32_t setting);

std::string_view CommandPrefix(ImageRecord item);
std::string_view CommandSuffix(ImageRecord item);

// The numeric block's fields; NumericBlock is null when the item is not numeric.
ImageRecord NumericBlock(ImageRecord item);
uint32_t NumericMinimum(ImageRecord item);
uint32_t NumericMaximum(ImageRecord item);
uint32_t NumericThird(ImageRecord item);

// The value of PJL text through the model item, by the row's kind (see the .cpp); strings are not
// converted here.
uint32_t ModelTextToValue(PrinterContext* context, const ExcCommand& command, ImageRecord item, std::string_view text);
// The value of a number command's text through the model item, settled into the item's limits (its
// minimum and maximum); false when the text is not a decimal number (digits only, no sign).
bool ModelTextToNumber(PrinterContext* context, const ExcCommand& command, ImageRecord item, std::string_view text,
                       uint32_t& value);
// The PJL text of a value through the model item; false when there is none. A string setting's
// text comes in double quotes, and is refused when it holds a byte that would break the quotes.
bool ModelValueToText(PrinterContext* context, const ExcCommand& command, ImageRecord item, uint32_t value,
                      std::string& text);
// The model options' command texts in order (pick items), with their option ids.
// Whether the printer takes the value for a pick row's setting: when the model describes the
// setting with a list item, one of the item's options must carry the value; a setting without a
// list item in the model is not judged here (true).
bool ModelListTakes(PrinterContext* context, uint32_t setting, uint32_t value);

template <typename Visit>
void ForEachModelOption(ImageRecord item, Visit&& visit) {
    const ImageRecord first = item.Link(image::item::kValueBlock);
    ForEachInList(ModelImageView(first.Bytes()), first, image::option::kNext, LinkForm::Plain, [&](ImageRecord option) {
        return visit(option.U16(image::option::kValueId), option.Text(image::option::kCommand));
    });
}
std::string_view BooleanText(ImageRecord item, bool value);

// The setting's text as ANSI (wide settings converted), within its field.
std::string SettingText(PrinterContext* context, uint32_t setting);
// Writes text into a text setting, cut to its field; nothing for other settings.
void WriteSettingText(PrinterContext* context, uint32_t setting, std::string_view text);

}  // namespace tavl::exc
