// The utility module's actions.
#include "ui2k/utility/utility_action.h"

#include "common/bidi/bidi_query.h"
#include "common/context/printer_context.h"
#include "common/feature_modules/spool_type_action.h"
#include "common/job_control/job_control.h"
#include "common/model_tables/page_lookup.h"
#include "common/settings/setting_access.h"

namespace tavl {
namespace {

// Runs a property-sheet action chosen by number, querying the printer or passing the work to the
// spool-type code. Queries get the current page's window, and their results end up in the
// context's settings.
constexpr uint16_t kActionDeviceInformation = 250;
constexpr uint16_t kActionPrinterGamma = 900;
constexpr uint32_t kImportAllJobControlItems = 1;
// The device's gamma values (tdmPrnGammaC..K) and the settings they go to (tdmGammaC..K).
constexpr uint16_t kFirstDeviceGamma = 10281;
constexpr uint16_t kFirstGammaSetting = 399;
constexpr uint16_t kGammaCount = 4;

HWND CurrentPageWindow(PrinterContext* context) {
    const PageRecord* page = FindPage(context, context->currentPageId);
    // A page that is not found, or has no window yet, gives null to the query.
    return page ? page->window : nullptr;
}

}  // namespace

int UtilityAction(PrinterContext* context, uint16_t action, void* privateData) {
    if (!HasWorkArea(context)) return 0;
    switch (action) {
        case kActionDeviceInformation:
            QueryDeviceInformation(context, CurrentPageWindow(context));
            // The import runs whatever the query before it returned.
            ImportJobControlItems(context, kImportAllJobControlItems);
            return 1;
        case kActionSpoolType:
            return ApplySpoolTypeAction(context, action, privateData);
        case kActionPrinterGamma:
            // Only an answer of 1 lets the copy run, so a failed query leaves the gamma settings
            // untouched.
            if (QueryPrinterGamma(context, CurrentPageWindow(context), true) == 1) {
                for (uint16_t i = 0; i < kGammaCount; ++i) {
                    // Index 0 copies 10281 to 399 and index 3 copies 10284 to 402; both groups
                    // must keep the same colour order.
                    SetItemValue(context, kFirstGammaSetting + i, GetItemValue(context, kFirstDeviceGamma + i));
                }
            }
            // Returned even when the query failed: 1 says that the action was recognised, not that
            // new values arrived.
            return 1;
        default:
            return 0;
    }
}

}  // namespace tavl
