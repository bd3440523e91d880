// The edit module's page messages: which of its handlers a page's message goes to.
#include "ui2k/edit/edit_module.h"

#include "common/model_tables/page_table.h"
#include "ui2k/edit/stamp_controls.h"

namespace tavl {

LRESULT EditPageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                        WPARAM wParam, LPARAM lParam, void*) {
    if (!context || !page) return 0;
    switch (page->pageId) {
        case edit::kLayoutPage:
        case edit::kTextStampPage:
        case edit::kImageStampPage:
        case edit::kOverlayPage:
            return StampPageMessage(context, page, control, message, wParam, lParam) == 1 ? 1 : 0;
        case edit::kMarginPage:
            if (!control || (message == WM_COMMAND && LOWORD(wParam) != control->controlId)) return 0;
            return MarginDialogMessage(context, page, control, message, wParam, lParam) == 1 ? 1 : 0;
        default:
            return 0;
    }
}

}  // namespace tavl
