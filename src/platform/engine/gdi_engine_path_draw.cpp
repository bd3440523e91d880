// The engine's path drawing into bitmap surfaces: cairo turns the path (filled by its fill mode,
// or stroked with the line attributes) into pixel coverage, without anti-aliasing, over the part
// of the surface the clip leaves; each covered run of a row is then painted with the brush and mix.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/gdi_engine_blits.h"
#include "engine/gdi_engine_common.h"
#include "engine/gdi_engine_objects.h"
#include "engine/gdi_engine_pixels.h"
#include "engine/gdi_engine_spans.h"
#include "engine/path_figures.h"
#include "engine/stroke_style.h"
#include "platform/base/kernel32.h"
#include "platform/engine/winddi_path.h"

namespace tavl::platform {
namespace {

// The most coverage bytes one call rasterises (a whole page at 1,200 dpi fits).
constexpr int64_t kMaxCoverageBytes = int64_t{1} << 28;
// The most widths a miter reaches beyond its corner that the drawn area makes room for.
constexpr double kMaxMiterMargin = 32;

// The paint of a brush under a mix; false for a brush the engine cannot paint.
bool PaintOf(BRUSHOBJ* brush, POINTL* origin, MIX mix, SpanPaint& paint) {
    SetPaintMix(paint, mix);
    if (!MixUsesPen(paint.rop2) && !MixUsesPen(paint.backgroundRop2)) return true;
    if (!brush) return false;
    if (brush->iSolidColor == kPatternBrushColour) {
        paint.brush = BrushOf(brush);
        if (!paint.brush || paint.brush->pixels.empty()) return false;
    }
    paint.colour = brush->iSolidColor;
    paint.origin = origin ? *origin : POINTL{0, 0};
    return true;
}

// The path's figures as cairo's current path; false when a batch is malformed.
bool AddPath(cairo_t* cr, PATHOBJ* path) {
    struct CairoPath {
        cairo_t* cr;
        bool Begin(PathPoint p) {
            cairo_move_to(cr, p.x, p.y);
            return true;
        }
        bool Line(PathPoint p) {
            cairo_line_to(cr, p.x, p.y);
            return true;
        }
        bool Curve(PathPoint a, PathPoint b, PathPoint c) {
            cairo_curve_to(cr, a.x, a.y, b.x, b.y, c.x, c.y);
            return true;
        }
        bool Close() {
            cairo_close_path(cr);
            return true;
        }
    } steps{cr};
    return WalkPathFigures(path, steps);
}

// The area of the surface the drawing may touch: the path's bounds grown by margin, cut to the
// surface and the clip's bounds.
RECTL DrawingArea(SURFOBJ* target, PATHOBJ* path, CLIPOBJ* clip, double margin) {
    RECTFX bounds{};
    PATHOBJ_vGetBounds(path, &bounds);
    auto grow = [&](double value, bool up) {
        const double moved = up ? std::ceil(value + margin) + 1 : std::floor(value - margin) - 1;
        return static_cast<LONG>(std::clamp(moved, -2147483000.0, 2147483000.0));
    };
    const RECTL rect{grow(bounds.xLeft / kFixUnit, false), grow(bounds.yTop / kFixUnit, false),
                     grow(bounds.xRight / kFixUnit, true), grow(bounds.yBottom / kFixUnit, true)};
    return ClipToSurface(target, clip, rect);
}

// Rasterises with render (which fills or strokes cairo's current path) and paints the coverage.
BOOL DrawCoverage(SURFOBJ* target, PATHOBJ* path, CLIPOBJ* clip, double margin, double offset,
                  const std::function<void(cairo_t*)>& render, const SpanPaint& paint) {
    const RECTL area = DrawingArea(target, path, clip, margin);
    if (IsEmpty(area)) return TRUE;
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (int64_t{width} * height > kMaxCoverageBytes) return FailInvalid();
    cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(coverage);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    EngineClip* region = clip && clip->iDComplexity == DC_COMPLEX ? ClipOf(clip) : nullptr;
    cairo_translate(cr, -area.left, -area.top);
    if (region && !region->rects.empty()) {
        for (const RECTL& r : region->rects) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_clip(cr);
    }
    cairo_translate(cr, offset, offset);
    const bool built = AddPath(cr, path);
    if (built) render(cr);
    const bool drawn = built && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(coverage);
    if (drawn) {
        const unsigned char* data = cairo_image_surface_get_data(coverage);
        const int stride = cairo_image_surface_get_stride(coverage);
        for (int y = 0; y < height; ++y) {
            const unsigned char* row = data + static_cast<ptrdiff_t>(y) * stride;
            int x = 0;
            while (x < width) {
                while (x < width && row[x] == 0) ++x;
                const int start = x;
                while (x < width && row[x] != 0) ++x;
                if (x > start) PaintSpan(target, area.top + y, area.left + start, area.left + x, paint);
            }
        }
    }
    cairo_surface_destroy(coverage);
    if (!drawn) return FailInvalid();
    ++target->iUniq;
    return TRUE;
}

// The stroke's cairo settings.
void SetStroke(cairo_t* cr, const StrokeStyle& style) {
    cairo_set_line_width(cr, style.width);
    cairo_set_line_cap(cr, style.cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                           : style.cap == LineCap::Flat ? CAIRO_LINE_CAP_BUTT
                                                        : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, style.join == LineJoin::Bevel   ? CAIRO_LINE_JOIN_BEVEL
                            : style.join == LineJoin::Miter ? CAIRO_LINE_JOIN_MITER
                                                            : CAIRO_LINE_JOIN_ROUND);
    cairo_set_miter_limit(cr, style.miterLimit);
    if (!style.dashes.empty()) {
        cairo_set_dash(cr, style.dashes.data(), static_cast<int>(style.dashes.size()), style.dashOffset);
    }
}

}  // namespace
}  // namespace tavl::platform

using namespace tavl::platform;

BOOL EngFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix,
                 FLONG flOptions) {
    SpanPaint paint;
    if (!IsDrawableBitmap(pso) || !PathOf(ppo) || !PaintOf(pbo, pptlBrushOrg, mix, paint)) return FailInvalid();
    const cairo_fill_rule_t rule = flOptions & FP_WINDINGMODE ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD;
    return DrawCoverage(pso, ppo, pco, 0, 0, [rule](cairo_t* cr) {
        cairo_set_fill_rule(cr, rule);
        cairo_fill(cr);
    }, paint);
}

BOOL EngStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                   LINEATTRS* plineattrs, MIX mix) {
    SpanPaint paint;
    if (!IsDrawableBitmap(pso) || !PathOf(ppo) || !plineattrs || !PaintOf(pbo, pptlBrushOrg, mix, paint)) return FailInvalid();
    std::optional<StrokeStyle> style = ReadStrokeStyle(*plineattrs, pxo, StyleUnit(pso), PathLength(ppo));
    if (!style) return FailInvalid();
    // A line wider than the surface's extent covers all of it that it can reach: the width is held
    // there, so that round joins and caps stay a bounded number of segments.
    const double reach = 2.0 * (double(pso->sizlBitmap.cx) + double(pso->sizlBitmap.cy)) + 2;
    style->width = std::min(style->width, reach);
    const double margin = style->width * std::min(style->miterLimit, kMaxMiterMargin) + 2;
    return DrawCoverage(pso, ppo, pco, margin, 0.5, [&](cairo_t* cr) {
        SetStroke(cr, *style);
        cairo_stroke(cr);
    }, paint);
}

BOOL EngStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pboStroke,
                          LINEATTRS* plineattrs, BRUSHOBJ* pboFill, POINTL* pptlBrushOrg, MIX mixFill,
                          FLONG flOptions) {
    // The pen mixes as the brush does: one raster operation for both.
    const BOOL filled = EngFillPath(pso, ppo, pco, pboFill, pptlBrushOrg, mixFill, flOptions);
    const BOOL stroked = EngStrokePath(pso, ppo, pco, pxo, pboStroke, pptlBrushOrg, plineattrs, mixFill);
    return filled && stroked ? TRUE : FALSE;
}
