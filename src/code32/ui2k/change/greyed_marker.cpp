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

// Left of the control, level with its top (or its bottom when it is lower than the marker).
POINT MarkerPosition(HWND pageWindow, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    POINT topLeft{rect.left, rect.top};
    POINT bottomRight{rect.right, rect.bottom};
    ScreenToClient(pageWindow, &topLeft);
    ScreenToClient(pageWindow, &bottomRight);
    const LONG y = bottomRight.y - topLeft.y < kMarkerSize ? bottomRight.y - kMarkerSize : topLeft.y;
    return {std::max<LONG>(topLeft.x - kMarkerSize, 0), std::max<LONG>(y, 0)};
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
    const POINT at = MarkerPosition(page.window, control.window);
    marker = CreateWindowExW(0, u"STATIC", nullptr, kMarkerStyle, at.x, at.y, kMarkerSize, kMarkerSize, page.window,
                             nullptr, LoadLanguageResourceDll(context), nullptr);
    if (!marker) return;
    SetWindowPos(marker, control.window, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowLongPtrW(marker, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DisabledMarkerProc));
    SetWindowLongPtrW(marker, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));
}

void InvalidateGreyedMarkers(const PageRecord& page) {
    ForEachMarker(page, [](HWND marker, const ControlRecord&) {
        InvalidateRect(marker, nullptr, TRUE);
        return true;
    });
}

}  // namespace tavl
