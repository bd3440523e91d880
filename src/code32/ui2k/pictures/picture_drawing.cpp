/*
 * Draws a bitmap from a resource, a file or the work area into a device context, with key-colour
 * transparency, raster modes or colour adjustment. The public calls turn their picture argument
 * into a PictureRef and end in DrawPictureRef, which loads, composes and frees the bitmap;
 * DrawLayoutPicture first works out the anchor from the layout table. They share the UiWorkArea of
 * the context: the off-screen buffer, the pending bitmap, the key fill colour and the size of the
 * last adjusted picture. BeginPictureBuffer has to come before the drawings that are to be
 * buffered and FlushPictureBuffer after them, since the flush copies and frees the buffer.
 */
#include "ui2k/pictures/picture_drawing.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "common/context/printer_context.h"
#include "common/model_tables/picture_layout_table.h"
#include "picture/dib_reader.h"
#include "common/settings/setting_access.h"
#include "ui2k/pictures/control_drawing.h"
#include "ui2k/pictures/picture_resources.h"
#include "ui2k/pictures/preview_colour.h"

namespace tavl {
namespace {

constexpr uint16_t kMachineTypeColor = 234;       // tdmMachineTypeColor: 0 on a monochrome machine
constexpr COLORREF kDefaultKeyColour = 0x3300CC;  // the colour drawn transparent
// With one of these flags the composition starts from the target's own pixels and the key colour
// plays no part.
constexpr uint32_t kCopyModes = kPicturePlainCopy | kPictureOr | kPictureAnd | kPictureMergePaint;
constexpr uint32_t kPendingPictureAnchor = kPictureCentreX | kPictureCentreY;

// What a picture argument names.
struct PictureRef {
    enum class Kind { Pending, Resource, File, Name } kind = Kind::Pending;
    // Read for Resource; File and Name use text instead.
    uint16_t id = 0;
    const WCHAR* text = nullptr;
};

// The pixel is 0xRRGGBB while a COLORREF is 0xBBGGRR. RGB keeps the low byte of each argument, so
// the shifts need no masks: 0xCC0033 becomes 0x3300CC.
COLORREF ColourOf(uint32_t pixel) { return RGB(pixel >> 16, pixel >> 8, pixel); }
RGBQUAD QuadOf(COLORREF colour) { return {GetBValue(colour), GetGValue(colour), GetRValue(colour), 0}; }

// A resource bitmap checked against its resource size, with a copy of its header and colour table
// that the drawing may recolour.
struct RawPicture {
    picture::DibView view;
    std::vector<uint8_t> header;
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(header.data()); }
    // Points into header, so the pointer is good only while that vector is neither resized nor
    // destroyed.
    RGBQUAD* Colours() { return reinterpret_cast<RGBQUAD*>(header.data() + view.layout.ColourTableOffset()); }
};

// Gives nullopt for pending, file and named pictures, which are therefore drawn without key colour
// or colour adjustment.
std::optional<RawPicture> ReadRawPicture(PrinterContext* context, const PictureRef& ref) {
    if (ref.kind != PictureRef::Kind::Resource) return std::nullopt;
    const PictureResource resource = LoadPictureResource(context, ref.id);
    if (!resource) return std::nullopt;
    std::optional<picture::DibView> view = picture::ReadPackedDib({resource.data, resource.size});
    if (!view) return std::nullopt;
    return RawPicture{*view, std::vector<uint8_t>(view->header.begin(), view->header.end())};
}

// Draws the raw picture's pixels with (possibly recoloured) colour table at (x, y).
void DrawRaw(HDC dc, int x, int y, const RawPicture& raw) {
    const picture::DibLayout& layout = raw.view.layout;
    // DIB_RGB_COLORS makes GDI take the colours from the table in the header copy, so changing
    // that table recolours the picture without touching its pixels.
    SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(layout.width), static_cast<DWORD>(layout.height), 0, 0, 0,
                      static_cast<UINT>(layout.height), raw.view.pixels.data(), raw.Info(), DIB_RGB_COLORS);
}

// The colour a picture of at most 8 bits draws transparent: 0x3300CC, or for 4-bit pictures the
// colour of the bottom-left pixel.
COLORREF KeyColourOf(const RawPicture& raw, HDC pictureDc) {
    const picture::DibLayout& layout = raw.view.layout;
    if (layout.bitCount != 4) return kDefaultKeyColour;
    // The first byte of compressed data is not a plain pixel pair, so the pixel is read from the
    // decoded bitmap, which must still be selected into pictureDc.
    if (layout.compression != picture::kCompressionRgb) return GetPixel(pictureDc, 0, layout.height - 1);
    if (raw.view.pixels.empty()) return kDefaultKeyColour;
    // Rows are stored bottom-up and the high nibble is the left pixel, so a first byte of 0xD7
    // names entry 13 as the key.
    return ColourOf(raw.view.Colour(raw.view.pixels[0] >> 4));
}

// Draws the picture's mask at (x, y): colour-table entries equal to the key become keyColour, the
// others otherColour.
void DrawMask(HDC dc, int x, int y, RawPicture raw, COLORREF key, COLORREF keyColour, COLORREF otherColour) {
    RGBQUAD* colours = raw.Colours();
    for (uint32_t i = 0; i < raw.view.layout.colourCount; ++i) {
        colours[i] = QuadOf(ColourOf(raw.view.Colour(i)) == key ? keyColour : otherColour);
    }
    DrawRaw(dc, x, y, raw);
}

// A memory device context with a bitmap selected, both freed on destruction.
class MemoryCanvas {
public:
    // A width or height of 0 or less leaves the canvas without a bitmap, so callers must test
    // Ready() before drawing.
    MemoryCanvas(HDC like, int width, int height) : dc_(CreateCompatibleDC(like)) {
        bitmap_ = width > 0 && height > 0 ? CreateCompatibleBitmap(like, width, height) : nullptr;
        if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
    }
    ~MemoryCanvas() {
        // The bitmap has to leave the device context first, because GDI does not delete a bitmap
        // that is still selected.
        if (old_) SelectObject(dc_, old_);
        if (bitmap_) DeleteObject(bitmap_);
        if (dc_) DeleteDC(dc_);
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;
    bool Ready() const { return old_ != nullptr; }
    HDC Dc() const { return dc_; }

private:
    HDC dc_;
    HBITMAP bitmap_ = nullptr;
    // The bitmap the device context came with; it stays null until the selection succeeds, which
    // is what Ready() reports.
    HGDIOBJ old_ = nullptr;
};

// Colour-adjusted natural-size drawing of a resource picture of at most 8 bits per pixel.
void DrawAdjusted(PrinterContext* context, HDC target, HDC pictureDc, int x, int y, RawPicture raw, bool grey,
                  int width, int height) {
    UiWorkArea& ui = context->workArea->ui;
    RGBQUAD* colours = raw.Colours();
    for (uint32_t i = 0; i < raw.view.layout.colourCount; ++i) {
        const COLORREF adjusted = AdjustPreviewColour(context, ColourOf(raw.view.Colour(i)), grey);
        colours[i] = QuadOf(adjusted);
        SetPreviewPalette(pictureDc, static_cast<int>(i), adjusted);
    }
    HPALETTE replaced = SetPreviewPalette(pictureDc, -1, 0);
    DrawRaw(pictureDc, x, y, raw);
    HPALETTE targetReplaced = SetPreviewPalette(target, -1, 0);
    // FlushPictureBuffer stretches the buffer from this size, and later drawings that are not
    // natural size take it as their area.
    ui.adjustedDrawn = 1;
    ui.adjustedWidth = width;
    ui.adjustedHeight = height;
    BitBlt(target, 0, 0, width, height, pictureDc, 0, 0, SRCCOPY);
    for (auto [dc, previous] : {std::pair{pictureDc, replaced}, std::pair{target, targetReplaced}}) {
        // SelectPalette puts the earlier palette back and returns the one made for this drawing,
        // which is then deleted. previous is null on a true-colour display, where there is nothing
        // to undo.
        if (previous) DeleteObject(SelectPalette(dc, previous, FALSE));
    }
}

// Works in three stages: choose the target (dc or the buffer), load the bitmap and select it into
// pictureDc, then either copy at natural size or compose off screen. From the load on, the bitmap
// belongs to this function and is deleted on each way out.
void DrawPictureRef(PrinterContext* context, HDC dc, const RECT* rectangle, int x, int y, const PictureRef& ref,
                    uint32_t flags) {
    if (!context || !rectangle || !dc) return;
    UiWorkArea& ui = context->workArea->ui;
    const bool grey = GetItemOptionValue(context, kMachineTypeColor) == 0;
    RECT rect = *rectangle;
    HDC target = dc;
    if (ui.bufferActive == 1) {
        // The buffer is made by the first picture drawn after BeginPictureBuffer, with the size of
        // that picture's rectangle, and starts as a copy of what dc shows there so that
        // transparent parts keep the background.
        if (!ui.bufferDc) {
            ui.bufferDc = CreateCompatibleDC(dc);
            HBITMAP buffer = CreateCompatibleBitmap(dc, rect.right - rect.left, rect.bottom - rect.top);
            if (!ui.bufferDc || !buffer) {
                if (buffer) DeleteObject(buffer);
                // Setting bufferDc back to null lets the next picture try again and makes the
                // flush skip the copy.
                if (ui.bufferDc) DeleteDC(std::exchange(ui.bufferDc, nullptr));
                return;
            }
            ui.bufferOldBitmap = SelectObject(ui.bufferDc, buffer);
            BitBlt(ui.bufferDc, 0, 0, rect.right - rect.left, rect.bottom - rect.top, dc, rect.left, rect.top, SRCCOPY);
        }
        target = ui.bufferDc;
        // The buffer has its own origin: a rectangle {10, 20, 110, 70} becomes {0, 0, 100, 50}.
        rect = {0, 0, rect.right - rect.left, rect.bottom - rect.top};
    }

    HBITMAP bitmap = nullptr;
    int fileWidth = 0, fileHeight = 0;
    switch (ref.kind) {
        case PictureRef::Kind::Pending:
            // Taking the handle out of the work area passes ownership here, so the bitmap is freed
            // once and a second call finds none. The caller's x and y are replaced by the
            // rectangle's middle.
            bitmap = std::exchange(ui.pendingBitmap, nullptr);
            x = rect.right / 2;
            y = rect.bottom / 2;
            flags |= kPendingPictureAnchor;
            break;
        case PictureRef::Kind::Resource: bitmap = LoadPictureBitmap(context, ref.id); break;
        case PictureRef::Kind::File: bitmap = LoadBitmapFile(ref.text, &fileWidth, &fileHeight); break;
        case PictureRef::Kind::Name: bitmap = LoadNamedPictureBitmap(context, ref.text); break;
    }
    if (!bitmap) return;
    HDC pictureDc = CreateCompatibleDC(target);
    HGDIOBJ oldPicture = pictureDc ? SelectObject(pictureDc, bitmap) : nullptr;
    BITMAP size{};
    if (!oldPicture || !GetObjectW(bitmap, sizeof size, &size)) {
        if (oldPicture) SelectObject(pictureDc, oldPicture);
        if (pictureDc) DeleteDC(pictureDc);
        DeleteObject(bitmap);
        return;
    }
    const int width = size.bmWidth, height = size.bmHeight;
    const bool file = ref.kind == PictureRef::Kind::File;

    // This branch uses neither the anchor flags, the copy modes nor the key colour.
    if (flags & kPictureNaturalSize) {
        rect.right = width;
        rect.bottom = height;
        if (file) {
            StretchBlt(target, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, pictureDc, 0, 0,
                       fileWidth, fileHeight, SRCCOPY);
        } else if (std::optional<RawPicture> raw = ReadRawPicture(context, ref); raw && raw->view.layout.bitCount <= 8) {
            DrawAdjusted(context, target, pictureDc, x, y, std::move(*raw), grey, width, height);
        } else {
            BitBlt(target, 0, 0, width, height, pictureDc, 0, 0, SRCCOPY);
        }
    } else {
        // Once an adjusted picture has been drawn, the flush scales the buffer from that picture's
        // natural size, so further pictures are composed in the same scale.
        if (ui.adjustedDrawn) {
            rect.right = ui.adjustedWidth;
            rect.bottom = ui.adjustedHeight;
        }
        // Turns the anchor into the picture's left edge; right wins over centre. With x = 50 and a
        // width of 20, centring gives 40 and right alignment 30.
        if (flags & kPictureRightX) x -= width;
        else if (flags & kPictureCentreX) x -= width / 2;
        if (flags & kPictureBottomY) y -= height;
        else if (flags & kPictureCentreY) y -= height / 2;
        const int areaWidth = rect.right - rect.left, areaHeight = rect.bottom - rect.top;
        MemoryCanvas composition(target, areaWidth, areaHeight);
        if (composition.Ready()) {
            HDC comp = composition.Dc();
            if (file || (flags & kCopyModes)) {
                BitBlt(comp, 0, 0, areaWidth, areaHeight, target, rect.left, rect.top, SRCCOPY);
            } else {
                // Black is neutral for the final OR. A picture without a readable table of at most
                // 8 bits is then ORed onto plain black and appears opaque.
                PatBlt(comp, 0, 0, areaWidth, areaHeight, BLACKNESS);
                std::optional<RawPicture> raw = ReadRawPicture(context, ref);
                if (raw && raw->view.layout.bitCount <= 8) {
                    // The key must be read before the AND below changes the pixels in pictureDc.
                    const COLORREF key = KeyColourOf(*raw, pictureDc);
                    DrawMask(comp, x, y, *raw, key, RGB(0, 0, 0), RGB(255, 255, 255));
                    // The mask is black at the key colour and white elsewhere, so this blackens
                    // the picture's key pixels and keeps the others.
                    BitBlt(pictureDc, 0, 0, width, height, comp, x, y, SRCAND);
                    if (flags & kPictureKeyedOverBackground) {
                        // Inverted, the mask is white at key pixels and outside the picture.
                        // ANDing the target into it keeps the background there and leaves black
                        // where the final OR puts the picture.
                        PatBlt(comp, 0, 0, areaWidth, areaHeight, DSTINVERT);
                        BitBlt(comp, 0, 0, areaWidth, areaHeight, target, rect.left, rect.top, SRCAND);
                    } else {
                        HBRUSH fill = CreateSolidBrush(ui.keyFillColour);
                        const RECT all = {0, 0, areaWidth, areaHeight};
                        FillRect(comp, &all, fill);
                        DeleteObject(fill);
                        // Key pixels take the fill colour and the rest turns black, ready for the
                        // OR; the area around the picture keeps the fill from FillRect.
                        DrawMask(comp, x, y, *raw, key, ui.keyFillColour, RGB(0, 0, 0));
                    }
                }
            }
            // When several mode flags are set, plain copy wins, then AND, then merge paint.
            // kPictureOr is not tested here because OR is the default; its effect comes through
            // kCopyModes.
            const DWORD operation = (flags & kPicturePlainCopy)   ? SRCCOPY
                                    : (flags & kPictureAnd)        ? SRCAND
                                    : (flags & kPictureMergePaint) ? MERGEPAINT
                                                                   : SRCPAINT;
            BitBlt(comp, x, y, width, height, pictureDc, 0, 0, operation);
            // The finished area reaches the target in a single copy, so no intermediate mask is
            // seen there.
            BitBlt(target, rect.left, rect.top, areaWidth, areaHeight, comp, 0, 0, SRCCOPY);
        }
    }
    // The bitmap must be deselected before it can be deleted.
    SelectObject(pictureDc, oldPicture);
    DeleteObject(bitmap);
    DeleteDC(pictureDc);
}

PictureRef RefOfText(const WCHAR* picture) {
    if (!picture) return {PictureRef::Kind::Name, 0, nullptr};
    // Testing the first character keeps an empty string from being read past its end. "C:\a.bmp"
    // is a file, "LOGO" a resource name.
    const bool path = picture[0] != 0 && picture[1] == u':';
    return {path ? PictureRef::Kind::File : PictureRef::Kind::Name, 0, picture};
}

}  // namespace

void DrawPicture(PrinterContext* context, HDC dc, const RECT* rectangle, int x, int y, uint16_t picture,
                 uint32_t flags) {
    const PictureRef ref{picture == 0 ? PictureRef::Kind::Pending : PictureRef::Kind::Resource, picture, nullptr};
    DrawPictureRef(context, dc, rectangle, x, y, ref, flags);
}

void DrawPictureNamed(PrinterContext* context, HDC dc, const RECT* rectangle, int x, int y, const WCHAR* picture,
                      uint32_t flags) {
    if (picture) DrawPictureRef(context, dc, rectangle, x, y, RefOfText(picture), flags);
}

// Adds up the row's offset and the edge or middle of the area to get the anchor; DrawPictureRef
// later subtracts the picture's own size. For an area 200 wide, a row x of -10 and right
// alignment, the anchor is 190, and a picture 40 wide starts at 150.
void DrawLayoutPicture(PrinterContext* context, HWND window, const RECT* rectangle, uint16_t picture,
                       uint32_t flags) {
    if (!context || (!window && !rectangle)) return;
    UiWorkArea& ui = context->workArea->ui;
    const COLORREF savedKeyFill = ui.keyFillColour;
    RECT rect{};
    if (window) {
        GetClientRect(window, &rect);
    } else {
        rect = *rectangle;
        flags |= kPictureCentreX | kPictureCentreY;
    }
    int x = 0, y = 0;
    // The row with id 0 ends the table, so the search stops there when the picture has no row; the
    // first matching row counts.
    const PictureLayoutRow* row = GetPictureLayoutTable();
    while (row->pictureId != 0 && row->pictureId != picture) ++row;
    if (row->pictureId != 0) {
        flags |= row->placementFlags;
        x += row->x;
        y += row->y;
    }
    if (flags & kPictureNaturalSize) {
        // Loaded just to be measured; DrawPicture loads the picture again. If this fails, the
        // client area or the given rectangle stays in use.
        HBITMAP measured = LoadPictureBitmap(context, picture);
        BITMAP size{};
        if (measured && GetObjectW(measured, sizeof size, &size)) rect = {0, 0, size.bmWidth, size.bmHeight};
        if (measured) DeleteObject(measured);
    }
    const LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (flags & kPictureRightX) x += width;
    else if (flags & kPictureCentreX) x += width / 2;
    if (flags & kPictureBottomY) y += height;
    else if (flags & kPictureCentreY) y += height / 2;
    HDC dc = GetControlDC(context, window);
    if (!dc) return;
    // Set for this one drawing and restored below. The return above comes before the change, so it
    // has nothing to restore.
    if (row->pictureId != 0 && row->backgroundMode == kPictureBackgroundFill) ui.keyFillColour = row->keyFillColour;
    DrawPicture(context, dc, &rect, x, y, picture, flags);
    ReleaseControlDC(context, window, dc);
    ui.keyFillColour = savedKeyFill;
}

// Drops the old handles without freeing them, so a buffer from an earlier call must have been
// flushed first. The bitmap itself is made by the first drawing.
void BeginPictureBuffer(PrinterContext* context) {
    UiWorkArea& ui = context->workArea->ui;
    ui.bufferActive = 1;
    ui.bufferDc = nullptr;
    ui.bufferOldBitmap = nullptr;
    ui.adjustedDrawn = 0;
    ui.adjustedWidth = 0;
    ui.adjustedHeight = 0;
}

void FlushPictureBuffer(PrinterContext* context, HWND window, const RECT* rectangle) {
    UiWorkArea& ui = context->workArea->ui;
    // With neither window nor rectangle the buffer stays active and keeps its handles.
    if ((!window && !rectangle) || ui.bufferActive == 0) return;
    ui.bufferActive = 0;
    RECT rect{};
    if (rectangle) rect = *rectangle;
    else GetClientRect(window, &rect);
    // Null when no picture was drawn since BeginPictureBuffer; the window is then left as it is.
    if (ui.bufferDc) {
        if (HDC dc = GetControlDC(context, window)) {
            const int width = rect.right - rect.left, height = rect.bottom - rect.top;
            if (ui.adjustedDrawn == 1) {
                StretchBlt(dc, rect.left, rect.top, width, height, ui.bufferDc, 0, 0, ui.adjustedWidth,
                           ui.adjustedHeight, SRCCOPY);
            } else {
                BitBlt(dc, rect.left, rect.top, width, height, ui.bufferDc, 0, 0, SRCCOPY);
            }
            ReleaseControlDC(context, window, dc);
        }
        // Selecting the old bitmap hands back the buffer's bitmap, whose handle is kept nowhere
        // else. This also runs when no control device context was available.
        HGDIOBJ buffer = SelectObject(ui.bufferDc, ui.bufferOldBitmap);
        if (buffer) DeleteObject(buffer);
        DeleteDC(ui.bufferDc);
    }
    ui.adjustedDrawn = 0;
    ui.bufferDc = nullptr;
    ui.bufferOldBitmap = nullptr;
}

}  // namespace tavl
