// Regions of shapes: ellipses, rounded rectangles and polygons as rows of spans (a pixel belongs to
// the region when its centre lies inside the shape), rows of equal spans joined into bands; and the
// queries PtInRegion, GetRgnBox and OffsetRgn.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "gdi/gdi_objects.h"

namespace tavl::platform {
namespace {

// Most rows times edges a shape's region may cost: a shape whose rows would take more is refused,
// as one that passes kMaxRegionRects is.
constexpr int64_t kMaxRegionWork = int64_t{1} << 24;
// Most points of a polygon region.
constexpr int kMaxPolygonPoints = 1 << 16;

struct RowSpan {
    LONG left;
    LONG right;
    bool operator==(const RowSpan&) const = default;
};

// Collects rows of spans top to bottom into bands; refuses more than kMaxRegionRects rectangles.
class BandBuilder {
public:
    bool AddRow(LONG y, const std::vector<RowSpan>& spans) {
        if (spans.empty()) {
            previous_.clear();
            return true;
        }
        if (!previous_.empty() && previousBottom_ == y && spans == previous_) {
            for (size_t k = previousStart_; k < rects_.size(); ++k) rects_[k].bottom = y + 1;
        } else {
            if (rects_.size() + spans.size() > kMaxRegionRects) return false;
            previousStart_ = rects_.size();
            for (const RowSpan& s : spans) rects_.push_back({s.left, y, s.right, y + 1});
            previous_ = spans;
        }
        previousBottom_ = y + 1;
        return true;
    }
    std::vector<RECT> Take() { return std::move(rects_); }

private:
    std::vector<RECT> rects_;
    std::vector<RowSpan> previous_;
    size_t previousStart_ = 0;
    LONG previousBottom_ = 0;
};

// The first pixel whose centre lies at or right of x.
LONG PixelAtOrRightOf(double x) {
    return static_cast<LONG>(std::clamp(std::ceil(x - 0.5), double{std::numeric_limits<LONG>::min()},
                                        double{std::numeric_limits<LONG>::max()}));
}

HRGN RefusedRegion() {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

// The rounded rectangle [left, right) x [top, bottom) whose corners are quarters of an ellipse of
// the given width and height (an ellipse when they are the rectangle's own).
HRGN RoundedRegion(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (int64_t{bottom} - top > kMaxRegionWork) return RefusedRegion();
    const double rx = std::min(std::abs(static_cast<double>(cornerWidth)), static_cast<double>(right) - left) / 2.0;
    const double ry = std::min(std::abs(static_cast<double>(cornerHeight)), static_cast<double>(bottom) - top) / 2.0;
    BandBuilder bands;
    for (LONG y = top; y < bottom; ++y) {
        const double centre = y + 0.5;
        double d = 0;  // how far into a corner's ellipse the row lies, 0 to 1
        if (ry > 0 && centre < top + ry) d = (top + ry - centre) / ry;
        else if (ry > 0 && centre > bottom - ry) d = (centre - (bottom - ry)) / ry;
        std::vector<RowSpan> spans;
        if (d < 1) {
            const double inset = rx * (1 - std::sqrt(1 - d * d));
            const RowSpan span{PixelAtOrRightOf(left + inset), PixelAtOrRightOf(right - inset)};
            if (span.left < span.right) spans.push_back(span);
        }
        if (!bands.AddRow(y, spans)) return RefusedRegion();
    }
    return InsertRegion(bands.Take());
}

struct EdgeCrossing {
    double x;
    int direction;  // +1 for an edge going down, -1 going up
};

}  // namespace

HRGN PolyPolygonRegion(const POINT* points, const std::vector<int>& counts, int fillMode) {
    int64_t total = 0;
    for (const int count : counts) total += count;
    if (!points || total > kMaxPolygonPoints || (fillMode != ALTERNATE && fillMode != WINDING)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Each polygon's edges, closed from its last point to its first; polygons of fewer than 3
    // points enclose nothing.
    std::vector<std::pair<POINT, POINT>> edges;
    LONG top = 0, bottom = 0;
    bool any = false;
    const POINT* polygon = points;
    for (const int count : counts) {
        for (int i = 0; count >= 3 && i < count; ++i) {
            const POINT& a = polygon[i];
            const POINT& b = polygon[(i + 1) % count];
            top = any ? std::min(top, a.y) : a.y;
            bottom = any ? std::max(bottom, a.y) : a.y;
            any = true;
            if (a.y != b.y) edges.emplace_back(a, b);
        }
        polygon += std::max(count, 0);
    }
    if (edges.empty()) return InsertRegion({});
    if ((int64_t{bottom} - top) * static_cast<int64_t>(edges.size()) > kMaxRegionWork) return RefusedRegion();
    BandBuilder bands;
    std::vector<EdgeCrossing> crossings;
    for (LONG y = top; y < bottom; ++y) {
        const double centre = y + 0.5;
        crossings.clear();
        for (const auto& [a, b] : edges) {
            const bool down = a.y < b.y;
            const double low = down ? a.y : b.y, high = down ? b.y : a.y;
            if (centre < low || centre >= high) continue;
            const double x = a.x + (centre - a.y) * (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
            crossings.push_back({x, down ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(), [](const EdgeCrossing& p, const EdgeCrossing& q) { return p.x < q.x; });
        std::vector<RowSpan> spans;
        int winding = 0;
        for (size_t k = 0; k + 1 < crossings.size(); ++k) {
            winding += crossings[k].direction;
            const bool inside = fillMode == ALTERNATE ? k % 2 == 0 : winding != 0;
            if (!inside) continue;
            const RowSpan span{PixelAtOrRightOf(crossings[k].x), PixelAtOrRightOf(crossings[k + 1].x)};
            if (span.left >= span.right) continue;
            if (!spans.empty() && span.left <= spans.back().right) spans.back().right = std::max(spans.back().right, span.right);
            else spans.push_back(span);
        }
        if (!bands.AddRow(y, spans)) return RefusedRegion();
    }
    return InsertRegion(bands.Take());
}
}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

WINAPI_EXPORT HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    return RoundedRegion(left, top, right, bottom, right - left, bottom - top);
}

WINAPI_EXPORT HRGN CreateEllipticRgnIndirect(const RECT* rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

WINAPI_EXPORT HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
    return RoundedRegion(left, top, right, bottom, width, height);
}

WINAPI_EXPORT HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    if (!points || count < 0 || count > kMaxPolygonPoints || (fillMode != ALTERNATE && fillMode != WINDING)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return PolyPolygonRegion(points, {count}, fillMode);
}

WINAPI_EXPORT BOOL PtInRegion(HRGN region, int x, int y) {
    std::vector<RECT> rects;
    if (!RegionRects(region, rects)) return FALSE;
    return std::any_of(rects.begin(), rects.end(),
                       [&](const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
}

WINAPI_EXPORT int GetRgnBox(HRGN region, RECT* box) {
    std::vector<RECT> rects;
    if (!box || !RegionRects(region, rects)) return 0;
    *box = {0, 0, 0, 0};
    if (!rects.empty()) {
        *box = rects.front();
        for (const RECT& r : rects) {
            *box = {std::min(box->left, r.left), std::min(box->top, r.top), std::max(box->right, r.right),
                    std::max(box->bottom, r.bottom)};
        }
    }
    return RegionKind(rects);
}

WINAPI_EXPORT int OffsetRgn(HRGN region, int x, int y) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    GdiRegion* found = table.FindAs<GdiRegion>(region);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // A move that would carry a side past the coordinates' range leaves the region as it was.
    auto fits = [](LONG side, int by) {
        const int64_t moved = int64_t{side} + by;
        return moved >= std::numeric_limits<LONG>::min() && moved <= std::numeric_limits<LONG>::max();
    };
    for (const RECT& r : found->rects) {
        if (!fits(r.left, x) || !fits(r.right, x) || !fits(r.top, y) || !fits(r.bottom, y)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
    }
    for (RECT& r : found->rects) r = {r.left + x, r.top + y, r.right + x, r.bottom + y};
    return RegionKind(found->rects);
}

}  // extern "C"
