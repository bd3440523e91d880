// The Bézier curves of an elliptical arc, counter-clockwise from one radial to another.
#include "gdi/gdi_arc_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace tavl::platform {
namespace {

constexpr int64_t kCoordinateLimit = int64_t{1} << 20;
int64_t Bounded(int value) { return std::clamp<int64_t>(value, -kCoordinateLimit, kCoordinateLimit); }

}  // namespace

std::vector<CurvePoint> ArcCurve(int left, int top, int right, int bottom, POINT start, POINT end) {
    int64_t l = Bounded(left), t = Bounded(top), r = Bounded(right), b = Bounded(bottom);
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    if (l == r || t == b) return {};
    // The ellipse through the dots l .. r - 1 and t .. b - 1; the radials' directions in doubled
    // units from its centre, exact in integers.
    --r;
    --b;
    const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, rx = (r - l) / 2.0, ry = (b - t) / 2.0;
    const int64_t sx = 2 * Bounded(start.x) - (l + r), sy = 2 * Bounded(start.y) - (t + b);
    const int64_t ex = 2 * Bounded(end.x) - (l + r), ey = 2 * Bounded(end.y) - (t + b);
    const bool samePoint = start.x == end.x && start.y == end.y;
    const bool sameRadial = sx * ey - sy * ex == 0 && sx * ex + sy * ey > 0;
    // The ellipse's own angle where each radial meets it: (rx cos a, ry sin a) along the radial.
    const double from = std::atan2(double(sy) * rx, double(sx) * ry);
    const double to = std::atan2(double(ey) * rx, double(ex) * ry);
    // Counter-clockwise on a page whose y runs down is towards smaller angles.
    double sweep = from - to;
    if (samePoint || sameRadial) {
        sweep = 2 * M_PI;
    } else {
        if (sweep <= 0) sweep += 2 * M_PI;
    }
    const int pieces = std::clamp(static_cast<int>(std::ceil(sweep / (M_PI / 2) - 1e-9)), 1, 4);
    const double step = -sweep / pieces;
    // Each piece's control points lie along the tangents at its ends, 4/3 tan(step / 4) of the
    // radius away.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    auto at = [&](double ux, double uy) { return CurvePoint{cx + rx * ux, cy + ry * uy}; };
    std::vector<CurvePoint> points{at(std::cos(from), std::sin(from))};
    for (int piece = 0; piece < pieces; ++piece) {
        const double a0 = from + step * piece, a1 = piece + 1 == pieces ? from - sweep : a0 + step;
        const double c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        points.push_back(at(c0 - k * s0, s0 + k * c0));
        points.push_back(at(c1 + k * s1, s1 - k * c1));
        points.push_back(at(c1, s1));
    }
    return points;
}

}  // namespace tavl::platform
