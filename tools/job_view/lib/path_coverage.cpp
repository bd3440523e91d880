// Path coverage through cairo: an A8 surface per tile of at most 4096 x 4096 pixels over the part of
// the page the path can reach, the path drawn into it without antialiasing and read back.
#include "path_coverage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace tavl::view {
namespace {

constexpr int64_t kTile = 4096;
// Cairo keeps coordinates in 24.8 fixed point: points are kept within this many pixels of the tile.
constexpr double kFarAway = 1 << 21;

// A point of the path in the pixels of a tile: 28.4 fixed point to pixels, integer coordinates at
// the centres of pixels.
struct TilePoint {
    double x, y;
};
TilePoint InTile(decoder::FixPoint point, const PixelBox& tile) {
    const double x = point.x / 16.0 + 0.5 - static_cast<double>(tile.left);
    const double y = point.y / 16.0 + 0.5 - static_cast<double>(tile.top);
    return {std::clamp(x, -kFarAway, kFarAway), std::clamp(y, -kFarAway, kFarAway)};
}

void AddPath(cairo_t* cr, const std::vector<PathPoint>& points, bool close, const PixelBox& tile) {
    for (size_t i = 0; i < points.size(); ++i) {
        const TilePoint p = InTile(points[i].point, tile);
        switch (points[i].kind) {
            case PathPoint::Kind::Start:
                if (close && i > 0) cairo_close_path(cr);
                cairo_move_to(cr, p.x, p.y);
                break;
            case PathPoint::Kind::Line: cairo_line_to(cr, p.x, p.y); break;
            case PathPoint::Kind::Curve: {
                if (i + 2 >= points.size()) return;
                const TilePoint second = InTile(points[i + 1].point, tile), end = InTile(points[i + 2].point, tile);
                cairo_curve_to(cr, p.x, p.y, second.x, second.y, end.x, end.y);
                i += 2;
                break;
            }
        }
    }
    if (close && !points.empty()) cairo_close_path(cr);
}

// The box the points span, in pixels, grown by margin on every side.
PixelBox PointBounds(const std::vector<PathPoint>& points, int64_t margin) {
    if (points.empty()) return {};
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (const PathPoint& p : points) {
        left = std::min<int64_t>(left, p.point.x >> 4);
        top = std::min<int64_t>(top, p.point.y >> 4);
        right = std::max<int64_t>(right, p.point.x >> 4);
        bottom = std::max<int64_t>(bottom, p.point.y >> 4);
    }
    return {left - margin, top - margin, right + margin + 2, bottom + margin + 2};
}

// The path drawn by draw into every tile of box; the covered pixels gathered in one mask.
template <typename Draw>
CoverageMask Cover(const PixelBox& box, Draw draw) {
    CoverageMask mask;
    if (box.Empty()) return mask;
    mask.box = box;
    const int64_t width = box.right - box.left;
    mask.cover.assign(static_cast<size_t>(width * (box.bottom - box.top)), 0);
    for (int64_t top = box.top; top < box.bottom; top += kTile) {
        for (int64_t left = box.left; left < box.right; left += kTile) {
            const PixelBox tile{left, top, std::min(left + kTile, box.right), std::min(top + kTile, box.bottom)};
            const int w = static_cast<int>(tile.right - tile.left), h = static_cast<int>(tile.bottom - tile.top);
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
            cairo_t* cr = cairo_create(surface);
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            draw(cr, tile);
            cairo_surface_flush(surface);
            const unsigned char* data = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && data) {
                for (int y = 0; y < h; ++y) {
                    uint8_t* row = mask.cover.data() + (tile.top - box.top + y) * width + (tile.left - box.left);
                    for (int x = 0; x < w; ++x) row[x] = data[y * stride + x] >= 128;
                }
            }
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
        }
    }
    return mask;
}

// The device's dash pattern as cairo's dash lengths: runs of equal bits from the first drawn bit
// that follows an undrawn one, and the offset into them at which the line starts.
bool DashLengths(const LineAttributes& line, std::vector<double>& dashes, double& offset) {
    dashes.clear();
    if (line.dashPattern == ~0u) return true;
    if (line.dashPattern == 0) return false;  // nothing is drawn
    auto bit = [&](uint32_t k) { return (line.dashPattern >> (31 - (k % 32))) & 1; };
    uint32_t start = 0;
    while (!(bit(start) && !bit(start + 31))) ++start;
    uint32_t run = 0;
    for (uint32_t k = 0; k < 32; ++k) {
        ++run;
        if (k == 31 || bit(start + k) != bit(start + k + 1)) {
            dashes.push_back(static_cast<double>(run) * line.dashUnit);
            run = 0;
        }
    }
    offset = static_cast<double>((line.dashOffset + 32 - start) % 32) * line.dashUnit;
    return true;
}

}  // namespace

CoverageMask FillCoverage(const std::vector<PathPoint>& points, FillRule rule, const PixelBox& within) {
    return Cover(PointBounds(points, 1).Intersect(within), [&](cairo_t* cr, const PixelBox& tile) {
        cairo_set_fill_rule(cr, rule == FillRule::Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        AddPath(cr, points, true, tile);
        cairo_fill(cr);
    });
}

CoverageMask StrokeCoverage(const std::vector<PathPoint>& points, bool closed, const LineAttributes& line,
                            const PixelBox& within) {
    std::vector<double> dashes;
    double offset = 0;
    if (!DashLengths(line, dashes, offset)) return {};
    const double width = std::max<uint32_t>(line.width, 1);
    const double miter = std::max(line.miterLimit256 / 256.0, 1.0);
    const auto margin = static_cast<int64_t>(std::ceil(width / 2 * (line.join == 2 ? std::min(miter, 64.0) : 1.5))) + 2;
    return Cover(PointBounds(points, margin).Intersect(within), [&](cairo_t* cr, const PixelBox& tile) {
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, line.cap == 1 ? CAIRO_LINE_CAP_BUTT : line.cap == 2 ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, line.join == 1 ? CAIRO_LINE_JOIN_BEVEL : line.join == 2 ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
        cairo_set_miter_limit(cr, miter);
        if (!dashes.empty()) cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), offset);
        AddPath(cr, points, closed, tile);
        cairo_stroke(cr);
    });
}

}  // namespace tavl::view
