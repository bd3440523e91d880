// AddPrinterConnectionW and DeletePrinterConnectionW: a user's connections to printers other servers
// share, kept in the user's own hive as Windows keeps them, with the driver told of each
// (DrvPrinterEvent) as Windows' spooler tells it.
#include <memory>
#include <string>

#include "files/file_errors.h"
#include "platform/security/advapi32.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "registry/registry_access.h"
#include "security/security_token.h"
#include "spooler/spooler_interface_dll.h"
#include "spooler/spooler_store.h"

using namespace tavl::platform;
using namespace tavl::platform::spooler;

namespace {

constexpr char16_t kConnectionsKey[] = u"Printers\\Connections";
using PrinterEventEntry = BOOL (*)(LPWSTR, INT, DWORD, LPARAM);

// "\\server\printer" with a server and a printer part; the printers other servers share are named so.
bool IsConnectionName(const std::u16string& name) {
    if (name.size() < 5 || name[0] != u'\\' || name[1] != u'\\') return false;
    const size_t split = name.find(u'\\', 2);
    return split != std::u16string::npos && split > 2 && split + 1 < name.size() &&
           name.find(u'\\', split + 1) == std::u16string::npos;
}

// The user's key of the connection: the printer's key name (backslashes as commas).
std::u16string ConnectionKeyPath(const std::u16string& printerName) {
    const std::u16string printerKey = PrinterKeyPath(printerName);
    return std::u16string(kConnectionsKey) + printerKey.substr(printerKey.rfind(u'\\'));
}

bool HasConnection(const std::u16string& printerName) {
    return registry::ReadKeyAt(HKEY_CURRENT_USER, ConnectionKeyPath(printerName),
                               [](const registry::Key&) { return LONG{ERROR_SUCCESS}; }) == ERROR_SUCCESS;
}

// The printer's name as the spooler keeps it; empty when no server shares a printer of that name.
std::u16string SharedPrinterName(LPCWSTR name) {
    PrinterRecord record;
    if (!name || !IsConnectionName(name) || !LoadPrinter(name, record)) return {};
    return record.name;
}

// The driver hears of the connection in the spooler, for the calling user as its client: the
// driver's install work runs as the spooler where the driver asks for it (RevertToPrinterSelf), and
// as the user elsewhere. The driver's answer does not undo the connection.
void SendConnectionEvent(const std::u16string& printerName, INT event) {
    std::u16string name = printerName;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr)) return;
    const std::unique_ptr<void, BOOL (*)(HANDLE)> closer(printer, ClosePrinter);
    const SpoolerClientScope spooler;
    const InterfaceDll dll(printer);
    if (const auto entry = dll.Find<PrinterEventEntry>("DrvPrinterEvent")) entry(name.data(), event, 0, 0);
}

}  // namespace

extern "C" {

BOOL AddPrinterConnectionW(LPWSTR name) {
    const std::u16string printerName = SharedPrinterName(name);
    if (printerName.empty()) return Fail(ERROR_INVALID_PRINTER_NAME);
    registry::ScopedKey connection;
    const LONG status = connection.Create(HKEY_CURRENT_USER, ConnectionKeyPath(printerName));
    if (status != ERROR_SUCCESS) return Fail(static_cast<DWORD>(status));
    SendConnectionEvent(printerName, PRINTER_EVENT_ADD_CONNECTION);
    return TRUE;
}

BOOL DeletePrinterConnectionW(LPWSTR name) {
    const std::u16string printerName = SharedPrinterName(name);
    if (printerName.empty() || !HasConnection(printerName)) return Fail(ERROR_INVALID_PRINTER_NAME);
    // The driver is told while the printer is still the user's, so that it can open it.
    SendConnectionEvent(printerName, PRINTER_EVENT_DELETE_CONNECTION);
    const LONG status = registry::DeleteKeyTree(HKEY_CURRENT_USER, ConnectionKeyPath(printerName));
    return status == ERROR_SUCCESS ? TRUE : Fail(static_cast<DWORD>(status));
}

}  // extern "C"
