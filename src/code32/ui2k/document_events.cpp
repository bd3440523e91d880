// DrvDocumentEvent and DevQueryPrintEx: the print subsystem's questions about a job.
#include "ui2k/document_events.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_merge.h"
#include "common/escapes/localized_strings_escape.h"
#include "common/feature_modules/feature_module_needs.h"
#include "common/system/printer_data.h"
#include "common/system/printer_paths.h"
#include "platform/base/kernel32.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/windows/user32.h"
#include "platform/spooler/winddiui.h"
#include "ui2k/sheets/entry_scopes.h"
#include "ui2k/ui_entry_needs.h"

namespace tavl {

namespace {
constexpr UINT kStartUtilityMessage = 101;
constexpr uint32_t kMergeForQuery = 0x8000008;
constexpr int kLocalizedStringsEscape = 122;
constexpr size_t kPathChars = 260;
constexpr size_t kTextChars = 260;

// The escape's payload: the user interface's own LocalizedStringTable (rows of the renderer's
// layout), refilled before every send.
LocalizedStringRow gLocalizedStrings[] = {
    {731, 27392, {}},
    {733, 27393, {}},
    {735, 27394, {}},
    {0, 0, {}},
};

// The help-named DLL: the driver folder and printer data "HelpFileName" with the text after its last
// '.' replaced by "dll"; null when there is no such name or it does not load.
HMODULE LoadHelpNamedDll(HANDLE printer) {
    WCHAR folder[kPathChars + 1] = {};
    WCHAR helpName[kPathChars + 1] = {};
    if (!CopyDriverDirectory(printer, folder) || !LoadPrinterHelpFileName(helpName, sizeof helpName - sizeof(WCHAR), printer)) {
        return nullptr;
    }
    std::u16string path = std::u16string(folder) + helpName;
    const size_t dot = path.rfind(u'.');
    const size_t slash = path.rfind(u'\\');
    if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return nullptr;
    path.replace(dot + 1, std::u16string::npos, u"dll");
    if (path.size() >= kPathChars) return nullptr;
    return LoadLibraryW(path.c_str());
}

}  // namespace

void SendLocalizedStringsEscape(HANDLE printer, HDC dc) {
    HMODULE strings = LoadHelpNamedDll(printer);
    size_t rows = 0;
    for (; gLocalizedStrings[rows].optionValue != 0; ++rows) {
        LocalizedStringRow& row = gLocalizedStrings[rows];
        std::fill(std::begin(row.text), std::end(row.text), u'\0');
        if (strings) LoadStringW(strings, row.stringId, row.text, static_cast<int>(kTextChars + 1));
        row.text[kTextChars] = 0;
    }
    ExtEscape(dc, kLocalizedStringsEscape, static_cast<int>((rows + 1) * sizeof(LocalizedStringRow)),
              reinterpret_cast<LPCSTR>(gLocalizedStrings), 0, nullptr);
    if (strings) FreeLibrary(strings);
}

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
