// The window procedure installed on the page controls: the feature modules have the first look at
// every message of a control (a module answering 1 ends it); everything else goes on to the
// control's own procedure. The painting, mouse and keyboard handling of the self-drawn controls is
// not built yet: those messages go on unchanged.
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/model_tables/page_lookup.h"
#include "common/model_tables/page_table.h"
#include "platform/windows/window_input.h"
#include "ui2k/controls/controls_needs.h"
#include "ui2k/pages/page_context.h"

namespace tavl {

LRESULT ControlSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* control = reinterpret_cast<ControlRecord*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!control) return 0;
    const auto previous = reinterpret_cast<WNDPROC>(control->previousWindowProc);
    PrinterContext* context = ui::PageContextOf(GetParent(window));
    PageRecord* page = context ? FindPageByWindow(context, GetParent(window)) : nullptr;
    if (page && SendFeatureModuleMessage(context, page, control, message, wParam, lParam) == 1) return 0;
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

}  // namespace tavl
