// The GDI object table, device contexts, object creation, selection and deletion.
#include "printing/printer_dc.h"
#include "printing/printer_fonts.h"
#include "gdi/gdi_objects.h"

#include <algorithm>
#include <utility>

namespace tavl::platform {
namespace {

// The 1x1 bitmap every new memory device context starts with (a stock object).
constexpr int kDefaultBitmap = -1;

// The key is a GetStockObject index or the private kDefaultBitmap, which is negative so that it
// cannot collide with a public index.
struct StockRow {
    int which;
    GdiObject object;
};

// Builds a new list on each call, so MakeStockObjects can move the objects out of it. SYSTEM_FONT
// and DEFAULT_GUI_FONT share one record but become two objects with different handles.
std::vector<StockRow> StockRows() {
    return {
        {WHITE_BRUSH, GdiBrush{false, RGB(255, 255, 255)}},
        {LTGRAY_BRUSH, GdiBrush{false, RGB(192, 192, 192)}},
        {GRAY_BRUSH, GdiBrush{false, RGB(128, 128, 128)}},
        {DKGRAY_BRUSH, GdiBrush{false, RGB(64, 64, 64)}},
        {BLACK_BRUSH, GdiBrush{false, RGB(0, 0, 0)}},
        {NULL_BRUSH, GdiBrush{true, 0}},
        {WHITE_PEN, GdiPen{PS_SOLID, 1, RGB(255, 255, 255), PS_COSMETIC, {}, {}}},
        {BLACK_PEN, GdiPen{PS_SOLID, 1, RGB(0, 0, 0), PS_COSMETIC, {}, {}}},
        {NULL_PEN, GdiPen{PS_NULL, 1, 0, PS_COSMETIC, {}, {}}},
        {SYSTEM_FONT, GdiFont{StockFontLogfont()}},
        {DEFAULT_GUI_FONT, GdiFont{StockFontLogfont()}},
        {kDefaultBitmap, GdiBitmap{1, 1, false, {0}, nullptr}},
    };
}

template <typename Handle>
Handle As(HGDIOBJ object) {
    return reinterpret_cast<Handle>(object);
}

// Makes a bitmap of the size asked for; null (ERROR_INVALID_PARAMETER / ERROR_NOT_ENOUGH_MEMORY) for
// an empty or oversized one.
HBITMAP MakeBitmap(int width, int height, bool bottomUp, void** bits) {
    if (width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Both limits are needed: 16384 x 16384 passes the side check but is 2^28 pixels, over the
    // 2^26 allowed, while 16384 x 4096 is exactly 2^26 and passes. The product is taken in 64 bits
    // so it cannot overflow int.
    if (width > kMaxBitmapSide || height > kMaxBitmapSide || int64_t{width} * height > kMaxBitmapPixels) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Pixels start as zero, which is black. They are allocated before the lock is taken, so a
    // large bitmap does not hold up other threads while it is cleared.
    GdiBitmap bitmap{width, height, bottomUp, std::vector<uint32_t>(static_cast<size_t>(width) * height, 0), nullptr};
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    HGDIOBJ handle = table.Insert(std::move(bitmap));
    // The address comes from the stored record. An unordered_map does not move its elements when
    // it grows, so the caller's pointer lasts until the bitmap is erased.
    if (bits) *bits = table.FindAs<GdiBitmap>(handle)->pixels.data();
    return As<HBITMAP>(handle);
}

// The slot of a device context an object of this kind goes into.
HGDIOBJ* SlotFor(DeviceContext& context, const GdiObject& object) {
    // Whatever is not a bitmap, pen, brush or palette falls through to the font slot, a region
    // included, so SelectObject has to deal with regions before it calls this.
    return std::visit(
        [&](const auto& kind) -> HGDIOBJ* {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, GdiBitmap>) return &context.bitmap;
            if constexpr (std::is_same_v<Kind, GdiPen>) return &context.pen;
            if constexpr (std::is_same_v<Kind, GdiBrush>) return &context.brush;
            if constexpr (std::is_same_v<Kind, GdiPalette>) return &context.palette;
            return &context.font;
        },
        object);
}

// Undoes one selection of the handle; a null or unknown handle is ignored, as for a palette slot
// that was never filled. The count stops at 0 because CreateCompatibleDC puts stock objects into a
// context without counting them. Lock held.
void Unselect(GdiTable& table, HGDIOBJ handle) {
    GdiObjectRecord* record = table.Find(handle);
    if (!record) return;
    if (auto* bitmap = std::get_if<GdiBitmap>(&record->object)) bitmap->selectedInto = nullptr;
    record->selections = std::max(0, record->selections - 1);
}

}  // namespace

GdiTable& GdiTable::Instance() {
    static GdiTable table;
    return table;
}

// Keys run 0x20002, 0x20006, 0x2000A and so on, each 2 more than a multiple of 4. InsertContext
// draws on the same counter, so an HDC and an HGDIOBJ never share a value, and a deleted object's
// handle is not handed out again.
HGDIOBJ GdiTable::Insert(GdiObject object, bool stock) {
    const uintptr_t key = next_;
    next_ += 4;
    objects_.emplace(key, GdiObjectRecord{std::move(object), stock, 0});
    return reinterpret_cast<HGDIOBJ>(key);
}

// The record's address stays good while other objects are inserted, but only until this one is
// erased, so it should not be kept past the lock.
GdiObjectRecord* GdiTable::Find(HGDIOBJ handle) {
    auto found = objects_.find(reinterpret_cast<uintptr_t>(handle));
    return found == objects_.end() ? nullptr : &found->second;
}

// Runs on the first Stock call; later calls see a filled map and return, which keeps the stock
// handles the same for the whole process.
void GdiTable::MakeStockObjects() {
    if (!stock_.empty()) return;
    for (StockRow& row : StockRows()) stock_[row.which] = Insert(std::move(row.object), true);
}

HGDIOBJ GdiTable::Stock(int which) {
    MakeStockObjects();
    auto found = stock_.find(which);
    return found == stock_.end() ? nullptr : found->second;
}

HDC GdiTable::InsertContext(DeviceContext context) {
    const uintptr_t key = next_;
    next_ += 4;
    contexts_.emplace(key, context);
    return reinterpret_cast<HDC>(key);
}

DeviceContext* GdiTable::FindContext(HDC dc) {
    auto found = contexts_.find(reinterpret_cast<uintptr_t>(dc));
    return found == contexts_.end() ? nullptr : &found->second;
}

// Intersects the bitmap with the clip rectangle only; excluded rectangles and regions are left to
// IsExcluded. On a 100x50 bitmap a clip of (80, 10, 120, 60) gives (80, 10, 100, 50).
RECT DrawableArea(const DeviceContext& context, const GdiBitmap& surface) {
    RECT area{0, 0, surface.width, surface.height};
    if (context.clipped) {
        area = {std::max(area.left, context.clip.left), std::max(area.top, context.clip.top),
                std::min(area.right, context.clip.right), std::min(area.bottom, context.clip.bottom)};
        // A clip wholly outside the bitmap would give a reversed rectangle: left 150 with right
        // 100 becomes 150 to 150, an empty area.
        if (area.right < area.left) area.right = area.left;
        if (area.bottom < area.top) area.bottom = area.top;
    }
    return area;
}

void FillClipped(const DeviceContext& context, GdiBitmap& surface, RECT rect, uint32_t pixel) {
    const RECT area = DrawableArea(context, surface);
    const RECT inside = {std::max(rect.left, area.left), std::max(rect.top, area.top), std::min(rect.right, area.right),
                         std::min(rect.bottom, area.bottom)};
    // With a plain rectangular clip whole rows are filled at once; otherwise each pixel is tested.
    // The rectangle was already cut to the bitmap, so the loop indexes within a row, and a
    // reversed one runs no iterations.
    if (!HasCutClip(context)) return FillPixels(surface, inside, pixel);
    for (LONG y = inside.top; y < inside.bottom; ++y) {
        for (LONG x = inside.left; x < inside.right; ++x) {
            if (!IsExcluded(context, x, y)) surface.Row(y)[x] = pixel;
        }
    }
}

void FillPixels(GdiBitmap& surface, RECT rect, uint32_t pixel) {
    const int left = std::max<int>(rect.left, 0), right = std::min<int>(rect.right, surface.width);
    const int top = std::max<int>(rect.top, 0), bottom = std::min<int>(rect.bottom, surface.height);
    // The end is at least left, since std::fill given an end before its start would run on through
    // memory: left 120 and right 100 fill nothing.
    for (int y = top; y < bottom; ++y) std::fill(surface.Row(y) + left, surface.Row(y) + std::max(left, right), pixel);
}

}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

// The new context has no palette and shares the 1x1 stock bitmap with other new contexts, so a
// real bitmap must be selected before drawing is of use.
WINAPI_EXPORT HDC CreateCompatibleDC(HDC) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext context;
    context.bitmap = table.Stock(kDefaultBitmap);
    context.pen = table.Stock(BLACK_PEN);
    context.brush = table.Stock(WHITE_BRUSH);
    context.font = table.Stock(SYSTEM_FONT);
    return table.InsertContext(context);
}

WINAPI_EXPORT BOOL DeleteDC(HDC dc) {
    if (printing::DeletePrinterDc(dc)) return TRUE;
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Each selected object is released before the context goes; otherwise its count would stay
    // above 0 and DeleteObject would keep refusing it, and a bitmap would still name this context
    // as its holder.
    for (HGDIOBJ selected : {context->bitmap, context->pen, context->brush, context->font, context->palette}) {
        if (selected) Unselect(table, selected);
    }
    table.EraseContext(dc);
    return TRUE;
}

WINAPI_EXPORT HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    return MakeBitmap(width, height, false, nullptr);
}

WINAPI_EXPORT HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                       DWORD) {
    // Cleared first, so every failure below leaves the caller a null pointer.
    if (bits) *bits = nullptr;
    // Only uncompressed 32-bit sections with RGB colours and no file mapping are made. INT32_MIN
    // is refused because its negation does not fit in a LONG.
    if (!info || usage != DIB_RGB_COLORS || section || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) ||
        info->bmiHeader.biBitCount != 32 || info->bmiHeader.biCompression != BI_RGB ||
        info->bmiHeader.biHeight == INT32_MIN) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const LONG height = info->bmiHeader.biHeight;
    // The sign of biHeight gives the row order: 20 makes 20 rows stored bottom-up, -20 makes 20
    // stored top-down. A height of 0 is refused by MakeBitmap.
    return MakeBitmap(info->bmiHeader.biWidth, height < 0 ? -height : height, height > 0, bits);
}

WINAPI_EXPORT HBRUSH CreateSolidBrush(COLORREF color) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    return As<HBRUSH>(table.Insert(GdiBrush{false, color}));
}

WINAPI_EXPORT HGDIOBJ GetStockObject(int which) {
    // Keeps the internal default bitmap, stored under -1, out of callers' reach.
    if (which < 0) return nullptr;
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    return table.Stock(which);
}

WINAPI_EXPORT HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    GdiObjectRecord* record = table.Find(object);
    if (!context || !record) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (std::holds_alternative<GdiRegion>(record->object)) {
        // A region is selected as the clip, as SelectClipRgn does: the answer is its kind.
        guard.unlock();
        // The lock is released first because std::mutex cannot be taken again by the thread that
        // holds it; neither context nor record is used after this.
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(dc, reinterpret_cast<HRGN>(object))));
    }
    HGDIOBJ* slot = SlotFor(*context, record->object);
    // Reselecting the current object changes nothing. Without this test a bitmap already in this
    // context would be refused below as being in use.
    if (*slot == object) return object;
    if (auto* bitmap = std::get_if<GdiBitmap>(&record->object); bitmap && !record->stock) {
        // Refused before the slot or any count has changed, so the context keeps its old bitmap.
        // Stock bitmaps skip this rule, which lets many contexts hold the default one.
        if (bitmap->selectedInto) return nullptr;  // one device context at a time
        bitmap->selectedInto = dc;
    }
    ++record->selections;
    const HGDIOBJ previous = *slot;
    Unselect(table, previous);
    *slot = object;
    if (std::holds_alternative<GdiFont>(record->object) && printing::IsPrinterDc(dc)) {
        // A font naming one of the printer's faces is realised through its driver now.
        guard.unlock();
        // Called without the lock, after the slot already holds the new font; previous is a local
        // copy, so it can still be returned.
        printing::SelectedDeviceFont(dc);
    }
    return previous;
}

WINAPI_EXPORT BOOL DeleteObject(HGDIOBJ object) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    GdiObjectRecord* record = table.Find(object);
    if (!record) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Deleting a stock object reports success but leaves it in the table for its other users.
    if (record->stock) return TRUE;
    // A pen selected into two contexts has a count of 2 and can be deleted only once both have let
    // it go.
    if (record->selections > 0) return FALSE;
    table.Erase(object);
    return TRUE;
}

WINAPI_EXPORT COLORREF SetTextColor(HDC dc, COLORREF color) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    return context ? std::exchange(context->textColor, color) : CLR_INVALID;
}

WINAPI_EXPORT COLORREF SetBkColor(HDC dc, COLORREF color) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    return context ? std::exchange(context->backColor, color) : CLR_INVALID;
}

WINAPI_EXPORT int SetBkMode(HDC dc, int mode) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    // Zero can mean failure because both accepted modes are nonzero; a refused mode leaves the old
    // one in place.
    if (!context || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(context->backMode, mode);
}

}  // extern "C"
