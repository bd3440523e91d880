// FitPageToClient: a page template larger than the page's client area is scaled down to fit.
#include <algorithm>
#include <vector>

#include "common/model_tables/page_lookup.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/window_placement.h"
#include "ui2k/pages/page_context.h"
#include "ui2k/pages/page_dialog.h"
#include "ui2k/pages/pages_needs.h"

namespace tavl::ui {
namespace {

// Shrinks the children of a page that reach past its client area, then finishes the page's
// start-up. FitPageToClient collects the child windows once and uses that list twice, first to
// scale them and then to show those without a control record. After that the page is enabled,
// marked as no longer initialising and laid out.
constexpr int kSparePixels = 3;

std::vector<HWND> ChildrenOf(HWND window) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) children.push_back(child);
    return children;
}

void ScaleChildren(HWND page, const std::vector<HWND>& children) {
    RECT client{};
    GetClientRect(page, &client);
    const SIZE available{client.right - kSparePixels, client.bottom - kSparePixels};
    // Starting from the available size keeps the scale at or below one, so children are never
    // enlarged.
    SIZE extent = available;
    for (HWND child : children) {
        const RECT rect = ChildRectIn(page, child);
        extent.cx = std::max(extent.cx, rect.right);
        extent.cy = std::max(extent.cy, rect.bottom);
    }
    if (extent.cx <= available.cx && extent.cy <= available.cy) return;
    for (HWND child : children) {
        const RECT rect = ChildRectIn(page, child);
        // Edges are scaled rather than widths, so neighbours that share an edge still share it.
        // With 300 available and an extent of 400, a child from 200 to 400 lands at 150 to 300.
        const int left = MulDiv(rect.left, available.cx, extent.cx);
        const int top = MulDiv(rect.top, available.cy, extent.cy);
        const int right = MulDiv(rect.right, available.cx, extent.cx);
        const int bottom = MulDiv(rect.bottom, available.cy, extent.cy);
        MoveWindow(child, left, top, right - left, bottom - top, FALSE);
    }
}

}  // namespace

void FitPageToClient(PrinterContext* context, HWND page) {
    if (!context || !context->workArea) return;
    PageRecord* record = FindPageByWindow(context, page);
    const std::vector<HWND> children = ChildrenOf(page);
    ScaleChildren(page, children);
    for (HWND child : children) {
        // PropertyPageProc hides the children at WM_INITDIALOG; those without a control record
        // become visible again here.
        if (!FindControlByWindow(context, record, child)) ShowWindow(child, SW_SHOW);
    }
    EnableWindow(page, TRUE);
    context->workArea->pageInitialising = 0;
    ClearItemChangeStates(context);
    LayoutPage(context, record, 1);
}

}  // namespace tavl::ui
