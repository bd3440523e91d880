// Polygons, arcs and paths, drawn by cairo on the device context's bitmap (antialiasing off, so that
// a one-pixel pen stays one pixel), and the clip rectangle.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gdi/gdi_arc_curve.h"
#include "gdi/gdi_objects.h"
#include "gdi/gdi_pens.h"
#include "gdi/gdi_shape_drawing.h"
#include "printing/printer_dc.h"

using namespace tavl::platform;

namespace {

// Coordinates are held to this range so that a shape's work stays bounded.
constexpr double kShapeCoordinateLimit = 1 << 20;
double BoundedShape(double value) { return std::clamp(value, -kShapeCoordinateLimit, kShapeCoordinateLimit); }
// Most points of one polygon, polyline or set of polygons.
constexpr int kMaxShapePoints = 65536;

void SetColour(cairo_t* cairo, COLORREF colour) {
    cairo_set_source_rgb(cairo, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}

// A cairo context over the bitmap (top-down rows directly; bottom-up ones through a copy written back),
// clipped to the device context's drawable area. Under a mix other than R2_COPYPEN cairo covers a
// mask instead, and each covered pixel is combined with the page by the mix.
class Canvas {
public:
    // The pen and brush the canvas is to draw with (null: none).
    Canvas(const DeviceContext& context, GdiBitmap& surface, const GdiPen* pen, const GdiBrush* brush)
        : surface_(surface), rop2_(context.rop2), back_(context.backColor), backMode_(context.backMode) {
        data_ = surface.pixels.data();
        if (surface.bottomUp) {
            copy_.resize(surface.pixels.size());
            for (int y = 0; y < surface.height; ++y) {
                std::copy(surface.Row(y), surface.Row(y) + surface.width, copy_.begin() + static_cast<ptrdiff_t>(y) * surface.width);
            }
            data_ = copy_.data();
        }
        image_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(data_), CAIRO_FORMAT_RGB24,
                                                     surface.width, surface.height, surface.width * 4);
        // Under a mix, or with a hatch or pattern, coverage is drawn into a mask, which the brush or
        // pen then paints pixel by pixel; a solid copy is drawn directly.
        const bool patterned = (pen && !IsSolidBrush(pen->brush)) || (brush && !brush->hollow && !IsSolidBrush(*brush));
        if (rop2_ != R2_COPYPEN || patterned) mask_ = cairo_image_surface_create(CAIRO_FORMAT_A8, surface.width, surface.height);
        cairo_ = cairo_create(mask_ ? mask_ : image_);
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
        if (mask_) cairo_surface_destroy(mask_);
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
    cairo_t* Get() const { return cairo_; }

    // Fills the current path (kept) with the brush by the poly-fill mode.
    void Fill(const GdiBrush& brush, int fillMode) {
        cairo_set_fill_rule(cairo_, fillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        Cover(brush, cairo_fill_preserve);
    }
    // Strokes the current path with the pen (on pixel centres, so a one-pixel pen covers one pixel):
    // its width, style, ends and joins; a null pen draws nothing. The path is used up.
    void Stroke(const GdiPen* pen) {
        if (!pen || pen->style == PS_NULL) {
            cairo_new_path(cairo_);
            return;
        }
        const bool geometric = IsGeometricPen(*pen);
        cairo_set_line_width(cairo_, geometric ? pen->width : 1);
        const DWORD cap = pen->kind & PS_ENDCAP_MASK, join = pen->kind & PS_JOIN_MASK;
        cairo_set_line_cap(cairo_, !geometric || cap == PS_ENDCAP_FLAT ? CAIRO_LINE_CAP_BUTT
                                   : cap == PS_ENDCAP_SQUARE           ? CAIRO_LINE_CAP_SQUARE
                                                                       : CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cairo_, !geometric || join == PS_JOIN_MITER ? CAIRO_LINE_JOIN_MITER
                                    : join == PS_JOIN_BEVEL             ? CAIRO_LINE_JOIN_BEVEL
                                                                        : CAIRO_LINE_JOIN_ROUND);
        // Alternate dots are single pixels; other cosmetic styles count in the screen's style unit.
        const double unit = geometric || pen->style == PS_ALTERNATE ? 1 : kScreenStyleUnit;
        std::vector<double> dashes;
        double period = 0;
        for (const uint32_t dash : PenDashes(*pen)) {
            dashes.push_back(dash * unit);
            period += dash * unit;
        }
        // A pattern without length is drawn solid.
        if (period > 0) cairo_set_dash(cairo_, dashes.data(), static_cast<int>(dashes.size()), 0);
        GdiBrush paint = pen->brush;
        if (IsSolidBrush(paint)) paint.color = pen->color;
        Cover(paint, cairo_stroke);
        cairo_set_dash(cairo_, nullptr, 0, 0);
    }

private:
    // Covers with operation and paints each covered pixel with the brush under the mix; a hatch's
    // gaps under the background mode TRANSPARENT are left as they are.
    void Cover(const GdiBrush& brush, void (*operation)(cairo_t*)) {
        if (!mask_) {
            SetColour(cairo_, brush.color);
            operation(cairo_);
            return;
        }
        cairo_save(cairo_);
        cairo_set_operator(cairo_, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cairo_);
        cairo_restore(cairo_);
        cairo_set_source_rgba(cairo_, 0, 0, 0, 1);
        operation(cairo_);
        cairo_surface_flush(mask_);
        const unsigned char* coverage = cairo_image_surface_get_data(mask_);
        const int stride = cairo_image_surface_get_stride(mask_);
        const bool solid = IsSolidBrush(brush);
        const uint32_t colour = PixelOf(brush.color);
        for (int y = 0; y < surface_.height; ++y) {
            uint32_t* row = data_ + static_cast<ptrdiff_t>(y) * surface_.width;
            for (int x = 0; x < surface_.width; ++x) {
                if (!coverage[static_cast<ptrdiff_t>(y) * stride + x] || LeavesPixel(brush, backMode_, x, y)) continue;
                const uint32_t pen = solid ? colour : BrushPixelAt(brush, x, y, back_);
                row[x] = MixPixel(rop2_, pen, row[x]);
            }
        }
        cairo_surface_mark_dirty(mask_);
    }

    GdiBitmap& surface_;
    int rop2_;
    COLORREF back_;
    int backMode_;
    uint32_t* data_ = nullptr;
    std::vector<uint32_t> copy_;
    cairo_surface_t* image_ = nullptr;
    cairo_surface_t* mask_ = nullptr;
    cairo_t* cairo_ = nullptr;
};

// The curve (its first point and three for each Bézier curve) as cairo's current path, moved by the
// offset.
void AddCurve(cairo_t* cairo, const std::vector<CurvePoint>& curve, double offset) {
    cairo_move_to(cairo, curve[0].x + offset, curve[0].y + offset);
    for (size_t i = 1; i + 2 < curve.size(); i += 3) {
        cairo_curve_to(cairo, curve[i].x + offset, curve[i].y + offset, curve[i + 1].x + offset, curve[i + 1].y + offset,
                       curve[i + 2].x + offset, curve[i + 2].y + offset);
    }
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

// The points as cairo's current path on the pixel centres, one figure of count points, closed when
// closed.
void AddPolygon(cairo_t* cairo, const POINT* points, int count, bool closed) {
    cairo_move_to(cairo, BoundedShape(points[0].x) + 0.5, BoundedShape(points[0].y) + 0.5);
    for (int i = 1; i < count; ++i) cairo_line_to(cairo, BoundedShape(points[i].x) + 0.5, BoundedShape(points[i].y) + 0.5);
    if (closed) cairo_close_path(cairo);
}

// Adds a figure of lines through the points to the open path, closed when closed.
void AddFigureToPath(DeviceContext& context, const POINT* points, int count, bool closed) {
    context.path.push_back({0, {double(points[0].x), 0, 0}, {double(points[0].y), 0, 0}});
    for (int i = 1; i < count; ++i) context.path.push_back({1, {double(points[i].x), 0, 0}, {double(points[i].y), 0, 0}});
    if (closed) context.path.push_back({3, {}, {}});
}

// Adds the curve (its first point and three for each Bézier curve) to the open path as an open
// figure; FALSE (ERROR_NOT_ENOUGH_MEMORY) when the path has no room for it.
BOOL AddCurveToPath(DeviceContext& context, const std::vector<CurvePoint>& curve) {
    if (!context.PathHasRoom(1 + curve.size() / 3)) return FALSE;
    context.path.push_back({0, {curve[0].x, 0, 0}, {curve[0].y, 0, 0}});
    for (size_t i = 1; i + 2 < curve.size(); i += 3) {
        context.path.push_back({2, {curve[i].x, curve[i + 1].x, curve[i + 2].x}, {curve[i].y, curve[i + 1].y, curve[i + 2].y}});
    }
    return TRUE;
}

// Adds the polygons (counts[i] points each) to the open path as closed figures.
void AddPolygonsToPath(DeviceContext& context, const POINT* points, const std::vector<int>& counts) {
    for (const int count : counts) {
        AddFigureToPath(context, points, count, true);
        points += count;
    }
}

// The polygons outlined with the pen and filled together with the brush by the poly-fill mode.
BOOL DrawPolygons(HDC dc, const POINT* points, const std::vector<int>& counts) {
    return WithSurface(dc, [&](DeviceContext& context, GdiBitmap& surface) -> BOOL {
        if (context.pathOpen) {
            AddPolygonsToPath(context, points, counts);
            return TRUE;
        }
        GdiTable& table = GdiTable::Instance();
        const GdiPen* pen = table.FindAs<GdiPen>(context.pen);
        const GdiBrush* brush = table.FindAs<GdiBrush>(context.brush);
        Canvas canvas(context, surface, pen, brush);
        const POINT* polygon = points;
        for (const int count : counts) {
            AddPolygon(canvas.Get(), polygon, count, true);
            polygon += count;
        }
        if (brush && !brush->hollow) canvas.Fill(*brush, context.polyFillMode);
        canvas.Stroke(pen);
        return TRUE;
    });
}

// The counts of a PolyPolygon call; false when one is below 2 or they pass 65,536 points.
bool PolygonCounts(const INT* counts, int polygons, std::vector<int>& out) {
    if (!counts || polygons < 1) return false;
    int64_t total = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2) return false;
        total += counts[i];
        if (total > kMaxShapePoints) return false;
        out.push_back(counts[i]);
    }
    return true;
}

// The region inside the path's figures (curves flattened), filled by the mode; null when it cannot
// be made.
HRGN PathRegion(const std::vector<DeviceContext::PathStep>& steps, int fillMode) {
    constexpr int kCurvePieces = 16;
    std::vector<POINT> points;
    std::vector<int> counts;
    size_t figureStart = 0;
    auto point = [](double x, double y) {
        return POINT{static_cast<LONG>(std::lround(BoundedShape(x))), static_cast<LONG>(std::lround(BoundedShape(y)))};
    };
    for (const DeviceContext::PathStep& step : steps) {
        if (step.kind == 0) {
            counts.push_back(0);
            figureStart = points.size();
            points.push_back(point(step.x[0], step.y[0]));
        } else if (counts.empty() || step.kind == 3) {
            continue;
        } else if (step.kind == 1) {
            points.push_back(point(step.x[0], step.y[0]));
        } else {
            const POINT start = points.back();
            for (int piece = 1; piece <= kCurvePieces; ++piece) {
                const double t = double(piece) / kCurvePieces, u = 1 - t;
                const double x = u * u * u * start.x + 3 * u * u * t * step.x[0] + 3 * u * t * t * step.x[1] + t * t * t * step.x[2];
                const double y = u * u * u * start.y + 3 * u * u * t * step.y[0] + 3 * u * t * t * step.y[1] + t * t * t * step.y[2];
                points.push_back(point(x, y));
            }
        }
        counts.back() = static_cast<int>(points.size() - figureStart);
        if (points.size() > static_cast<size_t>(kMaxShapePoints)) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }
    return PolyPolygonRegion(points.data(), counts, fillMode);
}

// Takes the closed path of a context for a path call; false (ERROR_INVALID_PARAMETER) while it is
// open or when there is none.
bool TakePath(DeviceContext& context, std::vector<DeviceContext::PathStep>& steps) {
    if (context.pathOpen || context.path.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    steps.swap(context.path);
    return true;
}

}  // namespace

namespace tavl::platform {

void DrawPenLine(DeviceContext& context, GdiBitmap& surface, const GdiPen& pen, POINT from, POINT to) {
    Canvas canvas(context, surface, &pen, nullptr);
    const POINT points[] = {from, to};
    AddPolygon(canvas.Get(), points, 2, false);
    canvas.Stroke(&pen);
}

void DrawShapeRectangle(DeviceContext& context, GdiBitmap& surface, const GdiPen* pen, const GdiBrush* brush, RECT r) {
    Canvas canvas(context, surface, pen, brush);
    const bool outlined = pen && pen->style != PS_NULL;
    const int inset = outlined ? 1 : 0;
    if (brush && !brush->hollow && r.right - 1 > r.left + inset && r.bottom - 1 > r.top + inset) {
        cairo_rectangle(canvas.Get(), r.left + inset, r.top + inset, r.right - 1 - r.left - inset, r.bottom - 1 - r.top - inset);
        canvas.Fill(*brush, ALTERNATE);
        cairo_new_path(canvas.Get());
    }
    if (outlined && r.right - r.left >= 2 && r.bottom - r.top >= 2) {
        const POINT corners[] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
        AddPolygon(canvas.Get(), corners, 4, true);
        canvas.Stroke(pen);
    }
}

bool DrawsSimply(const DeviceContext& context, const GdiPen* pen) {
    return context.rop2 == R2_COPYPEN &&
           (!pen || pen->style == PS_NULL || (pen->style == PS_SOLID && !IsGeometricPen(*pen)));
}

}  // namespace tavl::platform

extern "C" {

WINAPI_EXPORT BOOL Polygon(HDC dc, const POINT* points, int count) {
    if (printing::IsPrinterDc(dc)) return printing::PrinterPolygon(dc, points, count);
    if (!points || count < 2 || count > kMaxShapePoints) return FALSE;
    return DrawPolygons(dc, points, {count});
}

WINAPI_EXPORT BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons) {
    std::vector<int> sizes;
    if (!points || !PolygonCounts(counts, polygons, sizes)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (printing::IsPrinterDc(dc)) return printing::PrinterPolyPolygon(dc, points, sizes);
    return DrawPolygons(dc, points, sizes);
}

WINAPI_EXPORT BOOL Polyline(HDC dc, const POINT* points, int count) {
    if (!points || count < 2 || count > kMaxShapePoints) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (printing::IsPrinterDc(dc)) return printing::PrinterPolyline(dc, points, count);
    return WithSurface(dc, [&](DeviceContext& context, GdiBitmap& surface) -> BOOL {
        if (context.pathOpen) {
            AddFigureToPath(context, points, count, false);
            return TRUE;
        }
        Canvas canvas(context, surface, GdiTable::Instance().FindAs<GdiPen>(context.pen), nullptr);
        AddPolygon(canvas.Get(), points, count, false);
        canvas.Stroke(GdiTable::Instance().FindAs<GdiPen>(context.pen));
        return TRUE;
    });
}

WINAPI_EXPORT BOOL Arc(HDC dc, int left, int top, int right, int bottom, int startX, int startY, int endX,
                       int endY) {
    const std::vector<CurvePoint> curve = ArcCurve(left, top, right, bottom, {startX, startY}, {endX, endY});
    if (curve.empty()) {  // a box without width or height has no arc to draw
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (printing::IsPrinterDc(dc)) return printing::PrinterArc(dc, curve);
    return WithSurface(dc, [&](DeviceContext& context, GdiBitmap& surface) -> BOOL {
        if (context.pathOpen) return AddCurveToPath(context, curve);
        const GdiPen* pen = GdiTable::Instance().FindAs<GdiPen>(context.pen);
        Canvas canvas(context, surface, pen, nullptr);
        // On the pixel centres, as lines and polygons are drawn.
        AddCurve(canvas.Get(), curve, 0.5);
        canvas.Stroke(pen);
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
    if (printing::IsPrinterDc(dc)) return printing::PrinterPathCall(dc, printing::PathCall::Stroke);
    return WithSurface(dc, [&](DeviceContext& context, GdiBitmap& surface) -> BOOL {
        std::vector<DeviceContext::PathStep> steps;
        if (!TakePath(context, steps)) return FALSE;
        Canvas canvas(context, surface, GdiTable::Instance().FindAs<GdiPen>(context.pen), nullptr);
        AddPath(canvas.Get(), steps, false, 0);
        canvas.Stroke(GdiTable::Instance().FindAs<GdiPen>(context.pen));
        return TRUE;
    });
}

WINAPI_EXPORT BOOL FillPath(HDC dc) {
    if (printing::IsPrinterDc(dc)) return printing::PrinterPathCall(dc, printing::PathCall::Fill);
    return WithSurface(dc, [&](DeviceContext& context, GdiBitmap& surface) -> BOOL {
        std::vector<DeviceContext::PathStep> steps;
        if (!TakePath(context, steps)) return FALSE;
        const GdiBrush* brush = GdiTable::Instance().FindAs<GdiBrush>(context.brush);
        if (!brush || brush->hollow) return TRUE;
        Canvas canvas(context, surface, nullptr, brush);
        // On the pixel centres, as a polygon is filled.
        AddPath(canvas.Get(), steps, true, 0.5);
        canvas.Fill(*brush, context.polyFillMode);
        return TRUE;
    });
}

WINAPI_EXPORT BOOL StrokeAndFillPath(HDC dc) {
    if (printing::IsPrinterDc(dc)) return printing::PrinterStrokeAndFillPath(dc);
    return WithSurface(dc, [&](DeviceContext& context, GdiBitmap& surface) -> BOOL {
        std::vector<DeviceContext::PathStep> steps;
        if (!TakePath(context, steps)) return FALSE;
        GdiTable& table = GdiTable::Instance();
        const GdiPen* pen = table.FindAs<GdiPen>(context.pen);
        const GdiBrush* brush = table.FindAs<GdiBrush>(context.brush);
        Canvas canvas(context, surface, pen, brush);
        // On the pixel centres, as a polygon is drawn.
        AddPath(canvas.Get(), steps, true, 0.5);
        if (brush && !brush->hollow) canvas.Fill(*brush, context.polyFillMode);
        canvas.Stroke(pen);
        return TRUE;
    });
}

WINAPI_EXPORT BOOL SelectClipPath(HDC dc, int mode) {
    std::vector<DeviceContext::PathStep> steps;
    int fillMode = ALTERNATE;
    {
        GdiTable& table = GdiTable::Instance();
        auto guard = table.Lock();
        DeviceContext* context = table.FindContext(dc);
        if (!context) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (mode < RGN_AND || mode > RGN_COPY || !TakePath(*context, steps)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        fillMode = context->polyFillMode;
    }
    HRGN region = PathRegion(steps, fillMode);
    if (!region) return FALSE;
    const int kind = ExtSelectClipRgn(dc, region, mode);
    DeleteObject(region);
    return kind != 0;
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
