/*
 * Applies the work area's six preview settings to a colour and keeps one palette per process for
 * palette displays. A drawing stores its adjusted colours entry by entry through
 * SetPreviewPalette, then calls it with a negative index to build and select the palette. Entries
 * that are not set again keep their earlier colours.
 */
#include "ui2k/pictures/preview_colour.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/context/printer_context.h"

namespace tavl {
namespace {

// w moved toward 255 (or toward 0) by the signed amount, in 1/128 steps.
int32_t Stretch(int32_t w, int32_t amount) {
    // For an amount of 64, 100 becomes 192 * 100 / 128 = 150 and 200 becomes (64 * 200 + 255 * 64)
    // / 128 = 227.
    return w > 128 ? ((128 - amount) * w + 255 * amount) / 128 : ((amount + 128) * w) / 128;
}

int32_t Clamp(int32_t value) { return std::clamp<int32_t>(value, 0, 255); }

// The per-process palette state: whether the display uses a palette, and the shared palette.
struct PreviewPalette {
    bool tested = false;
    bool paletteDevice = false;
    std::vector<uint8_t> logical;  // a LOGPALETTE of 256 entries, allocated on first need
};
PreviewPalette& Palette() {
    // Destroyed with the library, so a sheet opened and closed many times leaves nothing behind.
    static PreviewPalette palette;
    return palette;
}

constexpr int kPaletteEntries = 256;
constexpr WORD kPaletteVersion = 0x300;

}  // namespace

COLORREF AdjustPreviewColour(PrinterContext* context, COLORREF colour, bool grey) {
    const int32_t* adjust = context->workArea->ui.previewAdjust;
    const int32_t a = adjust[0] - 50, k = adjust[1] + 50, s = adjust[2] - 50;
    const int32_t dr = adjust[3] - 50, dg = adjust[4] - 50, db = adjust[5] - 50;
    if (a == 0 && k == 100 && s == 0 && dr == 0 && dg == 0 && db == 0) return colour;
    int32_t r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    int32_t y = (30 * r + 59 * g + 11 * b) / 100;
    if (a != 0 || s != 0) {
        // u and v are the red and blue distances from the luminance y. Green follows from them by
        // the same weights: (200, 100, 50) has y 124, u 76, v -74, and unstretched gives green 124
        // - 38 + 13 = 99, one off by rounding.
        int32_t u = r - y, v = b - y;
        if (a != 0) y = Stretch(y, 3 * a / 2);
        if (s != 0) {
            u = Stretch(u, 3 * s / 2);
            v = Stretch(v, 3 * s / 2);
        }
        r = std::max(0, y + u);
        g = std::max(0, y - 30 * u / 59 - 11 * v / 59);
        b = std::max(0, y + v);
    }
    if (grey) {
        r = g = b = y;
    } else {
        r += dr;
        g += dg;
        b += db;
    }
    if (k != 100) {
        // Contrast turns about 128: with k = 120, 128 gives 148 - 20 = 128 while 200 gives 231 -
        // 20 = 211.
        r = ((2 * k + 56) * r) / 256 + 100 - k;
        g = ((2 * k + 56) * g) / 256 + 100 - k;
        b = ((2 * k + 56) * b) / 256 + 100 - k;
    }
    // Balance and contrast can leave 0 to 255, and RGB would keep just the low byte.
    return RGB(Clamp(r), Clamp(g), Clamp(b));
}

HPALETTE SetPreviewPalette(HDC dc, int index, COLORREF colour) {
    PreviewPalette& palette = Palette();
    if (!palette.tested) {
        HDC display = CreateCompatibleDC(nullptr);
        palette.paletteDevice = GetNearestColor(display, 0xFF3333) != 0xFF3333;
        DeleteDC(display);
        palette.tested = true;
    }
    // A flag in the form of a handle; it must not be passed to GDI.
    if (!dc) return reinterpret_cast<HPALETTE>(static_cast<intptr_t>(palette.paletteDevice));
    if (!palette.paletteDevice) return nullptr;
    if (palette.logical.empty()) {
        // LOGPALETTE already contains one entry, hence 255 more.
        palette.logical.assign(sizeof(LOGPALETTE) + (kPaletteEntries - 1) * sizeof(PALETTEENTRY), 0);
        auto* logical = reinterpret_cast<LOGPALETTE*>(palette.logical.data());
        logical->palVersion = kPaletteVersion;
        logical->palNumEntries = kPaletteEntries;
    }
    auto* logical = reinterpret_cast<LOGPALETTE*>(palette.logical.data());
    if (index < 0) {
        HPALETTE created = CreatePalette(logical);
        if (!created) return nullptr;
        // The caller must select the returned palette back and delete the one created here, as
        // DrawAdjusted does.
        HPALETTE previous = SelectPalette(dc, created, FALSE);
        RealizePalette(dc);
        return previous;
    }
    if (index < kPaletteEntries) {
        PALETTEENTRY* entries = logical->palPalEntry;  // 256 entries follow the header
        entries[index] = {GetRValue(colour), GetGValue(colour), GetBValue(colour), 0};
    }
    return nullptr;
}

}  // namespace tavl
