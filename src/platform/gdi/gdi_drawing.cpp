// Lines, rectangles and pixels on a device context's bitmap.
#include <algorithm>
#include <cstdlib>

#include "gdi/gdi_objects.h"
#include "gdi/gdi_shape_drawing.h"
#include "printing/printer_dc.h"

using namespace tavl::platform;

namespace {

// Plots a pen's dot: a square of the pen's width centred on (x, y), inside the drawable area.
void PlotPen(const DeviceContext& context, GdiBitmap& surface, const GdiPen& pen, int x, int y) {
    const uint32_t pixel = PixelOf(pen.color);
    // The square cannot be centred exactly for an even width, and the extra dot goes to the left
    // and top. A width of 3 covers x - 1 to x + 1, a width of 4 covers x - 2 to x + 1.
    const int start = pen.width <= 1 ? 0 : -(pen.width / 2);
    FillClipped(context, surface, {x + start, y + start, x + start + pen.width, y + start + pen.width}, pixel);
}

// Coordinates are held to this range so that a line's work stays bounded.
constexpr int kCoordinateLimit = 1 << 20;
// With both ends held to 2^20 a difference is at most 2^21, so the doubled error term in DrawLine
// stays well within an int.
int Bounded(int value) { return std::clamp(value, -kCoordinateLimit, kCoordinateLimit); }

// Bresenham's line from (x0, y0) up to (x1, y1), the end point excluded.
void DrawLine(const DeviceContext& context, GdiBitmap& surface, const GdiPen& pen, int x0, int y0, int x1, int y1) {
    if (pen.style == PS_NULL) return;
    x0 = Bounded(x0), y0 = Bounded(y0), x1 = Bounded(x1), y1 = Bounded(y1);
    // dy is kept negative, so one error term can be weighed against both axes. From (0, 0) to (3,
    // 1), dx = 3, dy = -1 and error starts at 2; the dots are (0, 0), (1, 0) and (2, 1). A line of
    // no length plots nothing.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (x0 != x1 || y0 != y1) {
        PlotPen(context, surface, pen, x0, y0);
        // Taken once per dot, because both tests must see the error as it was before the x step
        // changes it. When both hold, the line moves diagonally.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}

// The brush behind a handle; null for an unknown one.
const GdiBrush* BrushOf(GdiTable& table, HBRUSH brush) {
    // Takes no lock of its own. The pointer leads into the table's record, so it is good only
    // while the caller keeps the table from changing.
    return table.FindAs<GdiBrush>(reinterpret_cast<HGDIOBJ>(brush));
}

// Runs f(context, surface, brush) for FillRect and FrameRect; 0 for an unknown context or brush.
template <typename F>
int WithBrush(HDC dc, const RECT* rect, HBRUSH brush, F&& f) {
    if (!rect) return 0;
    return WithSurface(dc, [&](DeviceContext& context, GdiBitmap& surface) -> int {
        const GdiBrush* paint = BrushOf(GdiTable::Instance(), brush);
        if (!paint) return 0;
        // A hollow brush is a valid one that paints nothing, so the call still succeeds with 1.
        if (!paint->hollow) f(context, surface, *paint);
        return 1;
    });
}

}  // namespace

extern "C" {

WINAPI_EXPORT BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (previous) *previous = context->position;
    // Only the record changes, so no surface is needed. LineTo starts its next line here, and in
    // an open path this point becomes the start of the next figure.
    context->position = {x, y};
    return TRUE;
}

WINAPI_EXPORT BOOL LineTo(HDC dc, int x, int y) {
    if (printing::IsPrinterDc(dc)) return printing::PrinterLineTo(dc, x, y);
    return WithSurface(dc, [&](DeviceContext& context, GdiBitmap& surface) -> BOOL {
        const GdiPen* pen = GdiTable::Instance().FindAs<GdiPen>(context.pen);
        if (context.pathOpen) {
            // A path that is empty or whose last entry is of kind 3 has no figure to continue, so
            // the current position goes in first as an entry of kind 0. Further lines then add
            // just their end points, and nothing is drawn while the path is open.
            if (context.path.empty() || context.path.back().kind == 3) {
                context.path.push_back({0, {double(context.position.x), 0, 0}, {double(context.position.y), 0, 0}});
            }
            context.path.push_back({1, {double(x), 0, 0}, {double(y), 0, 0}});
        } else if (pen && DrawsSimply(context, pen)) {
            DrawLine(context, surface, *pen, context.position.x, context.position.y, x, y);
        } else if (pen) {
            DrawPenLine(context, surface, *pen, context.position, POINT{x, y});
        }
        // The position moves in each case, also when the line only went into the path or there was
        // no pen to draw it.
        context.position = {x, y};
        return TRUE;
    });
}

WINAPI_EXPORT BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    if (printing::IsPrinterDc(dc)) return printing::PrinterRectangle(dc, left, top, right, bottom);
    return WithSurface(dc, [&](DeviceContext& context, GdiBitmap& surface) -> BOOL {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
        GdiTable& table = GdiTable::Instance();
        const GdiPen* pen = table.FindAs<GdiPen>(context.pen);
        const GdiBrush* brush = table.FindAs<GdiBrush>(context.brush);
        // The code below handles only what DrawsSimply accepts; other pens and modes go to the
        // general shape drawing, which gets the sides already in order.
        if (!DrawsSimply(context, pen)) {
            DrawShapeRectangle(context, surface, pen, brush, {left, top, right, bottom});
            return TRUE;
        }
        const bool outlined = pen && pen->style != PS_NULL;
        // The fill leaves room for the outline. For a box from 0 to 10 the outline runs on dots 0
        // and 9 and the fill covers 1 to 8. Without an outline the fill starts at 0 but still ends
        // at 8, as Windows draws with a null pen.
        const int inset = outlined ? 1 : 0;
        if (brush && !brush->hollow) {
            FillBrushClipped(context, surface, {left + inset, top + inset, right - 1, bottom - 1}, *brush);
        }
        if (outlined && right - left >= 2 && bottom - top >= 2) {
            const int lastX = right - 1, lastY = bottom - 1;
            // DrawLine leaves out each end point, so the four sides are chained in a circle, each
            // starting on the corner the previous one left open. They come after the fill so that
            // a wider pen's inner dots lie on top of it.
            DrawLine(context, surface, *pen, left, top, lastX, top);
            DrawLine(context, surface, *pen, lastX, top, lastX, lastY);
            DrawLine(context, surface, *pen, lastX, lastY, left, lastY);
            DrawLine(context, surface, *pen, left, lastY, left, top);
        }
        return TRUE;
    });
}

WINAPI_EXPORT int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (printing::IsPrinterDc(dc)) {
        // A fill of the rectangle with the brush, as PatBlt PATCOPY makes it.
        {
            // This block exists to release the lock before the printer is called. The brush is
            // looked up only to refuse an unknown handle, and the handle itself is passed on.
            GdiTable& table = GdiTable::Instance();
            auto guard = table.Lock();
            if (!rect || !BrushOf(table, brush)) return 0;
        }
        // An empty or reversed rectangle succeeds without anything being sent to the printer.
        if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
        return printing::PrinterPatBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                                       PATCOPY, brush);
    }
    return WithBrush(dc, rect, brush, [&](const DeviceContext& context, GdiBitmap& surface, const GdiBrush& paint) {
        FillBrushClipped(context, surface, *rect, paint);
    });
}

WINAPI_EXPORT int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    return WithBrush(dc, rect, brush, [&](const DeviceContext& context, GdiBitmap& surface, const GdiBrush& paint) {
        if (rect->right <= rect->left || rect->bottom <= rect->top) return;
        const RECT& r = *rect;
        // Four strips one dot wide, all inside the rectangle. The corners are painted twice, which
        // does no harm because a brush's pixel depends only on its position. In a rectangle one
        // dot wide or high, opposite strips coincide.
        FillBrushClipped(context, surface, {r.left, r.top, r.right, r.top + 1}, paint);
        FillBrushClipped(context, surface, {r.left, r.bottom - 1, r.right, r.bottom}, paint);
        FillBrushClipped(context, surface, {r.left, r.top, r.left + 1, r.bottom}, paint);
        FillBrushClipped(context, surface, {r.right - 1, r.top, r.right, r.bottom}, paint);
    });
}

WINAPI_EXPORT COLORREF GetPixel(HDC dc, int x, int y) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    GdiBitmap* surface = context ? table.SurfaceOf(*context) : nullptr;
    // The bounds are checked before Row is used, as that gives a plain pointer to the row.
    // CLR_INVALID thus stands for an unknown context, a missing surface and a point outside the
    // bitmap alike.
    if (!surface || !surface->Contains(x, y)) return CLR_INVALID;
    return ColorOf(surface->Row(y)[x]);
}

WINAPI_EXPORT COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    GdiBitmap* surface = context ? table.SurfaceOf(*context) : nullptr;
    if (!surface || !surface->Contains(x, y)) return CLR_INVALID;
    // Surface pixels hold red in the high colour byte while a COLORREF holds it in the low one, so
    // the colour is converted here and turned back by ColorOf in GetPixel.
    surface->Row(y)[x] = PixelOf(color);
    return color;
}

}  // extern "C"
