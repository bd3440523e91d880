// The marker beside a greyed control.
#include "ui2k/change/greyed_marker.h"

#include <algorithm>
#include <span>

#include "common/model_tables/page_table.h"
#include "common/resources/resource_dlls.h"
#include "platform/windows/user32.h"
#include "platform/windows/window_geometry.h"
#include "ui2k/change/change_needs.h"

namespace tavl {
namespace {

constexpr int kMarkerSize = 20;
// Child, visible, border, tab stop, bitmap.
constexpr DWORD kMarkerStyle = 0x5081000E;

// The control record a child window of the page carries; null when none of the page's.
const ControlRecord* CarriedControl(const PageRecord& page, HWND child) {
    const auto data = GetWindowLongPtrW(child, GWLP_USERDATA);
    for (const ControlRecord& control : ControlsOf(page)) {
        if (reinterpret_cast<LONG_PTR>(&control) == data) return &control;
    }
    return nullptr;
}

template <typename Visit>
void ForEachMarker(const PageRecord& page, Visit&& visit) {
    if (!page.window) return;
    for (HWND child = GetWindow(page.window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const ControlRecord* carried = CarriedControl(page, child);
        if (carried && carried->window != child && !visit(child, *carried)) return;
    }
}

// The rectangle of a window in its parent's client coordinates.
RECT RectInParent(HWND parent, HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ScreenToClient(parent, &corners[0]);
    ScreenToClient(parent, &corners[1]);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// Whether a shown window of the page other than the marker cuts into the rectangle: it overlaps it
// without enclosing it whole (a frame around the marker does not count).
bool CutsInto(HWND pageWindow, HWND marker, const RECT& spot) {
    for (HWND child = GetWindow(pageWindow, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child == marker || !IsWindowVisible(child)) continue;
        const RECT other = RectInParent(pageWindow, child);
        const bool overlaps = other.left < spot.right && spot.left < other.right && other.top < spot.bottom &&
                              spot.top < other.bottom;
        const bool encloses = other.left <= spot.left && other.top <= spot.top && spot.right <= other.right &&
                              spot.bottom <= other.bottom;
        if (overlaps && !encloses) return true;
    }
    return false;
}

// The label a template lays out in front of a small button on the button's line (a static without
// an id whose right edge meets the button's left): the marker goes in front of the two.
constexpr int kLabelGap = 8;
constexpr int kNoId = -1;
LONG FrontOf(HWND pageWindow, const RECT& rect) {
    for (HWND child = GetWindow(pageWindow, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child) || GetDlgCtrlID(child) != kNoId) continue;
        const RECT label = RectInParent(pageWindow, child);
        const bool sameLine = label.top < rect.bottom && rect.top < label.bottom;
        if (sameLine && label.right <= rect.left && label.right >= rect.left - kLabelGap) return label.left;
    }
    return rect.left;
}

// Left of the control (and of its label on its line), level with its top (or its bottom when it is
// lower than the marker). Where another control shown on the page would cover part of it there (two
// columns closer than the marker is wide), the marker moves down, or else up, beside the control to
// the first place clear of them.
POINT MarkerPosition(HWND pageWindow, HWND control, HWND marker) {
    const RECT rect = RectInParent(pageWindow, control);
    const LONG x = std::max<LONG>(FrontOf(pageWindow, rect) - kMarkerSize, 0);
    const LONG y = std::max<LONG>(rect.bottom - rect.top < kMarkerSize ? rect.bottom - kMarkerSize : rect.top, 0);
    const auto clear = [&](LONG top) {
        return top >= 0 && !CutsInto(pageWindow, marker, {x, top, x + kMarkerSize, top + kMarkerSize});
    };
    if (clear(y)) return {x, y};
    for (LONG step = 1; step < kMarkerSize; ++step) {
        if (y + step < rect.bottom && clear(y + step)) return {x, y + step};
        if (y - step + kMarkerSize > rect.top && clear(y - step)) return {x, y - step};
    }
    return {x, y};
}

}  // namespace

HWND FindGreyedMarker(const PageRecord& page, const ControlRecord& control) {
    HWND found = nullptr;
    ForEachMarker(page, [&](HWND marker, const ControlRecord& carried) {
        if (&carried == &control) found = marker;
        return found == nullptr;
    });
    return found;
}

void UpdateGreyedMarker(PrinterContext* context, PageRecord& page, ControlRecord& control, bool greyed) {
    HWND marker = FindGreyedMarker(page, control);
    if (!greyed) {
        if (marker) DestroyWindow(marker);
        return;
    }
    if (marker || !page.window || !control.window) return;
    const POINT at = MarkerPosition(page.window, control.window, nullptr);
    marker = CreateWindowExW(0, u"STATIC", nullptr, kMarkerStyle, at.x, at.y, kMarkerSize, kMarkerSize, page.window,
                             nullptr, LoadLanguageResourceDll(context), nullptr);
    if (!marker) return;
    SetWindowPos(marker, control.window, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowLongPtrW(marker, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DisabledMarkerProc));
    SetWindowLongPtrW(marker, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));
}

void RefreshGreyedMarkers(const PageRecord& page) {
    ForEachMarker(page, [&](HWND marker, const ControlRecord& control) {
        if (control.window) {
            const POINT at = MarkerPosition(page.window, control.window, marker);
            SetWindowPos(marker, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        InvalidateRect(marker, nullptr, TRUE);
        return true;
    });
}

}  // namespace tavl
