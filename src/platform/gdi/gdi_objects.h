// The software GDI's objects behind HDC and HGDIOBJ values: memory and window device contexts,
// 32-bit bitmaps, pens, brushes, fonts and palettes, guarded by one lock.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/base/kernel32.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/logfont.h"

namespace tavl::platform {

// Pixels of 32 bits (0x00RRGGBB), stored top-down unless the bitmap is a bottom-up DIB section.
struct GdiBitmap {
    int width = 0;
    int height = 0;
    bool bottomUp = false;
    std::vector<uint32_t> pixels;
    HDC selectedInto = nullptr;

    uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(bottomUp ? height - 1 - y : y) * width; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};
// A bitmap in its own format: 1, 4 or 8 bits per pixel with its palette, or 24 bits (blue, green,
// red bytes); rows top-down, each (width x bits + 31) / 32 x 4 bytes, as the engine's bitmaps.
struct PackedBitmap {
    int width = 0;
    int height = 0;
    uint32_t bitsPerPixel = 24;
    std::vector<uint32_t> palette;  // 0x00RRGGBB, 2^bits entries (none for 24 bits)
    std::vector<uint8_t> bits;

    size_t Stride() const { return (static_cast<size_t>(width) * bitsPerPixel + 31) / 32 * 4; }
    bool Empty() const { return width <= 0 || height <= 0; }
    // The 0x00RRGGBB colour of a pixel inside the bitmap.
    uint32_t Colour(int x, int y) const;
};
// The packed form of 0x00RRGGBB pixels (rows top-down): 24 bits.
PackedBitmap PackPixels(const uint32_t* pixels, int width, int height);
// The packed form of colour indices (one byte each, rows top-down) at 1, 4 or 8 bits per pixel.
PackedBitmap PackIndices(const uint8_t* indices, int width, int height, uint32_t bitsPerPixel,
                         std::vector<uint32_t> palette);

// A brush: solid, a standard hatch (HS_*) in its colour over the context's background colour, or
// a pattern bitmap tiled from the origin.
struct GdiBrush {
    bool hollow = false;
    COLORREF color = 0;
    int hatch = -1;        // HS_HORIZONTAL .. HS_DIAGCROSS; -1 for none
    PackedBitmap pattern{};  // empty for none
};
// Whether a brush paints one colour everywhere.
inline bool IsSolidBrush(const GdiBrush& brush) { return brush.hatch < 0 && brush.pattern.Empty(); }
// The 0x00RRGGBB colour a brush paints at (x, y) of a context whose background colour is back.
uint32_t BrushPixelAt(const GdiBrush& brush, int x, int y, COLORREF back);
// Whether (x, y) is a gap of a hatch brush (not one of its lines): under the background mode
// TRANSPARENT the gaps leave the page as it is, under OPAQUE they take the background colour.
bool IsHatchGap(const GdiBrush& brush, int x, int y);
// Whether a brush painting with the context's background mode leaves (x, y) as it is.
inline bool LeavesPixel(const GdiBrush& brush, int backMode, int x, int y) {
    return backMode == TRANSPARENT && IsHatchGap(brush, x, y);
}
// The brushes of CreateHatchBrush, CreatePatternBrush and CreateDIBPatternBrushPt (and of the
// LOGBRUSH that ExtCreatePen takes); nullopt, with the last error set, for what those refuse.
// Lock not held.
std::optional<GdiBrush> HatchBrushOf(int hatch, COLORREF color);
std::optional<GdiBrush> PatternBrushOf(HBITMAP bitmap);
std::optional<GdiBrush> DibPatternBrushOf(const void* packed, UINT usage);
// A pen: its style, width and colour; a geometric pen may paint with a hatch or a pattern instead
// of its colour (ExtCreatePen's BS_HATCHED, BS_PATTERN and BS_DIBPATTERNPT).
struct GdiPen {
    int style = PS_SOLID;  // the style alone (PS_STYLE_MASK)
    int width = 1;
    COLORREF color = 0;
    DWORD kind = PS_COSMETIC;    // its type, end cap and join (PS_TYPE_MASK, PS_ENDCAP_MASK, PS_JOIN_MASK)
    std::vector<DWORD> dashes;   // PS_USERSTYLE's dashes and gaps
    GdiBrush brush{};            // what it paints with: solid (its colour), a hatch in its colour or a pattern
};
// A font's record; the stock fonts are the dialog face at its size (lfHeight 0).
struct GdiFont {
    LOGFONTW logfont{};
};
struct GdiPalette {
    std::vector<PALETTEENTRY> entries;
};
// A region: disjoint rectangles in bands from top to bottom, each band's left to right.
struct GdiRegion {
    std::vector<RECT> rects;
};

using GdiObject = std::variant<GdiBitmap, GdiPen, GdiBrush, GdiFont, GdiPalette, GdiRegion>;

struct GdiObjectRecord {
    GdiObject object;
    bool stock = false;
    int selections = 0;  // device contexts holding it selected (pens, brushes, fonts)
};

struct DeviceContext {
    HGDIOBJ bitmap = nullptr;
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    POINT position{};
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF backColor = RGB(255, 255, 255);
    int backMode = OPAQUE;
    HGDIOBJ palette = nullptr;
    bool clipped = false;
    RECT clip{};           // honoured when clipped
    std::vector<RECT> excluded;  // ExcludeClipRect's rectangles, taken out of the drawable area
    std::vector<RECT> covered;   // a window device context: its covering siblings and children, always excluded
    bool regionClipped = false;  // a region is selected: only its rectangles are drawable
    std::vector<RECT> region;    // the region's rectangles in bands (top to bottom, left to right)
    UINT textAlign = 0;           // SetTextAlign's flags (TA_LEFT | TA_TOP by default)
    HWND window = nullptr;  // a window device context: its surface is the window's retained one
    bool pathOpen = false;
    // The path recorded between BeginPath and EndPath: move (0), line (1) and cubic (2) steps.
    struct PathStep {
        int kind;
        double x[3];
        double y[3];
    };
    std::vector<PathStep> path;
    // Most steps a path holds: a figure that would pass it is refused (ERROR_NOT_ENOUGH_MEMORY) and
    // the path keeps what it held.
    static constexpr size_t kMaxPathSteps = size_t{1} << 20;
    // Whether the path has room for steps more; when not, ERROR_NOT_ENOUGH_MEMORY is set.
    bool PathHasRoom(size_t steps) const {
        if (path.size() + steps <= kMaxPathSteps) return true;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    int rop2 = R2_COPYPEN;       // SetROP2's mix of the pen and filled interiors
    int polyFillMode = ALTERNATE;  // SetPolyFillMode's
};

// The area a device context may draw into: its bitmap, narrowed by its clip rectangle.
RECT DrawableArea(const DeviceContext& context, const GdiBitmap& surface);
// Whether a pixel lies in a band-ordered region's rectangles: the bands are found by a binary
// search, so a test costs the logarithm of the region's size and one band's spans.
inline bool InRegionBands(const std::vector<RECT>& bands, int x, int y) {
    auto at = std::upper_bound(bands.begin(), bands.end(), y, [](int row, const RECT& r) { return row < r.bottom; });
    for (; at != bands.end() && at->top <= y; ++at) {
        if (x >= at->left && x < at->right) return true;
    }
    return false;
}
// Whether the context's clip has more to it than its rectangle (excluded rectangles or a region).
inline bool HasCutClip(const DeviceContext& context) { return !context.excluded.empty() || context.regionClipped; }
// Whether a pixel is kept out of drawing: in one of the excluded rectangles, or outside the region.
inline bool IsExcluded(const DeviceContext& context, int x, int y) {
    for (const RECT& r : context.excluded) {
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    }
    return context.regionClipped && !InRegionBands(context.region, x, y);
}

// Largest bitmap side and pixel count a caller may ask for.
constexpr int kMaxBitmapSide = 16384;
constexpr int64_t kMaxBitmapPixels = int64_t{1} << 26;

// A 0x00RRGGBB pixel from a COLORREF, and back.
inline uint32_t PixelOf(COLORREF color) {
    return static_cast<uint32_t>(GetRValue(color)) << 16 | static_cast<uint32_t>(GetGValue(color)) << 8 |
           GetBValue(color);
}
inline COLORREF ColorOf(uint32_t pixel) { return RGB(pixel >> 16, pixel >> 8, pixel); }

class GdiTable {
public:
    static GdiTable& Instance();

    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(lock_); }

    // Lock held for all of these.
    HGDIOBJ Insert(GdiObject object, bool stock = false);
    GdiObjectRecord* Find(HGDIOBJ handle);
    template <typename T>
    T* FindAs(HGDIOBJ handle) {
        GdiObjectRecord* record = Find(handle);
        return record ? std::get_if<T>(&record->object) : nullptr;
    }
    void Erase(HGDIOBJ handle) { objects_.erase(reinterpret_cast<uintptr_t>(handle)); }
    HGDIOBJ Stock(int which);

    HDC InsertContext(DeviceContext context);
    DeviceContext* FindContext(HDC dc);
    void EraseContext(HDC dc) { contexts_.erase(reinterpret_cast<uintptr_t>(dc)); }
    // The bitmap selected into a device context; null for an unknown one.
    GdiBitmap* SurfaceOf(DeviceContext& context) { return FindAs<GdiBitmap>(context.bitmap); }

private:
    void MakeStockObjects();

    std::mutex lock_;
    std::unordered_map<uintptr_t, GdiObjectRecord> objects_;
    std::unordered_map<uintptr_t, DeviceContext> contexts_;
    std::unordered_map<int, HGDIOBJ> stock_;
    uintptr_t next_ = 0x20002;  // never a kernel handle (multiples of 4) nor a window handle
};

// Runs f(context, surface) on a device context and its bitmap with the lock held; fails (FALSE /
// 0) with ERROR_INVALID_HANDLE for an unknown context.
template <typename F>
auto WithSurface(HDC dc, F&& f) -> decltype(f(std::declval<DeviceContext&>(), std::declval<GdiBitmap&>())) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    GdiBitmap* surface = context ? table.SurfaceOf(*context) : nullptr;
    if (!surface) {
        SetLastError(ERROR_INVALID_HANDLE);
        return {};
    }
    return f(*context, *surface);
}

// Fills with a brush, clipped to the context's drawable area (its clip, excluded rectangles and region).
void FillBrushClipped(const DeviceContext& context, GdiBitmap& surface, RECT rect, const GdiBrush& brush);
// Fills [left, right) x [top, bottom), clipped to the bitmap.
void FillPixels(GdiBitmap& surface, RECT rect, uint32_t pixel);
// As FillPixels, also clipped to the device context's clip rectangle.
void FillClipped(const DeviceContext& context, GdiBitmap& surface, RECT rect, uint32_t pixel);

// A GDI bitmap of a packed device-independent bitmap's pixels (bounded by its byte count); null when
// the bitmap reader refuses it. Lock not held.
HBITMAP MakeBitmapFromDib(const void* packed, size_t size);
// A region's rectangles; false (ERROR_INVALID_HANDLE) for another handle. Lock not held.
bool RegionRects(HGDIOBJ region, std::vector<RECT>& rects);
// Most rectangles a region holds: bounds the work of a combination (bands times rectangles).
constexpr size_t kMaxRegionRects = 1024;
// The rectangles of two regions combined by the mode (RGN_AND ... RGN_COPY), in bands; false when
// the result would pass kMaxRegionRects.
bool CombineRegionRects(const std::vector<RECT>& first, const std::vector<RECT>& second, int mode,
                        std::vector<RECT>& result);
// A new region object holding the rectangles (already in bands). Lock not held.
HRGN InsertRegion(std::vector<RECT> rects);
// Selects the rectangles (in bands) as a memory or window context's clip: the clip rectangle is
// their bounding box, and only the rectangles are drawable. Lock held.
void SelectClipRects(DeviceContext& context, const std::vector<RECT>& rects);
// The area a memory or window context draws into now, as rectangles in bands. Lock held.
std::vector<RECT> CurrentClipRects(const DeviceContext& context, const GdiBitmap& surface);
// The kind of a region of these rectangles: NULLREGION, SIMPLEREGION or COMPLEXREGION.
inline int RegionKind(const std::vector<RECT>& rects) {
    return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
// A region of the polygons (counts[i] points each, one after the other in points, at most 65,536 in
// all) filled together by the mode (ALTERNATE or WINDING); null with ERROR_INVALID_PARAMETER for bad
// arguments, or ERROR_NOT_ENOUGH_MEMORY when it would pass the region's bounds. Lock not held.
HRGN PolyPolygonRegion(const POINT* points, const std::vector<int>& counts, int fillMode);
// The record of the stock fonts: the dialog face at its size.
LOGFONTW StockFontLogfont();

}  // namespace tavl::platform
