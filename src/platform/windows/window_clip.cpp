// The areas a window's device contexts leave out, from the window's styles and its place among its
// siblings (a parent's children are kept top of the z-order first).
#include "windows/window_clip.h"

#include <algorithm>

#include "windows/window_table.h"

namespace tavl::platform {
namespace {

// other's rectangle (in the same parent's coordinates as window's) in window's client coordinates,
// cut to the client area; false when they do not overlap.
bool OverlapInClient(const Window& window, const RECT& other, RECT& result) {
    const LONG width = window.rect.right - window.rect.left, height = window.rect.bottom - window.rect.top;
    result = {std::max<LONG>(other.left - window.rect.left, 0), std::max<LONG>(other.top - window.rect.top, 0),
              std::min<LONG>(other.right - window.rect.left, width), std::min<LONG>(other.bottom - window.rect.top, height)};
    return result.right > result.left && result.bottom > result.top;
}

// The child's rectangle in the client coordinates of its parent, cut to the client area.
bool InsideClient(const Window& parent, const RECT& child, RECT& result) {
    const LONG width = parent.rect.right - parent.rect.left, height = parent.rect.bottom - parent.rect.top;
    result = {std::max<LONG>(child.left, 0), std::max<LONG>(child.top, 0), std::min<LONG>(child.right, width),
              std::min<LONG>(child.bottom, height)};
    return result.right > result.left && result.bottom > result.top;
}

void AddSiblings(WindowTable& table, const Window& window, std::vector<RECT>& covered) {
    if (!(window.style & WS_CHILD)) return;
    const Window* parent = table.Find(window.parent);
    if (!parent) return;
    for (HWND sibling : parent->children) {
        if (sibling == window.handle) return;  // the ones after it lie beneath it
        const Window* above = table.Find(sibling);
        if (!above || !(above->style & WS_VISIBLE)) continue;
        if (!((window.style | above->style) & WS_CLIPSIBLINGS)) continue;
        RECT overlap{};
        if (OverlapInClient(window, above->rect, overlap) && covered.size() < kMaxCoveredRects) covered.push_back(overlap);
    }
}

void AddChildren(WindowTable& table, const Window& window, std::vector<RECT>& covered) {
    if (!(window.style & WS_CLIPCHILDREN)) return;
    for (HWND child : window.children) {
        const Window* record = table.Find(child);
        if (!record || !(record->style & WS_VISIBLE)) continue;
        RECT inside{};
        if (InsideClient(window, record->rect, inside) && covered.size() < kMaxCoveredRects) covered.push_back(inside);
    }
}

template <typename Add>
std::vector<RECT> Collect(HWND handle, Add add) {
    std::vector<RECT> covered;
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    if (const Window* window = table.Find(handle)) add(table, *window, covered);
    return covered;
}

}  // namespace

std::vector<RECT> CoveringSiblings(HWND window) { return Collect(window, AddSiblings); }

std::vector<RECT> CoveringChildren(HWND window) { return Collect(window, AddChildren); }

std::vector<RECT> CoveredAreas(HWND window) {
    return Collect(window, [](WindowTable& table, const Window& record, std::vector<RECT>& covered) {
        AddSiblings(table, record, covered);
        AddChildren(table, record, covered);
    });
}

}  // namespace tavl::platform
