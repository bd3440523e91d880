// Polygons, arcs and paths, drawn by cairo on the device context's bitmap (antialiasing off, so that
// a one-pixel pen stays one pixel), and the clip rectangle.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gdi/gdi_objects.h"
#include "printing/printer_dc.h"

using namespace tavl::platform;

namespace {

// Coordinates are held to this range so that a shape's work stays bounded.
constexpr double kShapeCoordinateLimit = 1 << 20;
double BoundedShape(double value) { return std::clamp(value, -kShapeCoordinateLimit, kShapeCoordinateLimit); }

// A cairo context over the bitmap (top-down rows directly; bottom-up ones through a copy written back),
// clipped to the device context's drawable area.
class Canvas {
public:
    Canvas(const DeviceContext& context, GdiBitmap& surface) : surface_(surface) {
        uint32_t* data = surface.pixels.data();
        if (surface.bottomUp) {
            copy_.resize(surface.pixels.size());
            for (int y = 0; y < surface.height; ++y) {
                std::copy(surface.Row(y), surface.Row(y) + surface.width, copy_.begin() + static_cast<ptrdiff_t>(y) * surface.width);
            }
            data = copy_.data();
        }
        image_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(data), CAIRO_FORMAT_RGB24,
                                                     surface.width, surface.height, surface.width * 4);
        cairo_ = cairo_create(image_);
        cairo_set_antialias(cairo_, CAIRO_ANTIALIAS_NONE);
        // The drawable area less the excluded rectangles, within the selected region, as a region
        // of rectangles.
        const RECT area = DrawableArea(context, surface);
        const cairo_rectangle_int_t whole = {area.left, area.top, area.right - area.left, area.bottom - area.top};
        cairo_region_t* region = cairo_region_create_rectangle(&whole);
        for (const RECT& r : context.excluded) {
            const cairo_rectangle_int_t cut = {r.left, r.top, r.right - r.left, r.bottom - r.top};
            if (cut.width > 0 && cut.height > 0) cairo_region_subtract_rectangle(region, &cut);
        }
        if (context.regionClipped) {
            std::vector<cairo_rectangle_int_t> kept;
            for (const RECT& r : context.region) kept.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
            cairo_region_t* selected = cairo_region_create_rectangles(kept.data(), static_cast<int>(kept.size()));
            cairo_region_intersect(region, selected);
            cairo_region_destroy(selected);
        }
        for (int i = 0; i < cairo_region_num_rectangles(region); ++i) {
            cairo_rectangle_int_t part;
            cairo_region_get_rectangle(region, i, &part);
            cairo_rectangle(cairo_, part.x, part.y, part.width, part.height);
        }
        cairo_region_destroy(region);
        cairo_clip(cairo_);
    }
    ~Canvas() {
        cairo_destroy(cairo_);
        cairo_surface_flush(image_);
        cairo_surface_destroy(image_);
        if (!copy_.empty()) {
            for (int y = 0; y < surface_.height; ++y) {
                std::copy(copy_.begin() + static_cast<ptrdiff_t>(y) * surface_.width,
                          copy_.begin() + static_cast<ptrdiff_t>(y + 1) * surface_.width, surface_.Row(y));
            }
        }
        for (uint32_t& pixel : surface_.pixels) pixel &= 0x00FFFFFF;
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* operator->() const { return cairo_; }
    cairo_t* Get() const { return cairo_; }

private:
    GdiBitmap& surface_;
    std::vector<uint32_t> copy_;
    cairo_surface_t* image_ = nullptr;
    cairo_t* cairo_ = nullptr;
};

void SetColour(cairo_t* cairo, COLORREF colour) {
    cairo_set_source_rgb(cairo, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}

// Strokes the current cairo path with the pen (pixel centres, so a one-pixel pen covers one pixel).
void Stroke(cairo_t* cairo, const GdiPen* pen) {
    if (!pen || pen->style == PS_NULL) {
        cairo_new_path(cairo);
        return;
    }
    SetColour(cairo, pen->color);
    cairo_set_line_width(cairo, pen->width);
    cairo_stroke(cairo);
}

// Adds the ellipse arc in the box, counter-clockwise on the screen from the start ray to the end ray.
void AddArc(cairo_t* cairo, double left, double top, double right, double bottom, double startX, double startY,
            double endX, double endY) {
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double rx = (right - left) / 2, ry = (bottom - top) / 2;
    if (rx <= 0 || ry <= 0) return;
    double from = std::atan2((startY - cy) / ry, (startX - cx) / rx);
    double to = std::atan2((endY - cy) / ry, (endX - cx) / rx);
    if (to >= from) to -= 2 * M_PI;  // counter-clockwise on screen is decreasing angle with y down
    cairo_save(cairo);
    cairo_translate(cairo, cx, cy);
    cairo_scale(cairo, rx, ry);
    cairo_new_sub_path(cairo);
    cairo_arc_negative(cairo, 0, 0, 1, from, to);
    cairo_restore(cairo);
}

// The context's path as cairo's current path, moved by the offset; every figure closed when
// closeFigures.
void AddPath(cairo_t* cairo, const std::vector<DeviceContext::PathStep>& path, bool closeFigures, double offset) {
    auto at = [offset](double v) { return BoundedShape(v) + offset; };
    bool open = false;
    for (const DeviceContext::PathStep& step : path) {
        switch (step.kind) {
            case 0:
                if (open && closeFigures) cairo_close_path(cairo);
                cairo_move_to(cairo, at(step.x[0]), at(step.y[0]));
                open = true;
                break;
            case 1: cairo_line_to(cairo, at(step.x[0]), at(step.y[0])); break;
            case 2:
                cairo_curve_to(cairo, at(step.x[0]), at(step.y[0]), at(step.x[1]), at(step.y[1]), at(step.x[2]),
                               at(step.y[2]));
                break;
            default:
                cairo_close_path(cairo);
                open = false;
                break;
        }
    }
    if (open && closeFigures) cairo_close_path(cairo);
}

}  // namespace

extern "C" {

WINAPI_EXPORT BOOL Polygon(HDC dc, const POINT* points, int count) {
    if (printing::IsPrinterDc(dc)) return printing::PrinterPolygon(dc, points, count);
    if (!points || count < 2 || count > 65536) return FALSE;
    return WithSurface(dc, [&](DeviceContext& context, GdiBitmap& surface) -> BOOL {
        if (context.pathOpen) {
            context.path.push_back({0, {double(points[0].x), 0, 0}, {double(points[0].y), 0, 0}});
            for (int i = 1; i < count; ++i) context.path.push_back({1, {double(points[i].x), 0, 0}, {double(points[i].y), 0, 0}});
            context.path.push_back({3, {}, {}});
            return TRUE;
        }
        GdiTable& table = GdiTable::Instance();
        const GdiPen* pen = table.FindAs<GdiPen>(context.pen);
        const GdiBrush* brush = table.FindAs<GdiBrush>(context.brush);
        Canvas canvas(context, surface);
        cairo_move_to(canvas.Get(), BoundedShape(points[0].x) + 0.5, BoundedShape(points[0].y) + 0.5);
        for (int i = 1; i < count; ++i) cairo_line_to(canvas.Get(), BoundedShape(points[i].x) + 0.5, BoundedShape(points[i].y) + 0.5);
        cairo_close_path(canvas.Get());
        if (brush && !brush->hollow) {
            SetColour(canvas.Get(), brush->color);
            cairo_set_fill_rule(canvas.Get(), CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill_preserve(canvas.Get());
        }
        Stroke(canvas.Get(), pen);
        return TRUE;
    });
}

WINAPI_EXPORT BOOL Arc(HDC dc, int left, int top, int right, int bottom, int startX, int startY, int endX,
                       int endY) {
    return WithSurface(dc, [&](DeviceContext& context, GdiBitmap& surface) -> BOOL {
        // The arc runs on the pixel centres of the box's inside (right and bottom excluded).
        const double l = BoundedShape(left) + 0.5, t = BoundedShape(top) + 0.5, r = BoundedShape(right) - 0.5, b = BoundedShape(bottom) - 0.5;
        if (context.pathOpen) return TRUE;  // arcs are not recorded in paths here
        const GdiPen* pen = GdiTable::Instance().FindAs<GdiPen>(context.pen);
        Canvas canvas(context, surface);
        AddArc(canvas.Get(), l, t, r, b, BoundedShape(startX), BoundedShape(startY), BoundedShape(endX), BoundedShape(endY));
        Stroke(canvas.Get(), pen);
        return TRUE;
    });
}

WINAPI_EXPORT BOOL BeginPath(HDC dc) {
    if (printing::IsPrinterDc(dc)) return printing::PrinterBeginPath(dc);
    return WithSurface(dc, [&](DeviceContext& context, GdiBitmap&) -> BOOL {
        context.path.clear();
        context.pathOpen = true;
        return TRUE;
    });
}

WINAPI_EXPORT BOOL EndPath(HDC dc) {
    if (printing::IsPrinterDc(dc)) return printing::PrinterEndPath(dc);
    return WithSurface(dc, [&](DeviceContext& context, GdiBitmap&) -> BOOL {
        if (!context.pathOpen) return FALSE;
        context.pathOpen = false;
        return TRUE;
    });
}

WINAPI_EXPORT BOOL StrokePath(HDC dc) {
    return WithSurface(dc, [&](DeviceContext& context, GdiBitmap& surface) -> BOOL {
        if (context.pathOpen) return FALSE;
        const GdiPen* pen = GdiTable::Instance().FindAs<GdiPen>(context.pen);
        {
            Canvas canvas(context, surface);
            AddPath(canvas.Get(), context.path, false, 0);
            Stroke(canvas.Get(), pen);
        }
        context.path.clear();
        return TRUE;
    });
}

WINAPI_EXPORT BOOL StrokeAndFillPath(HDC dc) {
    if (printing::IsPrinterDc(dc)) return printing::PrinterStrokeAndFillPath(dc);
    return WithSurface(dc, [&](DeviceContext& context, GdiBitmap& surface) -> BOOL {
        if (context.pathOpen || context.path.empty()) return FALSE;
        GdiTable& table = GdiTable::Instance();
        const GdiPen* pen = table.FindAs<GdiPen>(context.pen);
        const GdiBrush* brush = table.FindAs<GdiBrush>(context.brush);
        {
            Canvas canvas(context, surface);
            // On the pixel centres, as a polygon is drawn.
            AddPath(canvas.Get(), context.path, true, 0.5);
            if (brush && !brush->hollow) {
                SetColour(canvas.Get(), brush->color);
                cairo_set_fill_rule(canvas.Get(), CAIRO_FILL_RULE_EVEN_ODD);
                cairo_fill_preserve(canvas.Get());
            }
            Stroke(canvas.Get(), pen);
        }
        context.path.clear();
        return TRUE;
    });
}

WINAPI_EXPORT int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    if (printing::IsPrinterDc(dc)) return printing::PrinterIntersectClipRect(dc, left, top, right, bottom);
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    if (!context) return 0;
    if (!context->clipped) {
        context->clipped = true;
        context->clip = {left, top, right, bottom};
    } else {
        context->clip = {std::max<LONG>(context->clip.left, left), std::max<LONG>(context->clip.top, top),
                         std::min<LONG>(context->clip.right, right), std::min<LONG>(context->clip.bottom, bottom)};
    }
    const RECT& c = context->clip;
    return c.right > c.left && c.bottom > c.top ? SIMPLEREGION : NULLREGION;
}

WINAPI_EXPORT int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    if (!context) return 0;
    constexpr size_t kMaxExcluded = 256;  // a paint excludes its overlapping siblings
    if (right > left && bottom > top && context->excluded.size() < kMaxExcluded) {
        context->excluded.push_back({left, top, right, bottom});
    }
    return context->excluded.empty() ? SIMPLEREGION : COMPLEXREGION;
}

WINAPI_EXPORT int SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

WINAPI_EXPORT int ExtSelectClipRgn(HDC dc, HRGN region, int mode) {
    if (printing::IsPrinterDc(dc)) return printing::PrinterExtSelectClipRgn(dc, region, mode);
    if (mode < RGN_AND || mode > RGN_COPY || (!region && mode != RGN_COPY)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The region's rectangles are copied first: the region may change or go afterwards.
    std::vector<RECT> rects;
    if (region && !RegionRects(region, rects)) return 0;
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    GdiBitmap* surface = context ? table.SurfaceOf(*context) : nullptr;
    if (!surface) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!region) {
        context->clipped = context->window != nullptr;  // a window's device context keeps its client area
        context->excluded = context->covered;  // the window's covered parts stay out, as its visible region does
        context->regionClipped = false;
        context->region.clear();
        context->clip = {0, 0, surface->width, surface->height};
        return SIMPLEREGION;
    }
    std::vector<RECT> combined = rects;
    if (mode != RGN_COPY && !CombineRegionRects(CurrentClipRects(*context, *surface), rects, mode, combined)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    // A window's device context never draws outside its client area.
    std::vector<RECT> inside;
    if (context->window) {
        CombineRegionRects(combined, {{0, 0, surface->width, surface->height}}, RGN_AND, inside);
        combined.swap(inside);
    }
    SelectClipRects(*context, combined);
    return RegionKind(combined);
}

WINAPI_EXPORT int GetClipBox(HDC dc, RECT* rect) {
    if (!rect) return 0;
    return WithSurface(dc, [&](DeviceContext& context, GdiBitmap& surface) -> int {
        *rect = DrawableArea(context, surface);
        return rect->right > rect->left && rect->bottom > rect->top ? SIMPLEREGION : NULLREGION;
    });
}

}  // extern "C"
