// DrvPrinterEvent and DrvUpgradePrinter: the install services run for a connection, a printer's
// initialisation and a driver upgrade, in the spooler's own identity.
#include "ui2k/printer_events.h"

#include <iterator>

#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/ini/ini_access.h"
#include "common/job_control/job_control.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/system/printer_data.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "common/system/settings_mutex.h"
#include "common/system/system_tests.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/spooler/winsplp.h"
#include "ui2k/sheets/entry_scopes.h"
#include "ui2k/ui_entry_needs.h"

namespace tavl {

namespace {

// Runs the driver's install work for a spooler event or a driver upgrade and answers a BOOL.
// HandlePrinterEvent picks a handler by event code; the handler opens the printer by name and
// works through owners that release the handle and context on return. The two connection events
// take on the spooler's identity before the printer is opened, while initialisation opens it first
// and changes identity afterwards. UpgradePrinterEntry stands apart: it runs no install and
// changes no identity itself, but renews the stored driver file names.
constexpr ACCESS_MASK kReadControl = 0x00020000;

// The spooler's own identity for the length of a scope; the client's again when it ends.
class PrinterSelfScope {
public:
    // RevertToPrinterSelf answers null when it fails, and the destructor then has no client
    // identity to put back.
    PrinterSelfScope() : clientToken_(RevertToPrinterSelf()) {}
    ~PrinterSelfScope() {
        if (clientToken_) ImpersonatePrinterClient(clientToken_);
    }
    // A copy would hold the same token and impersonate the client a second time when it ended.
    PrinterSelfScope(const PrinterSelfScope&) = delete;
    PrinterSelfScope& operator=(const PrinterSelfScope&) = delete;

private:
    HANDLE clientToken_;
};

BOOL AddPrinterConnection(const WCHAR* name) {
    // Full access is tried first; a caller refused that falls back to 0x8 | 0x20000 = 0x20008.
    const ACCESS_MASK masks[] = {PRINTER_ALL_ACCESS, PRINTER_ACCESS_USE | kReadControl};
    const OwnedPrinter printer = OpenPrinterWithAccess(name, masks, std::size(masks));
    if (!printer) return FALSE;
    bool ok = false;
    {
        // The inner block ends the install flag before the install record is written below.
        InstallingFlagScope installing;
        ok = InstallPrinterSettings(printer.Get(), nullptr, kInstallConnection);
    }
    return ok && WriteInstallRecord(printer.Get(), kInstallTypeFull, kRecordMachine) ? TRUE : FALSE;
}

// The job-control store forgets the user code, and the printer's section of the settings INI is
// marked for a fresh install.
BOOL DeletePrinterConnection(const WCHAR* name) {
    const ACCESS_MASK masks[] = {PRINTER_ALL_ACCESS, SERVER_ALL_ACCESS, PRINTER_ACCESS_USE};
    const OwnedPrinter printer = OpenPrinterWithAccess(name, masks, std::size(masks));
    if (!printer) return FALSE;
    // Declared after the printer, so it is destroyed first: the context closes while the printer
    // handle it was opened with is still open.
    const OwnedContext context(OpenPrinterContext(printer.Get(), printer.Get(), nullptr, kAccessPropertySheets));
    if (context) {
        BeginJobControlSession(context.Get());
        // The user code is emptied before the write, so the job-control store receives the empty
        // text and not the old code.
        SetItemText(context.Get(), FindSettingItem(context.Get(), kSettingUserCode), u"");
        WriteJobControlItems(context.Get(), kJobUserCode);
        EndJobControlSession(context.Get());
        const WCHAR* settingsIni = GetSettingsIniPath(context.Get());
        const WCHAR* printerName = GetPrinterName(context.Get());
        MarkBatchInstallDone(settingsIni, printerName, 0);
        WriteIniString(printerName, u"DrvInstVersion", u"", settingsIni);
    }
    return TRUE;
}

// The full install, under the settings mutex from Windows 2000 on; there, a printer whose settings
// still wait in the machine install INI is left to the entry point that applies them.
BOOL InitializePrinter(const WCHAR* name) {
    const ACCESS_MASK masks[] = {PRINTER_ALL_ACCESS};
    const OwnedPrinter printer = OpenPrinterWithAccess(name, masks, std::size(masks));
    if (!printer) return FALSE;
    // The printer is already open here, so the open was judged by the caller's own rights. Locals
    // end in reverse order: the install flag first, then this identity, and the printer handle
    // last.
    const PrinterSelfScope spooler;
    InstallingFlagScope installing;
    if (IsBatchInstallDone(printer.Get())) return TRUE;
    bool installed = false;
    if (!IsWindows2000OrLater()) {
        installed = InstallPrinterSettings(printer.Get(), nullptr, kInstallFull);
    } else {
        if (HasInstallSectionForPrinter(printer.Get())) return TRUE;
        // The lock has no scope object, so a return added between this call and UnlockSettings
        // would leave the mutex held. Both early returns come before it.
        LockSettings(nullptr);
        installed = InstallPrinterSettings(printer.Get(), nullptr, kInstallFull);
        UnlockSettings(nullptr);
    }
    if (!installed) return FALSE;
    installing.End();
    return WriteInstallRecord(printer.Get(), kInstallTypeFull, kRecordMachine) ? TRUE : FALSE;
}

}  // namespace

BOOL HandlePrinterEvent(const WCHAR* printerName, INT event) {
    switch (event) {
    case PRINTER_EVENT_ADD_CONNECTION: {
        const PrinterSelfScope spooler;
        return AddPrinterConnection(printerName);
    }
    case PRINTER_EVENT_DELETE_CONNECTION: {
        const PrinterSelfScope spooler;
        // The answer is dropped, so a printer that cannot be opened does not turn the event into a
        // failure.
        DeletePrinterConnection(printerName);
        return TRUE;
    }
    case PRINTER_EVENT_INITIALIZE:
        return InitializePrinter(printerName);
    default:
        return TRUE;
    }
}

BOOL UpgradePrinterEntry(DWORD level, const BYTE* info) {
    const auto* upgrade = reinterpret_cast<const DRIVER_UPGRADE_INFO_1*>(info);
    const ACCESS_MASK masks[] = {PRINTER_ALL_ACCESS};
    OwnedPrinter printer;
    // The level is tested before the block is read, because another level has another layout. A
    // failed test leaves the owner empty and shares the failure path of a failed open.
    if (level == 1 && upgrade) printer = OpenPrinterWithAccess(upgrade->pPrinterName, masks, std::size(masks));
    if (!printer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (CheckInstallState(printer.Get()) != 1) return FALSE;
    const OwnedContext context(OpenPrinterContext(printer.Get(), printer.Get(), nullptr, kAccessPropertySheets));
    if (!context) return FALSE;
    return StoreDriverFileNames(printer.Get(), context.Get()) ? TRUE : FALSE;
}

}  // namespace tavl
