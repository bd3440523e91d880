// Window device contexts: each window drawn into through GetDC or BeginPaint keeps a retained surface
// of its client area's size, which starts as the window's own picture over its parent's drawing
// (what the screen would show); window pictures show the pixels the window's drawing changed over
// that picture, so a window that draws only lines (a frame over other controls) covers nothing else.
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "gdi/gdi_objects.h"
#include "gdi/gdi_window_surfaces.h"
#include "windows/window_clip.h"
#include "windows/window_picture_layers.h"
#include "platform/windows/window_geometry.h"

using namespace tavl::platform;

namespace {

// A window's retained bitmap and the pixels it started with.
struct RetainedSurface {
    HGDIOBJ bitmap = nullptr;
    std::vector<uint32_t> start;  // width x height of the bitmap, row by row
};

// Window handle -> its retained surface. Guarded by the GDI table's lock.
std::map<HWND, RetainedSurface>& Surfaces() {
    static auto* surfaces = new std::map<HWND, RetainedSurface>;
    return *surfaces;
}

// The window's surface of its current client size, made (from the window's picture) when missing
// or of another size; null for an unknown or empty window. Lock not held.
HGDIOBJ SurfaceFor(HWND window) {
    RECT client{};
    if (!IsWindow(window) || !GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return nullptr;
    GdiTable& table = GdiTable::Instance();
    {
        auto guard = table.Lock();
        auto found = Surfaces().find(window);
        if (found != Surfaces().end()) {
            const GdiBitmap* bitmap = table.FindAs<GdiBitmap>(found->second.bitmap);
            if (bitmap && bitmap->width == client.right && bitmap->height == client.bottom) return found->second.bitmap;
            if (bitmap) table.Erase(found->second.bitmap);
            Surfaces().erase(found);
        }
    }
    HBITMAP picture = PaintWindowOverParent(window);
    HBITMAP surface = CreateCompatibleBitmap(nullptr, client.right, client.bottom);
    if (!surface) {
        if (picture) DeleteObject(picture);
        return nullptr;
    }
    auto guard = table.Lock();
    // Painting the picture may have run the window's WM_PAINT, which made its surface meanwhile.
    if (auto made = Surfaces().find(window); made != Surfaces().end()) {
        table.Erase(surface);
        if (picture) table.Erase(picture);
        return made->second.bitmap;
    }
    GdiBitmap* target = table.FindAs<GdiBitmap>(surface);
    const GdiBitmap* source = picture ? table.FindAs<GdiBitmap>(picture) : nullptr;
    if (target && source) {
        for (int y = 0; y < std::min(target->height, source->height); ++y) {
            const uint32_t* in = const_cast<GdiBitmap*>(source)->Row(y);
            std::copy(in, in + std::min(target->width, source->width), target->Row(y));
        }
    }
    if (picture) table.Erase(picture);
    RetainedSurface& retained = Surfaces()[window];
    retained.bitmap = surface;
    if (target) {
        retained.start.reserve(size_t(target->width) * size_t(target->height));
        for (int y = 0; y < target->height; ++y) retained.start.insert(retained.start.end(), target->Row(y), target->Row(y) + target->width);
    }
    return surface;
}

}  // namespace

namespace tavl::platform {

void DrawRetainedSurface(HDC dc, HWND window) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    auto found = Surfaces().find(window);
    if (found == Surfaces().end()) return;
    DeviceContext* context = table.FindContext(dc);
    GdiBitmap* target = context ? table.SurfaceOf(*context) : nullptr;
    GdiBitmap* source = table.FindAs<GdiBitmap>(found->second.bitmap);
    if (!target || !source) return;
    const std::vector<uint32_t>& start = found->second.start;
    const bool hasStart = start.size() == size_t(source->width) * size_t(source->height);
    for (int y = 0; y < std::min(target->height, source->height); ++y) {
        const uint32_t* drawn = source->Row(y);
        uint32_t* out = target->Row(y);
        const int width = std::min(target->width, source->width);
        if (!hasStart) {
            std::copy(drawn, drawn + width, out);
            continue;
        }
        const uint32_t* before = start.data() + size_t(y) * size_t(source->width);
        for (int x = 0; x < width; ++x) {
            if (drawn[x] != before[x]) out[x] = drawn[x];
        }
    }
}

void ForgetRetainedSurface(HWND window) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    auto found = Surfaces().find(window);
    if (found == Surfaces().end()) return;
    table.Erase(found->second.bitmap);
    Surfaces().erase(found);
}

}  // namespace tavl::platform

extern "C" {

WINAPI_EXPORT HDC GetDC(HWND window) {
    HGDIOBJ surface = window ? SurfaceFor(window) : nullptr;
    if (!surface) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Overlapping siblings above it and (WS_CLIPCHILDREN) its children stay out of its drawing.
    std::vector<RECT> covered = CoveredAreas(window);
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    const GdiBitmap* bitmap = table.FindAs<GdiBitmap>(surface);
    if (!bitmap) return nullptr;
    DeviceContext context;
    context.bitmap = surface;
    context.pen = table.Stock(BLACK_PEN);
    context.brush = table.Stock(WHITE_BRUSH);
    context.font = table.Stock(SYSTEM_FONT);
    context.window = window;
    context.clipped = true;
    context.clip = {0, 0, bitmap->width, bitmap->height};
    context.excluded = covered;
    context.covered = std::move(covered);
    return table.InsertContext(context);
}

WINAPI_EXPORT int ReleaseDC(HWND, HDC dc) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    if (!context || !context->window) return 0;
    // The surface stays with the window; pens, brushes, fonts and palettes are given back.
    for (HGDIOBJ selected : {context->pen, context->brush, context->font, context->palette}) {
        if (GdiObjectRecord* record = selected ? table.Find(selected) : nullptr) {
            record->selections = std::max(0, record->selections - 1);
        }
    }
    table.EraseContext(dc);
    return 1;
}

WINAPI_EXPORT HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    if (!paint) return nullptr;
    *paint = {};
    ValidateRect(window, nullptr);  // first, so that the window's picture taken for a new surface does not paint it again
    HDC dc = GetDC(window);
    if (!dc) return nullptr;
    GetClientRect(window, &paint->rcPaint);
    paint->hdc = dc;
    return dc;
}

WINAPI_EXPORT BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    return paint && ReleaseDC(window, paint->hdc) == 1;
}

}  // extern "C"
