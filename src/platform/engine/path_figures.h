// The figures of an engine path walked step by step (where each begins, its lines, its Bézier
// curves, whether it is closed), for the engine's fills, strokes and stroke outlines alike.
#pragma once

#include "engine/gdi_engine_common.h"
#include "platform/engine/winddi_path.h"

namespace tavl::platform {

// A point of a path in device units.
struct PathPoint {
    double x = 0, y = 0;
};

// Calls steps.Begin(p) at each figure's first point, steps.Line(p) at each line's end,
// steps.Curve(p1, p2, p3) for each Bézier curve and steps.Close() after a closed figure, in the
// path's order; each answers false to stop the walk. A batch that does not begin a figure continues
// the last one (the path's first batch begins one). False when a step stopped it or a batch's Bézier
// points are not whole curves.
template <typename Steps>
bool WalkPathFigures(PATHOBJ* path, Steps& steps) {
    auto at = [](const POINTFIX& p) { return PathPoint{p.x / kFixUnit, p.y / kFixUnit}; };
    PATHOBJ_vEnumStart(path);
    PATHDATA data{};
    bool more = true, begun = false;
    while (more) {
        more = PATHOBJ_bEnum(path, &data) != FALSE;
        if (data.count == 0) continue;
        ULONG i = 0;
        if ((data.flags & PD_BEGINSUBPATH) || !begun) {
            if (!steps.Begin(at(data.pptfx[0]))) return false;
            begun = true;
            i = 1;
        }
        if (data.flags & PD_BEZIERS) {
            if ((data.count - i) % 3 != 0) return false;
            for (; i < data.count; i += 3) {
                if (!steps.Curve(at(data.pptfx[i]), at(data.pptfx[i + 1]), at(data.pptfx[i + 2]))) return false;
            }
        } else {
            for (; i < data.count; ++i) {
                if (!steps.Line(at(data.pptfx[i]))) return false;
            }
        }
        if ((data.flags & PD_ENDSUBPATH) && (data.flags & PD_CLOSEFIGURE) && !steps.Close()) return false;
    }
    return true;
}

}  // namespace tavl::platform
