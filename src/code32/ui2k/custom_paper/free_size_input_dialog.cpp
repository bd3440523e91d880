// The custom-size input dialog's page messages: its length and width fields run their command as
// they change, and their spin bars step them through the spin bar's kind.
#include "common/model_tables/page_table.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/window_input.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/custom_paper/custom_paper_pages.h"

namespace tavl {
namespace {

constexpr uint16_t kInputFields[] = {2332, 2333, 2334, 2339, 2340, 2341, 25533, 25534, 25537, 25538};
constexpr uint16_t kInputSpins[] = {2335, 2336, 2337, 2342, 2343, 2344, 25535, 25536, 25539, 25540};

}  // namespace

LRESULT FreeSizeInputMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                             WPARAM wParam, LPARAM lParam) {
    if (!control) return 0;
    if (message == WM_COMMAND && LOWORD(wParam) == control->controlId && IsControlOf(control->controlId, kInputFields)) {
        if (HIWORD(wParam) != EN_KILLFOCUS && HIWORD(wParam) != EN_CHANGE) return 0;
        RunControlCommand(context, page, control, wParam, lParam);
        return 1;
    }
    if (message == WM_VSCROLL && control->window && reinterpret_cast<HWND>(lParam) == control->window &&
        IsControlOf(control->controlId, kInputSpins)) {
        RunControlMessage(context, page, control, message, wParam, lParam);
        return 1;
    }
    return 0;
}

}  // namespace tavl
