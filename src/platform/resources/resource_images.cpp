// LoadBitmapW (a GDI bitmap of the resource's pixels), LoadIconW and LoadCursorW (handles standing
// for image resources of a resource DLL).
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <new>

#include "platform/base/kernel32.h"
#include "platform/resources/resources.h"
#include "platform/windows/user32.h"
#include "resources/resource_module.h"
#include "gdi/gdi_objects.h"

namespace {

using tavl::platform::DataFileModule;
using tavl::platform::ResourceImage;
using tavl::platform::ResourceKey;
using tavl::platform::ResourceLanguage;
using tavl::platform::ResourceLeaf;

constexpr DWORD kCoreHeaderSize = 12;    // BITMAPCOREHEADER
constexpr DWORD kInfoHeaderSize = 40;    // BITMAPINFOHEADER and its later, larger forms
constexpr size_t kGroupHeaderSize = 6;   // reserved, type, count
constexpr size_t kGroupEntrySize = 14;   // one image of a RT_GROUP_ICON / RT_GROUP_CURSOR
constexpr size_t kHotSpotSize = 4;       // a cursor image starts with its hot spot
constexpr int kPreferredPixels = 32;

WORD U16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD U32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (DWORD{p[3]} << 24); }

// A device-independent bitmap starts with a header whose size field names its form.
bool IsBitmapHeader(const BYTE* data, size_t size) {
    if (size < 4) return false;
    DWORD header = U32(data);
    return (header == kCoreHeaderSize || header >= kInfoHeaderSize) && header <= size;
}
// An icon or cursor image is a bitmap (colour and mask) or a PNG stream.
bool IsIconImage(const BYTE* data, size_t size) {
    static constexpr BYTE kPngSignature[] = {0x89, 'P', 'N', 'G'};
    if (size >= 4 && std::equal(kPngSignature, kPngSignature + 4, data)) return true;
    return IsBitmapHeader(data, size);
}

// How an image kind is found and checked: its group and image resource types, and the group's type
// field (1 icons, 2 cursors); bitmaps have no group.
struct ImageKindRow {
    ResourceImage::Kind kind;
    WORD groupType;
    WORD imageType;
    WORD groupTag;
};
constexpr ImageKindRow kImageKinds[] = {
    {ResourceImage::Kind::Bitmap, 0, 2, 0},
    {ResourceImage::Kind::Icon, 14, 3, 1},
    {ResourceImage::Kind::Cursor, 12, 1, 2},
};

ResourceLanguage Find(const DataFileModule& module, WORD type, const ResourceKey& name, WORD language,
                      DWORD* error) {
    return FindModuleResource(module, ResourceKey{true, type, {}}, name, language, error);
}

// The image a group names, the one whose width is closest to 32 pixels.
const ResourceLeaf* PickGroupImage(const DataFileModule& module, const ImageKindRow& row,
                                   const ResourceLanguage& group, DWORD* error) {
    const BYTE* data = module.Data(*group.leaf);
    const DWORD size = group.leaf->size;
    *error = ERROR_INVALID_DATA;
    if (size < kGroupHeaderSize || U16(data + 2) != row.groupTag) return nullptr;
    size_t count = U16(data + 4);
    if (count == 0 || (size - kGroupHeaderSize) / kGroupEntrySize < count) return nullptr;
    const BYTE* best = nullptr;
    int bestDistance = 0;
    for (size_t i = 0; i < count; ++i) {
        const BYTE* entry = data + kGroupHeaderSize + i * kGroupEntrySize;
        // Icons keep the width in a byte (0 meaning 256); cursors in a word.
        int width = row.kind == ResourceImage::Kind::Icon ? (entry[0] ? entry[0] : 256) : U16(entry);
        int distance = std::abs(width - kPreferredPixels);
        if (!best || distance < bestDistance) {
            best = entry;
            bestDistance = distance;
        }
    }
    ResourceKey id{true, U16(best + 12), {}};
    const ResourceLeaf* image = Find(module, row.imageType, id, group.language, error).leaf;
    return image ? image : Find(module, row.imageType, id, 0, error).leaf;
}

// A new image object for a resource, or null with ERROR_INVALID_DATA when its bytes are not one
// (ERROR_NOT_ENOUGH_MEMORY when there is no room for its copy).
HANDLE MakeImage(const DataFileModule& module, const ImageKindRow& row, const ResourceLeaf& leaf) try {
    const BYTE* data = module.Data(leaf);
    size_t size = leaf.size;
    auto image = std::make_shared<ResourceImage>();
    image->kind = row.kind;
    if (row.kind == ResourceImage::Kind::Cursor) {
        if (size < kHotSpotSize) size = 0;
        image->hotSpotX = size ? U16(data) : 0;
        image->hotSpotY = size ? U16(data + 2) : 0;
        data += size ? kHotSpotSize : 0;
        size -= size ? kHotSpotSize : 0;
    }
    bool valid = row.kind == ResourceImage::Kind::Bitmap ? IsBitmapHeader(data, size)
                                                         : IsIconImage(data, size);
    if (!valid) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    image->bytes.assign(data, data + size);
    return tavl::platform::RegisterHandle(std::move(image));
} catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

HANDLE LoadImageResource(HINSTANCE instance, LPCWSTR name, ResourceImage::Kind kind) {
    const ImageKindRow& row = kImageKinds[static_cast<size_t>(kind)];
    auto module = tavl::platform::FindDataFileModule(instance);
    auto key = tavl::platform::ResourceKeyOf(name);
    if (!module || !key) {
        SetLastError(!module ? ERROR_RESOURCE_DATA_NOT_FOUND : ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    DWORD error = 0;
    if (row.kind == ResourceImage::Kind::Bitmap) {
        // A bitmap becomes a GDI bitmap of its pixels, read within the resource's size.
        const ResourceLeaf* leaf = Find(*module, row.imageType, *key, 0, &error).leaf;
        if (!leaf) {
            SetLastError(error);
            return nullptr;
        }
        HBITMAP bitmap = tavl::platform::MakeBitmapFromDib(module->Data(*leaf), leaf->size);
        if (!bitmap) SetLastError(ERROR_INVALID_DATA);
        return bitmap;
    }
    const ResourceLanguage group = Find(*module, row.groupType, *key, 0, &error);
    const ResourceLeaf* image = group.leaf ? PickGroupImage(*module, row, group, &error) : nullptr;
    if (!image) {
        SetLastError(error);
        return nullptr;
    }
    return module->SharedHandle(image, [&] { return MakeImage(*module, row, *image); });
}

}  // namespace

static_assert(std::size(kImageKinds) == 3);
static_assert(kImageKinds[static_cast<size_t>(ResourceImage::Kind::Icon)].kind == ResourceImage::Kind::Icon &&
              kImageKinds[static_cast<size_t>(ResourceImage::Kind::Cursor)].kind ==
                  ResourceImage::Kind::Cursor);

extern "C" {

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
    return static_cast<HBITMAP>(LoadImageResource(instance, name, ResourceImage::Kind::Bitmap));
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    return static_cast<HICON>(LoadImageResource(instance, name, ResourceImage::Kind::Icon));
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    return static_cast<HCURSOR>(LoadImageResource(instance, name, ResourceImage::Kind::Cursor));
}

}  // extern "C"
