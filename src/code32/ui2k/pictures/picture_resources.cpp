// Pictures by id (the range table says which resource DLL holds them), by name, icons, and bitmaps of
// ".bmp" files read through the bitmap reader.
#include "ui2k/pictures/picture_resources.h"

#include <optional>
#include <span>
#include <vector>

#include "common/context/printer_context.h"
#include "picture/dib_reader.h"
#include "common/resources/resource_dlls.h"
#include "platform/base/kernel32.h"
#include "platform/resources/resources.h"
#include "platform/windows/user32.h"

namespace tavl {
namespace {

enum class PictureSource : uint32_t { LanguageDll = 0, BitmapDll = 1 };

// PictureDllRangeTable: the resource DLL each range of picture ids comes from; a first id of 0 ends it.
struct PictureDllRange {
    int32_t firstId;
    int32_t lastId;
    PictureSource source;
};
constexpr PictureDllRange kPictureDllRangeTable[] = {
    {6001, 30000, PictureSource::BitmapDll},
    {0, 0, PictureSource::LanguageDll},
};
static_assert(sizeof(PictureDllRange) == 12);

HMODULE LoadSource(PrinterContext* context, PictureSource source) {
    return source == PictureSource::BitmapDll ? LoadBitmapResourceDll(context) : LoadLanguageResourceDll(context);
}

// The DLL of the first range that holds the id and whose DLL loads; null when none.
HMODULE PictureModule(PrinterContext* context, uint32_t pictureId) {
    if (!context) return nullptr;
    for (const PictureDllRange* row = kPictureDllRangeTable; row->firstId != 0; ++row) {
        if (static_cast<int64_t>(pictureId) < row->firstId || static_cast<int64_t>(pictureId) > row->lastId) continue;
        if (HMODULE module = LoadSource(context, row->source)) return module;
    }
    return nullptr;
}

// Largest ".bmp" file read (the reader bounds the pixels it decodes further).
constexpr DWORD kMaxBitmapFileBytes = 64u << 20;

// The whole file's bytes; nullopt when it cannot be read or is larger than kMaxBitmapFileBytes.
std::optional<std::vector<uint8_t>> ReadWholeFile(const WCHAR* path) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    std::optional<std::vector<uint8_t>> bytes;
    if (size != INVALID_FILE_SIZE && high == 0 && size <= kMaxBitmapFileBytes) {
        bytes.emplace(size);
        DWORD read = 0;
        if (!ReadFile(file, bytes->data(), size, &read, nullptr) || read != size) bytes.reset();
    }
    CloseHandle(file);
    return bytes;
}

}  // namespace

HBITMAP LoadPictureBitmap(PrinterContext* context, uint32_t pictureId) {
    HMODULE module = PictureModule(context, pictureId);
    return module ? LoadBitmapW(module, MAKEINTRESOURCEW(pictureId)) : nullptr;
}

HBITMAP LoadNamedPictureBitmap(PrinterContext* context, const WCHAR* name) {
    HMODULE module = context && name ? LoadBitmapResourceDll(context) : nullptr;
    return module ? LoadBitmapW(module, name) : nullptr;
}

PictureResource LoadPictureResource(PrinterContext* context, uint32_t pictureId) {
    HMODULE module = PictureModule(context, pictureId);
    HRSRC resource = module ? FindResourceW(module, MAKEINTRESOURCEW(pictureId), RT_BITMAP) : nullptr;
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    if (!loaded) return {};
    return {static_cast<const uint8_t*>(LockResource(loaded)), SizeofResource(module, resource)};
}

void DrawResourceIcon(PrinterContext* context, HDC dc, int x, int y, uint16_t iconId) {
    HMODULE module = context ? LoadLanguageResourceDll(context) : nullptr;
    HICON icon = module ? LoadIconW(module, MAKEINTRESOURCEW(iconId)) : nullptr;
    if (icon && dc) DrawIcon(dc, x, y, icon);
}

void DrawIconInWindow(PrinterContext* context, HWND window, uint16_t iconId) {
    if (!window) return;
    HDC dc = GetDC(window);
    if (!dc) return;
    DrawResourceIcon(context, dc, 0, 0, iconId);
    ReleaseDC(window, dc);
}

bool OpenBitmapFile(const WCHAR* path) {
    if (!path) return false;
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path);
    return bytes && picture::ReadBmpFile(*bytes).has_value();
}

HBITMAP LoadBitmapFile(const WCHAR* path, int* width, int* height) {
    if (width) *width = 0;
    if (height) *height = 0;
    if (!path) return nullptr;
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path);
    if (!bytes) return nullptr;
    const std::optional<picture::DibView> dib = picture::ReadBmpFile(*bytes);
    if (!dib) return nullptr;
    // The header with its colour table, then the pixels, as CreateDIBitmap takes them.
    std::vector<uint8_t> header(dib->header.begin(), dib->header.end());
    const auto* info = reinterpret_cast<const BITMAPINFO*>(header.data());
    HBITMAP bitmap = CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, dib->pixels.data(), info, DIB_RGB_COLORS);
    if (bitmap && width) *width = dib->layout.width;
    if (bitmap && height) *height = dib->layout.height;
    return bitmap;
}

}  // namespace tavl
