// The engine's paths: figures built point by point and handed out in batches of at most
// kBatchPoints points, each figure's first batch with its start point.
#include <algorithm>
#include <new>

#include "engine/gdi_engine_objects.h"
#include "platform/base/kernel32.h"
#include "platform/engine/winddi_path.h"

namespace tavl::platform {
namespace {

// The most points of one batch (a multiple of 3, so that Bézier batches hold whole curves).
constexpr size_t kBatchPoints = 96;
// The most points a path holds: beyond any drawing, so that its memory stays bounded.
constexpr size_t kMaxPathPoints = size_t{1} << 24;

// The counter holds start points as well as drawn ones. PATHOBJ_bMoveTo and AddPoints keep it
// current, so the size limit is tested without walking the figures.
size_t PointCount(const EnginePath& path) { return path.points; }

// Appends to the last figure, so a PATHOBJ_bMoveTo must come first. Arguments are checked before
// anything changes, so a refused call leaves the path as it was.
BOOL AddPoints(PATHOBJ* ppo, const POINTFIX* points, ULONG count, bool beziers) {
    EnginePath* path = PathOf(ppo);
    // A curve takes three points, two controls and an end, and begins where the previous segment
    // ended.
    if (!path || path->figures.empty() || (count && !points) || (beziers && count % 3 != 0) ||
        PointCount(*path) + count > kMaxPathPoints) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Leaving here keeps a closed figure closed and avoids an empty run, which PATHOBJ_bEnum
    // relies on not meeting.
    if (count == 0) return TRUE;
    const bool reopened = path->figures.back().closed;
    if (reopened) {  // drawing on after a close starts a new figure at the figure's start
        PathFigure next;
        next.start = path->figures.back().start;
        path->figures.push_back(next);
    }
    // Taken only after the push_back above, which may move the figures in memory.
    PathFigure& current = path->figures.back();
    // Neighbouring calls of one kind share a run: 2 line points, 3 more and then 3 Bézier points
    // give two runs, of 5 and 3 points.
    if (current.runs.empty() || current.runs.back().beziers != beziers) current.runs.push_back(PathRun{beziers, {}});
    current.runs.back().points.insert(current.runs.back().points.end(), points, points + count);
    // A reopened figure also stores its own start, so 3 points drawn after a close count as 4.
    path->points += count + (reopened ? 1 : 0);
    // Counts segments, not points: 6 Bézier points are 2 curves, 6 line points are 6 lines.
    path->object.cCurves += beziers ? count / 3 : count;
    if (beziers) path->object.fl |= PO_BEZIERS;
    return TRUE;
}

}  // namespace
}  // namespace tavl::platform

using namespace tavl::platform;

// The caller gets the address of a member inside the EnginePath, so the path must be released
// through EngDeletePath.
PATHOBJ* EngCreatePath() {
    auto* path = new (std::nothrow) EnginePath;
    if (!path) return nullptr;
    RegisterObject(path);
    return &path->object;
}

void EngDeletePath(PATHOBJ* ppo) {
    EnginePath* path = PathOf(ppo);
    if (!path) return;
    // Unregistered while still alive, so that the registration does not outlast the memory.
    UnregisterObject(path);
    delete path;
}

BOOL PATHOBJ_bMoveTo(PATHOBJ* ppo, POINTFIX ptfx) {
    EnginePath* path = PathOf(ppo);
    if (!path || PointCount(*path) >= kMaxPathPoints) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A figure with nothing drawn yet just moves.
    if (!path->figures.empty() && path->figures.back().runs.empty()) {
        // The start was counted when the figure was created, so moving it leaves the point count
        // alone.
        path->figures.back().start = ptfx;
        path->figures.back().closed = false;
        return TRUE;
    }
    PathFigure figure;
    figure.start = ptfx;
    path->figures.push_back(figure);
    path->points += 1;
    return TRUE;
}

BOOL PATHOBJ_bPolyLineTo(PATHOBJ* ppo, POINTFIX* pptfx, ULONG cptfx) { return AddPoints(ppo, pptfx, cptfx, false); }

BOOL PATHOBJ_bPolyBezierTo(PATHOBJ* ppo, POINTFIX* pptfx, ULONG cptfx) { return AddPoints(ppo, pptfx, cptfx, true); }

// Only marks the figure: no closing line is stored or counted. The mark reaches the reader as
// PD_CLOSEFIGURE, and the next AddPoints starts a new figure because of it.
BOOL PATHOBJ_bCloseFigure(PATHOBJ* ppo) {
    EnginePath* path = PathOf(ppo);
    if (!path || path->figures.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    path->figures.back().closed = true;
    return TRUE;
}

// The reading position lives in the path itself, so a path supports one enumeration at a time.
void PATHOBJ_vEnumStart(PATHOBJ* ppo) {
    EnginePath* path = PathOf(ppo);
    if (!path) return;
    path->figure = path->run = path->point = 0;
}

// TRUE means that more batches follow, so the last batch arrives together with FALSE and the
// caller must use the data before testing the result. A figure of 200 line points comes as 97
// points (start and 96), then 96, then 8.
BOOL PATHOBJ_bEnum(PATHOBJ* ppo, PATHDATA* ppd) {
    EnginePath* path = PathOf(ppo);
    if (!ppd) return FALSE;
    *ppd = PATHDATA{0, 0, nullptr};
    if (!path) return FALSE;
    // Figures without any line or curve are not handed out.
    while (path->figure < path->figures.size() && path->figures[path->figure].runs.empty()) ++path->figure;
    if (path->figure >= path->figures.size()) return FALSE;
    const PathFigure& figure = path->figures[path->figure];
    const PathRun& run = figure.runs[path->run];
    // The buffer is reused, so the points of the previous batch are gone after this call.
    path->batch.clear();
    FLONG flags = run.beziers ? PD_BEZIERS : 0;
    if (path->run == 0 && path->point == 0) {
        flags |= PD_BEGINSUBPATH | PD_RESETSTYLE;
        path->batch.push_back(figure.start);
    }
    // A batch stays within one run, so it never mixes lines and curves. The start point comes on
    // top of the limit.
    const size_t take = std::min(kBatchPoints, run.points.size() - path->point);
    path->batch.insert(path->batch.end(), run.points.begin() + static_cast<std::ptrdiff_t>(path->point),
                       run.points.begin() + static_cast<std::ptrdiff_t>(path->point + take));
    path->point += take;
    if (path->point >= run.points.size()) {
        path->point = 0;
        // Only the batch that uses up the figure's last run ends the subpath; a change from lines
        // to curves does not.
        if (++path->run >= figure.runs.size()) {
            path->run = 0;
            ++path->figure;
            flags |= PD_ENDSUBPATH;
            if (figure.closed) flags |= PD_CLOSEFIGURE;
        }
    }
    ppd->flags = flags;
    ppd->count = static_cast<ULONG>(path->batch.size());
    ppd->pptfx = path->batch.data();
    while (path->figure < path->figures.size() && path->figures[path->figure].runs.empty()) ++path->figure;
    // Undrawn figures were skipped first, so a trailing move does not promise a batch that would
    // never come.
    return path->figure < path->figures.size();
}

// Bézier control points count too, so the box encloses the curves but can be larger than they are.
// The enumeration position is untouched.
void PATHOBJ_vGetBounds(PATHOBJ* ppo, RECTFX* prectfx) {
    EnginePath* path = PathOf(ppo);
    if (!prectfx) return;
    *prectfx = RECTFX{0, 0, 0, 0};
    if (!path) return;
    // Without this flag the zero rectangle would draw the origin into the bounds: points (10,20)
    // and (30,5) must give left 10, not 0.
    bool first = true;
    auto add = [&](const POINTFIX& p) {
        if (first) {
            *prectfx = RECTFX{p.x, p.y, p.x, p.y};
            first = false;
            return;
        }
        prectfx->xLeft = std::min(prectfx->xLeft, p.x);
        prectfx->yTop = std::min(prectfx->yTop, p.y);
        prectfx->xRight = std::max(prectfx->xRight, p.x);
        prectfx->yBottom = std::max(prectfx->yBottom, p.y);
    };
    for (const PathFigure& figure : path->figures) {
        if (figure.runs.empty()) continue;
        add(figure.start);
        for (const PathRun& run : figure.runs) {
            for (const POINTFIX& p : run.points) add(p);
        }
    }
}
