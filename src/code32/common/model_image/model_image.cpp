// Read API of the compiled model image: item, exclusive-record, command-block and font look-ups.
#include "common/model_image/model_image.h"

namespace tavl {

using namespace image;

ConstBytes ImageBytes(const ModelImage* image) {
    if (!image) return {};
    const auto* data = reinterpret_cast<const uint8_t*>(image);
    const uint32_t size = ConstBytes(data, header::kSize).U32(header::kTotalSize);
    return ConstBytes(data, size < header::kSize ? header::kSize : size);
}

std::string_view ImageRecord::Text(uint32_t field) const { return Link(field).AsText(); }

std::string_view ImageRecord::AsText() const {
    if (!offset_) return {};
    const int64_t length = bytes_.AnsiLength(offset_);
    if (length < 0) return {};
    return std::string_view(reinterpret_cast<const char*>(bytes_.Data() + offset_),
                            static_cast<size_t>(length));
}

std::u16string ModelImageView::FileVersion() const {
    std::u16string text;
    for (uint32_t i = 0; i < header::kFileVersionChars; ++i) {
        const uint16_t c = bytes_.U16(header::kFileVersion + 2 * i);
        if (c == 0) break;
        text.push_back(static_cast<char16_t>(c));
    }
    return text;
}

const char16_t* ModelImageView::WideAt(uint32_t headerField) const {
    const uint32_t offset = bytes_.U32(headerField);
    if (offset == 0 || offset % 2 != 0 || bytes_.WideLength(offset) < 0) return nullptr;
    return reinterpret_cast<const char16_t*>(bytes_.Data() + offset);
}

ImageRecord ModelImageView::FindImageItem(uint32_t itemId) const {
    if (const uint32_t slot = ItemSlotOffset(itemId)) return Root(slot);
    ImageRecord found;
    ForEachInList(*this, FirstItem(), item::kNext, LinkForm::Plain, [&](ImageRecord node) {
        if (node.U16(item::kItemId) != itemId) return true;
        found = node;
        return false;
    });
    return found;
}

ImageRecord ModelImageView::FindImageItemVariant(uint16_t optionKey, int16_t variant) const {
    ImageRecord found;
    ForEachInList(*this, FirstItem(), item::kNext, LinkForm::Plain, [&](ImageRecord node) {
        if (node.U16(item::kOptionKey) != optionKey || node.I16(item::kVariant) != variant) return true;
        found = node;
        return false;
    });
    return found;
}

ImageRecord ModelImageView::FindExclusive(uint16_t optionKey) const {
    ImageRecord found;
    ForEachInList(*this, FirstExclusive(), exclusive::kNext, LinkForm::Plain, [&](ImageRecord node) {
        if (node.U16(exclusive::kOptionKey) != optionKey) return true;
        found = node;
        return false;
    });
    return found;
}

ImageRecord ModelImageView::FontAt(uint32_t tableField, uint32_t count, uint32_t index) const {
    if (index >= count) return {};
    const ImageRecord table = Root(tableField);
    if (!table) return {};
    // An empty entry ends the table.
    for (uint32_t i = 0; i <= index; ++i) {
        if (table.U32(4 * i) == 0) return {};
    }
    return table.Link(4 * index);
}

}  // namespace tavl
