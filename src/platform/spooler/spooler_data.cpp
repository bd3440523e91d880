// The spooler's printer-data calls: values under the printer's "PrinterDriverData" key, and keyed
// values under the printer's own subkeys (GetPrinterDataExW's key names, such as "DsSpooler").
#include <cstring>

#include "platform/base/kernel32.h"
#include "platform/security/advapi32.h"
#include "platform/spooler/winspool.h"
#include "machine/machine_state.h"
#include "registry/registry_access.h"
#include "registry/registry_store.h"
#include "security/security_token.h"
#include "spooler/spooler_store.h"

namespace tavl::platform::spooler {
namespace {

enum class KeyAccess { Open, Create };

// The key below the printer's key that holds its data; ERROR_INVALID_HANDLE for a handle that
// is not an open printer.
DWORD OpenDataKey(HANDLE printer, LPCWSTR keyName, KeyAccess access, registry::ScopedKey& key) {
    std::shared_ptr<PrinterHandle> handle = LookupPrinter(printer);
    if (!handle) return ERROR_INVALID_HANDLE;
    registry::ScopedKey printerKey;
    if (printerKey.Open(HKEY_LOCAL_MACHINE, PrinterKeyPath(handle->Name())) != ERROR_SUCCESS) {
        return ERROR_INVALID_HANDLE;
    }
    if (!keyName || !*keyName) return ERROR_INVALID_PARAMETER;
    LONG status = access == KeyAccess::Create ? key.Create(printerKey.Get(), keyName)
                                              : key.Open(printerKey.Get(), keyName);
    return static_cast<DWORD>(status);
}

DWORD GetData(HANDLE printer, LPCWSTR keyName, LPCWSTR valueName, LPDWORD type, LPBYTE data, DWORD size,
              LPDWORD needed) {
    if (!needed || (!data && size > 0)) return ERROR_INVALID_PARAMETER;
    const registry::HiveReadScope oneLook;  // the printer's key, its subkey and the value
    registry::ScopedKey key;
    DWORD status = OpenDataKey(printer, keyName, KeyAccess::Open, key);
    if (status != ERROR_SUCCESS) return status;
    DWORD valueType = 0;
    std::vector<BYTE> bytes;
    status = static_cast<DWORD>(registry::ReadValue(key.Get(), valueName ? valueName : u"", valueType, bytes));
    if (status != ERROR_SUCCESS) return status;
    if (type) *type = valueType;
    *needed = static_cast<DWORD>(bytes.size());
    if (size < bytes.size()) return ERROR_MORE_DATA;
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
}

// Changing printer data administers the printer: a handle opened with PRINTER_ACCESS_ADMINISTER
// may, and so may an administrator's handle (the administrator could have opened it so); a plain
// user's handle may not, as a user cannot open a printer for administering.
bool MayChangeData(HANDLE printer) {
    std::shared_ptr<PrinterHandle> handle = LookupPrinter(printer);
    return !handle || (handle->Access() & PRINTER_ACCESS_ADMINISTER) || EffectiveUser().administrator;
}

DWORD SetData(HANDLE printer, LPCWSTR keyName, LPCWSTR valueName, DWORD type, LPBYTE data, DWORD size) {
    if (!data && size > 0) return ERROR_INVALID_PARAMETER;
    if (!MayChangeData(printer)) return ERROR_ACCESS_DENIED;
    // The spooler writes its keys as itself once it let the caller in.
    const SystemIdentityScope spooler;
    registry::ScopedKey key;
    DWORD status = OpenDataKey(printer, keyName, KeyAccess::Create, key);
    if (status != ERROR_SUCCESS) return status;
    // The spooler stores exactly the bytes given (Windows' spooler receives no more through its RPC).
    return static_cast<DWORD>(registry::WriteValue(key.Get(), valueName ? valueName : u"", type,
                                                   std::vector<BYTE>(data, data + (data ? size : 0))));
}

DWORD DeleteData(HANDLE printer, LPCWSTR keyName, LPCWSTR valueName) {
    if (!MayChangeData(printer)) return ERROR_ACCESS_DENIED;
    // The spooler writes its keys as itself once it let the caller in.
    const SystemIdentityScope spooler;
    registry::ScopedKey key;
    DWORD status = OpenDataKey(printer, keyName, KeyAccess::Open, key);
    if (status != ERROR_SUCCESS) return status;
    return static_cast<DWORD>(RegDeleteValueW(key.Get(), valueName ? valueName : u""));
}

}  // namespace
}  // namespace tavl::platform::spooler

using namespace tavl::platform::spooler;

extern "C" {

DWORD GetPrinterDataW(HANDLE printer, LPWSTR valueName, LPDWORD type, LPBYTE data, DWORD size,
                      LPDWORD needed) {
    return GetData(printer, kPrinterDataKey, valueName, type, data, size, needed);
}

DWORD SetPrinterDataW(HANDLE printer, LPWSTR valueName, DWORD type, LPBYTE data, DWORD size) {
    return SetData(printer, kPrinterDataKey, valueName, type, data, size);
}

DWORD GetPrinterDataExW(HANDLE printer, LPCWSTR keyName, LPCWSTR valueName, LPDWORD type, LPBYTE data,
                        DWORD size, LPDWORD needed) {
    return GetData(printer, keyName, valueName, type, data, size, needed);
}

DWORD SetPrinterDataExW(HANDLE printer, LPCWSTR keyName, LPCWSTR valueName, DWORD type, LPBYTE data,
                        DWORD size) {
    return SetData(printer, keyName, valueName, type, data, size);
}

DWORD DeletePrinterDataW(HANDLE printer, LPWSTR valueName) {
    return DeleteData(printer, kPrinterDataKey, valueName);
}

DWORD DeletePrinterDataExW(HANDLE printer, LPCWSTR keyName, LPCWSTR valueName) {
    return DeleteData(printer, keyName, valueName);
}

}  // extern "C"
