// The compiled model image as the system holds it, and the read API over its records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/model_image/model_image_layout.h"
#include "common/base/owned_handles.h"

namespace tavl {

// A ModelImage is one block of bytes (AllocMemory) that starts with the image header; a
// ModelImage* is the block's address. The type stays incomplete so nothing reads it but through
// the accessors.
struct ModelImage;

// Owner of an image block; FreeMemory releases it.
using ModelImageBlock = MemoryBlock<ModelImage>;

// The bytes of an image, sized by the total size in its header. Only for images that were built
// or validated: the size field is trusted.
image::ConstBytes ImageBytes(const ModelImage* image);

// One record of an image: the image's bytes and the record's offset (0 = none). Every read is
// bounds-checked by the bytes view, so even a reference that was never validated cannot read
// outside the block.
class ImageRecord {
public:
    ImageRecord() = default;
    ImageRecord(image::ConstBytes bytes, uint32_t offset) : bytes_(bytes), offset_(offset) {}

    explicit operator bool() const { return offset_ != 0; }
    uint32_t Offset() const { return offset_; }
    image::ConstBytes Bytes() const { return bytes_; }

    uint16_t U16(uint32_t field) const { return offset_ ? bytes_.U16(uint64_t{offset_} + field) : 0; }
    int16_t I16(uint32_t field) const { return static_cast<int16_t>(U16(field)); }
    uint32_t U32(uint32_t field) const { return offset_ ? bytes_.U32(uint64_t{offset_} + field) : 0; }
    // The record a plain reference field names.
    ImageRecord Link(uint32_t field) const { return ImageRecord(bytes_, U32(field)); }
    // The record a tagged reference field names.
    ImageRecord TaggedLink(uint32_t field) const {
        return ImageRecord(bytes_, image::UntagReference(U32(field)));
    }
    // The ANSI string a plain reference field names (empty view for none).
    std::string_view Text(uint32_t field) const;
    // This record read as a NUL-terminated ANSI string.
    std::string_view AsText() const;

private:
    image::ConstBytes bytes_;
    uint32_t offset_ = 0;
};

// Read API of a built or validated image.
class ModelImageView {
public:
    explicit ModelImageView(const ModelImage* image) : bytes_(ImageBytes(image)) {}
    explicit ModelImageView(image::ConstBytes bytes) : bytes_(bytes) {}

    image::ConstBytes Bytes() const { return bytes_; }
    uint32_t TotalSize() const { return bytes_.U32(image::header::kTotalSize); }
    // The header's FileVersion text.
    std::u16string FileVersion() const;
    // UIResDLLName and ExcDepDLLName; null when the image has none. Validated images keep them
    // 2-byte aligned and terminated.
    const char16_t* UiResDllName() const { return WideAt(image::header::kUiResDllName); }
    const char16_t* ExcDepDllName() const { return WideAt(image::header::kExcDepDllName); }

    ImageRecord FirstItem() const { return Root(image::header::kFirstItem); }
    // The item of a setting id: the header slot when the id has one, else the first item of the
    // list with that id.
    ImageRecord FindImageItem(uint32_t itemId) const;
    // The first item with this option key and variant number.
    ImageRecord FindImageItemVariant(uint16_t optionKey, int16_t variant) const;

    ImageRecord FirstExclusive() const { return Root(image::header::kFirstExclusive); }
    // The first exclusive record of an option key.
    ImageRecord FindExclusive(uint16_t optionKey) const;

    ImageRecord CommandBlock(image::CommandPoint point) const {
        return Root(image::CommandBlockField(point));
    }
    uint32_t DeviceFontCount() const { return bytes_.U32(image::header::kDeviceFontCount); }
    uint32_t CartridgeFontCount() const { return bytes_.U32(image::header::kCartridgeFontCount); }
    // Entry index of a font table (null record past the count or at an empty entry).
    ImageRecord DeviceFont(uint32_t index) const { return FontAt(image::header::kDeviceFontTable, DeviceFontCount(), index); }
    ImageRecord CartridgeFont(uint32_t index) const {
        return FontAt(image::header::kCartridgeFontTable, CartridgeFontCount(), index);
    }

    // The most steps a walk along one list can take: each node holds at least 4 bytes.
    uint32_t MaxListSteps() const { return static_cast<uint32_t>(bytes_.Size() / 4) + 1; }

private:
    ImageRecord Root(uint32_t headerField) const { return ImageRecord(bytes_, bytes_.U32(headerField)); }
    const char16_t* WideAt(uint32_t headerField) const;
    ImageRecord FontAt(uint32_t tableField, uint32_t count, uint32_t index) const;

    image::ConstBytes bytes_;
};

// Calls visit(record) for each node of a list from first along the next field at nextField
// (tagged or plain), at most MaxListSteps times, so a damaged list cannot loop forever. visit
// returns false to stop early.
enum class LinkForm { Plain, Tagged };
template <typename Visit>
void ForEachInList(const ModelImageView& view, ImageRecord first, uint32_t nextField, LinkForm form,
                   Visit&& visit) {
    ImageRecord node = first;
    for (uint32_t steps = 0; node && steps < view.MaxListSteps(); ++steps) {
        if (!visit(node)) return;
        node = form == LinkForm::Tagged ? node.TaggedLink(nextField) : node.Link(nextField);
    }
}

}  // namespace tavl
