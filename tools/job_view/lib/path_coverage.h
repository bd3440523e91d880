// The pixels a path record covers, filled by a fill rule or stroked with line attributes: the
// path's geometry goes through cairo without antialiasing, so a pixel is covered or not as the
// device's fill rules sample pixel centres.
#pragma once

#include <cstdint>
#include <vector>

#include "draw_state.h"
#include "page_canvas.h"
#include "path_record.h"

namespace tavl::view {

// A path's points as a path record holds them (28.4 fixed point, one list per subpath).
struct PathPoint {
    enum class Kind : uint8_t { Start, Line, Curve } kind;
    decoder::FixPoint point;  // for a curve, three points in a row: two controls and the end
};

class PathGatherer : public decoder::PathPointSink {
public:
    explicit PathGatherer(size_t maxPoints) : maxPoints_(maxPoints) {}
    void BeginSubpath(decoder::FixPoint start) override { Add(PathPoint::Kind::Start, start); }
    void LineTo(decoder::FixPoint end) override { Add(PathPoint::Kind::Line, end); }
    void BezierTo(decoder::FixPoint first, decoder::FixPoint second, decoder::FixPoint end) override {
        Add(PathPoint::Kind::Curve, first);
        Add(PathPoint::Kind::Curve, second);
        Add(PathPoint::Kind::Curve, end);
    }
    const std::vector<PathPoint>& Points() const { return points_; }
    bool TooLong() const { return tooLong_; }

private:
    void Add(PathPoint::Kind kind, decoder::FixPoint point) {
        if (points_.size() >= maxPoints_) {
            tooLong_ = true;
            return;
        }
        points_.push_back({kind, point});
    }
    size_t maxPoints_;
    std::vector<PathPoint> points_;
    bool tooLong_ = false;
};

enum class FillRule { Alternate, Winding };

// The pixels of within (the drawable part of the page) that the path fills.
CoverageMask FillCoverage(const std::vector<PathPoint>& points, FillRule rule, const PixelBox& within);
// The pixels of within that a stroke of the path with the line attributes covers; closed tells
// whether figures close back to their start.
CoverageMask StrokeCoverage(const std::vector<PathPoint>& points, bool closed, const LineAttributes& line,
                            const PixelBox& within);

}  // namespace tavl::view
