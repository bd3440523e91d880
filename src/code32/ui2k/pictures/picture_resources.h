// Icons and pictures of the driver package's resource DLLs, and bitmaps from ".bmp" files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/wingdi.h"

namespace tavl {

struct PrinterContext;

// A bitmap resource's bytes (header, colour table, pixels) and their count.
struct PictureResource {
    const uint8_t* data = nullptr;
    size_t size = 0;
    explicit operator bool() const { return data != nullptr; }
};

// The picture of an id from the resource DLL the range table names; null when the id lies in no
// range or the DLL cannot be loaded.
HBITMAP LoadPictureBitmap(PrinterContext* context, uint32_t pictureId);
// A picture of the common-bitmap resource DLL by its resource name.
HBITMAP LoadNamedPictureBitmap(PrinterContext* context, const WCHAR* name);
// The raw bitmap resource of an id, from the same DLL as LoadPictureBitmap.
PictureResource LoadPictureResource(PrinterContext* context, uint32_t pictureId);

// Draws the icon of the language resource DLL at (x, y); nothing when anything is missing.
void DrawResourceIcon(PrinterContext* context, HDC dc, int x, int y, uint16_t iconId);
// Draws the icon at the window's top left corner.
void DrawIconInWindow(PrinterContext* context, HWND window, uint16_t iconId);

// Whether the file is a bitmap file that LoadBitmapFile draws: the bitmap reader accepts all of it
// (a 40-byte information header, the pixels at their offset after the colour table and whole).
bool OpenBitmapFile(const WCHAR* path);
// The picture of a ".bmp" file (a 40-byte information header, bottom-up rows) and its size; null for
// any other file, or one the bitmap reader refuses.
HBITMAP LoadBitmapFile(const WCHAR* path, int* width, int* height);

}  // namespace tavl
