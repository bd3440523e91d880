// A stroke widened into the outline the engine fills for it: the path's figures flattened, cut into
// the stretches the pen draws (whole figures or dashes), and each stretch covered by convex pieces
// (a band along each segment, with the pen's end where the stretch ends, and a wedge of the pen's
// join at each corner), every piece wound the same way so that the winding rule unites them.
#include "engine/stroke_outline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/gdi_engine_common.h"
#include "engine/path_figures.h"

namespace tavl::platform {
namespace {

constexpr int kCurveSteps = 16;  // line pieces of one flattened Bézier curve
// The most pieces of one stroke's outline, and the most line pieces and dash ends its figures may
// have on the way: far beyond a page's lines, and a bounded memory for a hostile path.
constexpr size_t kMaxOutlinePieces = size_t{1} << 20;
constexpr size_t kMaxOutlineSteps = 2 * kMaxOutlinePieces;
// Round ends and joins are polygons whose chords stray at most a quarter of a dot from the circle,
// with at most 1,024 corners to a whole turn (so a pen 100,000 dots wide strays no further).
constexpr double kChordError = 0.25;
constexpr int kMinTurnSteps = 8;
constexpr int kMaxTurnSteps = 1024;
constexpr double kPi = 3.14159265358979323846;

struct PointD {
    double x = 0, y = 0;
};
PointD operator+(PointD a, PointD b) { return {a.x + b.x, a.y + b.y}; }
PointD operator-(PointD a, PointD b) { return {a.x - b.x, a.y - b.y}; }
PointD operator*(PointD a, double k) { return {a.x * k, a.y * k}; }
bool operator==(PointD a, PointD b) { return a.x == b.x && a.y == b.y; }
double Dot(PointD a, PointD b) { return a.x * b.x + a.y * b.y; }
double Cross(PointD a, PointD b) { return a.x * b.y - a.y * b.x; }
// The unit direction from a to b (two different points).
PointD Direction(PointD a, PointD b) {
    const PointD d = b - a;
    return d * (1 / std::hypot(d.x, d.y));
}
// The vector turned by an angle (radians, from the x axis towards the y axis).
PointD Turned(PointD v, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// The vector turned a quarter turn.
PointD QuarterTurned(PointD v) { return {-v.y, v.x}; }

void Append(std::vector<PointD>& points, PointD p) {
    if (points.empty() || !(points.back() == p)) points.push_back(p);
}

// A figure of the path flattened to a polyline, repeated points dropped (a closed figure's last
// point too when it is its first).
struct Figure {
    std::vector<PointD> points;
    bool closed = false;
    bool drawn = false;  // it has a line or curve, even one that goes nowhere
};
// The path's figures in device units, curves flattened; false when the path is malformed or they
// would have more than kMaxOutlineSteps points.
bool Flatten(PATHOBJ* path, std::vector<Figure>& figures) {
    struct Flattening {
        std::vector<Figure>& figures;
        size_t count = 0;
        bool Counted(size_t points) { return (count += points) <= kMaxOutlineSteps; }
        bool Begin(PathPoint p) {
            figures.emplace_back();
            figures.back().points.push_back({p.x, p.y});
            return Counted(1);
        }
        bool Line(PathPoint p) {
            figures.back().drawn = true;
            Append(figures.back().points, {p.x, p.y});
            return Counted(1);
        }
        bool Curve(PathPoint a, PathPoint b, PathPoint c) {
            Figure& figure = figures.back();
            figure.drawn = true;
            const PointD p0 = figure.points.back(), p1{a.x, a.y}, p2{b.x, b.y}, p3{c.x, c.y};
            for (int step = 1; step <= kCurveSteps; ++step) {
                const double t = double(step) / kCurveSteps, u = 1 - t;
                Append(figure.points, p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
            }
            return Counted(kCurveSteps);
        }
        bool Close() {
            figures.back().closed = true;
            return true;
        }
    } flattening{figures};
    if (!WalkPathFigures(path, flattening)) return false;
    for (Figure& figure : figures) {
        while (figure.closed && figure.points.size() > 1 && figure.points.back() == figure.points.front()) {
            figure.points.pop_back();
        }
    }
    return true;
}

// A stretch the pen draws: a polyline, closed or with two ends; a stretch of one point (a dash of
// no length, or a figure that goes nowhere) has the direction of the segment it lies on.
struct Stretch {
    std::vector<PointD> points;
    PointD direction{};
    bool closed = false;
};

// Where the dash pattern stands at the start of a figure: the entry and how much of it is left.
struct DashPlace {
    size_t index = 0;
    double left = 0;
};
DashPlace PatternStart(const StrokeStyle& style) {
    const std::vector<double>& dashes = style.dashes;
    double period = 0;
    for (const double dash : dashes) period += dash;
    DashPlace place{0, dashes[0]};
    double skip = std::fmod(style.dashOffset, period);
    for (size_t entries = 0; skip > 0 && skip >= place.left && entries <= dashes.size(); ++entries) {
        skip -= place.left;
        place.index = (place.index + 1) % dashes.size();
        place.left = dashes[place.index];
    }
    place.left -= std::max(skip, 0.0);
    return place;
}

// The stretches the pen draws of a figure: the whole figure, or its dashes. A dash through a corner
// keeps the corner, and on a closed figure a dash over the first point is one stretch. False when
// the dashes would be more than kMaxOutlineSteps.
bool StretchesOf(const Figure& figure, const StrokeStyle& style, std::vector<Stretch>& out, size_t& steps) {
    const std::vector<PointD>& points = figure.points;
    const std::vector<double>& dashes = style.dashes;
    DashPlace place = dashes.empty() ? DashPlace{} : PatternStart(style);
    bool on = place.index % 2 == 0;
    if (points.size() == 1) {
        if (figure.drawn && on) out.push_back({points, {}, false});
        return true;
    }
    if (dashes.empty()) {
        out.push_back({points, {}, figure.closed});
        return true;
    }
    std::vector<PointD> path = points;
    if (figure.closed) path.push_back(points.front());
    const bool startsOn = on;
    const size_t first = out.size();
    Stretch current;
    if (on) current.points.push_back(path[0]);
    for (size_t i = 1; i < path.size(); ++i) {
        const PointD a = path[i - 1], b = path[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const PointD d = Direction(a, b);
        double at = 0;
        // Each entry that ends on this segment: a dash ends, or one starts.
        while (place.left <= length - at) {
            if (++steps > kMaxOutlineSteps) return false;
            at += place.left;
            const PointD p = at >= length ? b : a + d * at;
            if (on) {
                Append(current.points, p);
                current.direction = d;
                out.push_back(std::move(current));
                current = Stretch{};
            } else {
                current.points = {p};
                current.direction = d;
            }
            on = !on;
            place.index = (place.index + 1) % dashes.size();
            place.left = dashes[place.index];
        }
        place.left -= length - at;
        if (on) Append(current.points, b);
    }
    if (!on) return true;
    if (figure.closed && startsOn) {
        if (out.size() == first) {
            out.push_back({points, {}, true});  // one dash around the whole figure
        } else {
            // The last dash runs on into the first over the figure's first point.
            std::vector<PointD> joined = std::move(current.points);
            for (const PointD& p : out[first].points) Append(joined, p);
            out[first].points = std::move(joined);
        }
    } else if (current.points.size() > 1) {
        out.push_back(std::move(current));  // a dash at the figure's end (not one that only starts there)
    }
    return true;
}

// The outline being built: convex pieces, each a closed figure of the path wound the same way.
class Outline {
public:
    Outline(PATHOBJ* path, const StrokeStyle& style) : path_(path), style_(style), radius_(style.width / 2) {
        const double steps = radius_ > kChordError ? std::ceil(kPi / std::acos(1 - kChordError / radius_)) : 0;
        turnSteps_ = static_cast<int>(std::clamp<double>(steps, kMinTurnSteps, kMaxTurnSteps));
    }

    // Covers a stretch; false when the outline grew beyond its bounds.
    bool Add(const Stretch& stretch) {
        const std::vector<PointD>& p = stretch.points;
        if (p.size() == 1) return Mark(p[0], stretch.direction);
        const size_t count = p.size();
        const size_t segments = stretch.closed ? count : count - 1;
        for (size_t i = 0; i < segments; ++i) {
            if (!Band(p[i], p[(i + 1) % count], !stretch.closed && i == 0, !stretch.closed && i + 1 == segments)) {
                return false;
            }
        }
        for (size_t i = stretch.closed ? 0 : 1; i < (stretch.closed ? count : count - 1); ++i) {
            const PointD before = p[(i + count - 1) % count], at = p[i], after = p[(i + 1) % count];
            if (!Join(at, Direction(before, at), Direction(at, after))) return false;
        }
        return true;
    }

private:
    // The corners of an arc around centre from centre + from, turning by sweep, both ends included.
    void Arc(std::vector<PointD>& corners, PointD centre, PointD from, double sweep) const {
        const int steps = std::max(1, static_cast<int>(std::ceil(turnSteps_ * std::fabs(sweep) / (2 * kPi))));
        for (int k = 0; k <= steps; ++k) corners.push_back(centre + Turned(from, sweep * k / steps));
    }

    // The pen's end at point, the line running on in direction (outwards) with side the half-width
    // across it, added to corners from point + side round to point - side.
    void End(std::vector<PointD>& corners, PointD point, PointD direction, PointD side) const {
        switch (style_.cap) {
            case LineCap::Round:
                Arc(corners, point, side, Dot(QuarterTurned(side), direction) > 0 ? kPi : -kPi);
                return;
            case LineCap::Square: {
                const PointD beyond = direction * radius_;
                corners.insert(corners.end(), {point + side, point + side + beyond, point - side + beyond, point - side});
                return;
            }
            case LineCap::Flat: corners.insert(corners.end(), {point + side, point - side}); return;
        }
    }

    // The band along a segment, with the pen's ends where a stretch ends.
    bool Band(PointD a, PointD b, bool endAtA, bool endAtB) {
        const PointD d = Direction(a, b), side = QuarterTurned(d) * radius_;
        std::vector<PointD> corners;
        if (endAtA) {
            End(corners, a, d * -1, side);
        } else {
            corners.insert(corners.end(), {a + side, a - side});
        }
        if (endAtB) {
            End(corners, b, d, side * -1);
        } else {
            corners.insert(corners.end(), {b - side, b + side});
        }
        return Piece(corners);
    }

    // The wedge of the pen's join at a corner, outside the two bands that meet there (in and out:
    // the directions of the segments before and after it).
    bool Join(PointD at, PointD in, PointD out) {
        const double turn = Cross(in, out), along = Dot(in, out);
        if (turn == 0 && along > 0) return true;  // straight on
        // The outer side: away from the way the line turns.
        const double outward = turn > 0 ? -radius_ : radius_;
        const PointD first = QuarterTurned(in) * outward, second = QuarterTurned(out) * outward;
        std::vector<PointD> corners{at};
        switch (style_.join) {
            case LineJoin::Round: {
                double sweep = std::atan2(Cross(first, second), Dot(first, second));
                // Turning back on itself, the arc goes round the front of the line.
                if (Dot(Turned(first, sweep / 2), in) < 0) sweep += sweep > 0 ? -2 * kPi : 2 * kPi;
                Arc(corners, at, first, sweep);
                return Piece(corners);
            }
            case LineJoin::Miter:
                // The miter's length per width is 1 / cos(half the turn): within the limit when
                // (1 + cos(turn)) / 2 >= 1 / limit^2.
                if (along > -1 && (1 + along) * style_.miterLimit * style_.miterLimit >= 2) {
                    corners.insert(corners.end(), {at + first, at + (first + second) * (1 / (1 + along)), at + second});
                    return Piece(corners);
                }
                [[fallthrough]];
            case LineJoin::Bevel:
                corners.insert(corners.end(), {at + first, at + second});
                return Piece(corners);
        }
        return true;
    }

    // The pen's mark of a stretch of one point: a disc for round ends; for square ends a square
    // along the line it lies on (a figure that goes nowhere has no way to turn one: nothing, as the
    // engine's own stroke draws it); nothing for flat ones.
    bool Mark(PointD at, PointD direction) {
        std::vector<PointD> corners;
        if (style_.cap == LineCap::Round) {
            Arc(corners, at, PointD{radius_, 0}, 2 * kPi);
            corners.pop_back();
        } else if (style_.cap == LineCap::Square && (direction.x != 0 || direction.y != 0)) {
            const PointD along = direction * radius_, side = QuarterTurned(direction) * radius_;
            corners = {at - along + side, at + along + side, at + along - side, at - along - side};
        }
        return corners.empty() || Piece(corners);
    }

    // Adds a convex piece as a closed figure wound the way every piece is (on the dots it will be
    // filled at: half a dot on, as the engine strokes); a piece without area is left out.
    bool Piece(const std::vector<PointD>& corners) {
        std::vector<POINTFIX> fixed;
        fixed.reserve(corners.size());
        for (const PointD& p : corners) fixed.push_back({ToFix(p.x + 0.5), ToFix(p.y + 0.5)});
        double area = 0;
        for (size_t i = 0; i < fixed.size(); ++i) {
            const POINTFIX& p = fixed[i];
            const POINTFIX& q = fixed[(i + 1) % fixed.size()];
            area += double(p.x) * q.y - double(q.x) * p.y;
        }
        if (area == 0) return true;
        if (area < 0) std::reverse(fixed.begin(), fixed.end());
        if (++pieces_ > kMaxOutlinePieces) return false;
        return PATHOBJ_bMoveTo(path_, fixed[0]) &&
               PATHOBJ_bPolyLineTo(path_, fixed.data() + 1, static_cast<ULONG>(fixed.size() - 1)) &&
               PATHOBJ_bCloseFigure(path_);
    }

    static FIX ToFix(double value) {
        return static_cast<FIX>(std::lround(std::clamp(value, -1.0e8, 1.0e8) * kFixUnit));
    }

    PATHOBJ* path_;
    const StrokeStyle& style_;
    double radius_;
    int turnSteps_ = kMinTurnSteps;
    size_t pieces_ = 0;
};

}  // namespace

PATHOBJ* StrokeOutline(PATHOBJ* path, const StrokeStyle& style) {
    std::vector<Figure> figures;
    if (!Flatten(path, figures)) return nullptr;
    PATHOBJ* outline = EngCreatePath();
    if (!outline) return nullptr;
    Outline builder(outline, style);
    size_t steps = 0;
    bool sound = true;
    for (size_t i = 0; i < figures.size() && sound; ++i) {
        std::vector<Stretch> stretches;
        sound = StretchesOf(figures[i], style, stretches, steps);
        for (size_t k = 0; k < stretches.size() && sound; ++k) sound = builder.Add(stretches[k]);
    }
    if (!sound) {
        EngDeletePath(outline);
        return nullptr;
    }
    return outline;
}

}  // namespace tavl::platform
