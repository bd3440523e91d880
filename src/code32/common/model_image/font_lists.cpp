// Device, option and substitution font lists copied out of the compiled model.
#include "common/model_image/font_lists.h"

#include <string>

#include "common/base/memory.h"
#include "common/model_image/model_image.h"
#include "common/context/printer_context.h"
#include "common/base/text_convert.h"

namespace tavl {
namespace {

using namespace image;

constexpr int kFontNameChars = 32;

void CopyFontName(WCHAR (&destination)[kFontNameChars], std::string_view name) {
    const std::string text(name);
    CopyAnsiToWide(destination, text.c_str(), kFontNameChars);
}

// A count read from the image can ask for no more entries than the image could hold references to.
bool IsPlausibleCount(const ModelImageView& view, uint32_t count) { return count < view.MaxListSteps(); }

template <typename Row>
Row* AllocRows(uint32_t count) {
    return static_cast<Row*>(AllocMemory(size_t{count} * sizeof(Row)));
}

using FontAtIndex = ImageRecord (ModelImageView::*)(uint32_t) const;

DeviceFontRow* BuildFontTableRows(PrinterContext* context, uint32_t* count, uint32_t tableCount, FontAtIndex fontAt) {
    if (!context || !context->modelImage) return nullptr;
    const ModelImageView view(context->modelImage);
    DeviceFontRow* rows = tableCount && IsPlausibleCount(view, tableCount) ? AllocRows<DeviceFontRow>(tableCount) : nullptr;
    if (count) *count = rows ? tableCount : 0;
    if (!rows) return nullptr;
    for (uint32_t i = 0; i < tableCount; ++i) {
        const ImageRecord font = (view.*fontAt)(i);
        if (!font) break;  // an empty entry ends the table; the rows after it stay empty
        rows[i].fontId = font.U32(font_record::kId);
        CopyFontName(rows[i].name, font.Text(font_record::kName));
    }
    return rows;
}

// The first option with pairs of the image's first font-table item.
ImageRecord FindSubstitutionOption(const ModelImageView& view) {
    ImageRecord table;
    ForEachInList(view, view.FirstItem(), item::kNext, LinkForm::Plain, [&](ImageRecord node) {
        if ((node.U16(item::kKind) & kind::kBlockMask) != kind::kFontTable) return true;
        table = node;
        return false;
    });
    ImageRecord found;
    ForEachInList(view, table.Link(item::kValueBlock), option::kNext, LinkForm::Plain, [&](ImageRecord option) {
        if (option.U32(option::kFontPairCount) == 0) return true;
        found = option;
        return false;
    });
    return found;
}

}  // namespace

DeviceFontRow* BuildDeviceFontList(PrinterContext* context, uint32_t* count) {
    if (!context || !context->modelImage) return nullptr;
    return BuildFontTableRows(context, count, ModelImageView(context->modelImage).DeviceFontCount(),
                              &ModelImageView::DeviceFont);
}

DeviceFontRow* BuildOptionFontList(PrinterContext* context, uint32_t* count) {
    if (!context || !context->modelImage) return nullptr;
    return BuildFontTableRows(context, count, ModelImageView(context->modelImage).CartridgeFontCount(),
                              &ModelImageView::CartridgeFont);
}

FontSubstitutionRow* BuildFontSubstitutionList(PrinterContext* context, uint32_t* count) {
    if (!context || !context->modelImage) return nullptr;
    const ModelImageView view(context->modelImage);
    const ImageRecord option = FindSubstitutionOption(view);
    const uint32_t pairs = option.U32(option::kFontPairCount);
    if (!option || !IsPlausibleCount(view, pairs)) return nullptr;
    FontSubstitutionRow* rows = AllocRows<FontSubstitutionRow>(pairs);
    if (!rows) return nullptr;
    const ImageRecord faces = option.Link(option::kFontFirstStrings);
    const ImageRecord deviceFonts = option.Link(option::kFontSecondStrings);
    for (uint32_t i = 0; i < pairs; ++i) {
        CopyFontName(rows[i].trueTypeFace, faces.Text(4 * i));
        CopyFontName(rows[i].deviceFont, deviceFonts.Text(4 * i));
    }
    if (count) *count = pairs;
    return rows;
}

}  // namespace tavl
