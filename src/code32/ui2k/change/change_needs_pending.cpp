// Stand-ins for the operations of change_needs.h whose areas are not built yet (docs/placeholders.md).
#include "ui2k/change/change_needs.h"

namespace tavl {

LRESULT DisabledMarkerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace tavl
