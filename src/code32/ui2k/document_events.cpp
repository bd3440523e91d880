// DrvDocumentEvent and DevQueryPrintEx: the print subsystem's questions about a job.
#include "ui2k/document_events.h"

#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_merge.h"
#include "common/feature_modules/feature_module_needs.h"
#include "platform/spooler/winddiui.h"
#include "ui2k/sheets/entry_scopes.h"
#include "ui2k/ui_entry_needs.h"

namespace tavl {

namespace {
constexpr UINT kStartUtilityMessage = 101;
constexpr uint32_t kMergeForQuery = 0x8000008;
}  // namespace

INT HandleDocumentEvent(HANDLE printer, HDC dc, INT event) {
    switch (event) {
    case DOCUMENTEVENT_CREATEDCPRE:
    case DOCUMENTEVENT_CREATEDCPOST:
        return DOCUMENTEVENT_SUCCESS;
    case DOCUMENTEVENT_STARTDOC:
        CheckInstallState(printer);
        SendLocalizedStringsEscape(printer, dc);
        return DOCUMENTEVENT_SUCCESS;
    case DOCUMENTEVENT_STARTPAGE:
        CheckInstallState(printer);
        return DOCUMENTEVENT_SUCCESS;
    case DOCUMENTEVENT_STARTDOCPOST:
        LaunchUtilityForJob(nullptr, nullptr, nullptr, kStartUtilityMessage, reinterpret_cast<WPARAM>(dc),
                            reinterpret_cast<LPARAM>(printer));
        return DOCUMENTEVENT_SUCCESS;
    default:
        return DOCUMENTEVENT_UNSUPPORTED;
    }
}

BOOL QueryPrintEx(DEVQUERYPRINT_INFO* info) {
    if (!info) return FALSE;
    if (!info->pDevMode) return TRUE;
    if (CheckInstallState(info->hPrinter) != 1) return TRUE;
    const OwnedContext context(OpenPrinterContext(info->hPrinter, info->hPrinter, nullptr, kAccessPropertySheets));
    if (!context) return FALSE;
    return MergeInputDevMode(context.Get(), reinterpret_cast<const DriverDevMode*>(info->pDevMode), kMergeForQuery)
               ? TRUE
               : FALSE;
}

}  // namespace tavl
