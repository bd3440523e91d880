// Regions: rectangle lists made by CreateRectRgn and combined by CombineRgn, and a region as a memory
// or window context's clip. The result of every
// combination is kept in bands (rows of equal top and bottom, spans left to right, touching rows of
// the same spans merged), so a region's rectangles never overlap.
#include <algorithm>
#include <utility>

#include "gdi/gdi_objects.h"

namespace tavl::platform {
namespace {

struct Span {
    LONG left;
    LONG right;
    bool operator==(const Span&) const = default;
};

// The spans of the rectangles that cover the whole band [top, bottom), merged and in order.
std::vector<Span> SpansIn(const std::vector<RECT>& rects, LONG top, LONG bottom) {
    std::vector<Span> spans;
    for (const RECT& r : rects) {
        if (r.top <= top && r.bottom >= bottom) spans.push_back({r.left, r.right});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    std::vector<Span> merged;
    for (const Span& s : spans) {
        if (!merged.empty() && s.left <= merged.back().right) merged.back().right = std::max(merged.back().right, s.right);
        else merged.push_back(s);
    }
    return merged;
}

bool Keeps(int mode, bool inFirst, bool inSecond) {
    switch (mode) {
        case RGN_AND: return inFirst && inSecond;
        case RGN_OR: return inFirst || inSecond;
        case RGN_XOR: return inFirst != inSecond;
        case RGN_DIFF: return inFirst && !inSecond;
        default: return inFirst;  // RGN_COPY
    }
}

// Whether x lies in one of the ordered spans; from walks forward through them.
bool Inside(const std::vector<Span>& spans, size_t& from, LONG x) {
    while (from < spans.size() && spans[from].right <= x) ++from;
    return from < spans.size() && spans[from].left <= x;
}

// One band of the combination: the spans where the mode keeps the point.
std::vector<Span> CombineSpans(const std::vector<Span>& first, const std::vector<Span>& second, int mode) {
    std::vector<LONG> edges;
    for (const auto* spans : {&first, &second}) {
        for (const Span& s : *spans) edges.insert(edges.end(), {s.left, s.right});
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Span> result;
    size_t a = 0, b = 0;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        if (!Keeps(mode, Inside(first, a, edges[i]), Inside(second, b, edges[i]))) continue;
        if (!result.empty() && result.back().right == edges[i]) result.back().right = edges[i + 1];
        else result.push_back({edges[i], edges[i + 1]});
    }
    return result;
}

}  // namespace

bool CombineRegionRects(const std::vector<RECT>& first, const std::vector<RECT>& second, int mode,
                        std::vector<RECT>& result) {
    std::vector<LONG> rows;
    for (const auto* rects : {&first, &second}) {
        for (const RECT& r : *rects) rows.insert(rows.end(), {r.top, r.bottom});
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    result.clear();
    std::vector<Span> previous;
    size_t previousStart = 0;  // the previous band's first rectangle in result
    LONG previousBottom = 0;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const LONG top = rows[i], bottom = rows[i + 1];
        std::vector<Span> spans = CombineSpans(SpansIn(first, top, bottom), SpansIn(second, top, bottom), mode);
        if (spans.empty()) {
            previous.clear();
            continue;
        }
        if (!previous.empty() && previousBottom == top && spans == previous) {
            for (size_t k = previousStart; k < result.size(); ++k) result[k].bottom = bottom;
        } else {
            if (result.size() + spans.size() > kMaxRegionRects) return false;
            previousStart = result.size();
            for (const Span& s : spans) result.push_back({s.left, top, s.right, bottom});
            previous = std::move(spans);
        }
        previousBottom = bottom;
    }
    return true;
}

HRGN InsertRegion(std::vector<RECT> rects) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    return reinterpret_cast<HRGN>(table.Insert(GdiRegion{std::move(rects)}));
}

void SelectClipRects(DeviceContext& context, const std::vector<RECT>& rects) {
    context.clipped = true;
    context.excluded = context.covered;  // a window context's covered parts stay out whatever the region
    context.regionClipped = true;
    context.region = rects;
    context.clip = {0, 0, 0, 0};
    if (rects.empty()) return;
    RECT box = rects.front();
    for (const RECT& r : rects) {
        box = {std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
               std::max(box.bottom, r.bottom)};
    }
    context.clip = box;
}

std::vector<RECT> CurrentClipRects(const DeviceContext& context, const GdiBitmap& surface) {
    const RECT area = DrawableArea(context, surface);
    std::vector<RECT> rects;
    if (area.left < area.right && area.top < area.bottom) rects.push_back(area);
    std::vector<RECT> left;
    if (context.regionClipped && CombineRegionRects(rects, context.region, RGN_AND, left)) rects.swap(left);
    for (const RECT& cut : context.excluded) {
        if (!CombineRegionRects(rects, {cut}, RGN_DIFF, left)) break;
        rects.swap(left);
    }
    return rects;
}

bool RegionRects(HGDIOBJ region, std::vector<RECT>& rects) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    const GdiRegion* found = table.FindAs<GdiRegion>(region);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    rects = found->rects;
    return true;
}

}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

WINAPI_EXPORT HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    // The sides are put in order; an empty rectangle gives an empty region.
    std::vector<RECT> rects;
    const RECT rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    if (rect.left < rect.right && rect.top < rect.bottom) rects.push_back(rect);
    return InsertRegion(std::move(rects));
}

WINAPI_EXPORT HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

WINAPI_EXPORT int CombineRgn(HRGN target, HRGN first, HRGN second, int mode) {
    if (mode < RGN_AND || mode > RGN_COPY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    GdiRegion* into = table.FindAs<GdiRegion>(target);
    const GdiRegion* a = table.FindAs<GdiRegion>(first);
    const GdiRegion* b = mode == RGN_COPY ? a : table.FindAs<GdiRegion>(second);
    if (!into || !a || !b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    std::vector<RECT> result;
    if (!CombineRegionRects(a->rects, b->rects, mode, result)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;  // the target keeps its rectangles
    }
    into->rects = std::move(result);
    return RegionKind(into->rects);
}

}  // extern "C"
