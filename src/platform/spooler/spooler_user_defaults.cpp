// Each user's default device mode of a printer, kept in the user's registry.
//
// The user's registry names the printer by an id the printer's key keeps ("Per-User Defaults Id"),
// given at the first store: a rename moves the printer's key with its values, so the defaults
// follow it, and a later printer of the old name gets an id of its own. A deleted printer's
// defaults are dropped from the user's registry at the user's next store, as Windows drops them.
#include "spooler/spooler_user_defaults.h"

#include <algorithm>

#include "platform/base/wide_string.h"
#include "platform/security/advapi32.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winspool.h"
#include "registry/registry_access.h"
#include "security/security_token.h"
#include "spooler/spooler_store.h"

namespace tavl::platform::spooler {
namespace {

constexpr char16_t kPrintKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print";
constexpr char16_t kNextIdValue[] = u"Per-User Defaults Next";
constexpr char16_t kIdValue[] = u"Per-User Defaults Id";
constexpr char16_t kUserDefaultsKey[] = u"Printers\\DevModePerUser";
// A printer's name and its number: the longest id.
constexpr DWORD kValueNameChars = MAX_PATH + 16;

// The printer's id in the users' registries; with create, one is given when it has none. Empty
// when the printer's key cannot be opened or has none.
std::u16string PrinterUserDefaultsId(const std::u16string& printerName, bool create) {
    registry::ScopedKey printer;
    if (printer.Open(HKEY_LOCAL_MACHINE, PrinterKeyPath(printerName)) != ERROR_SUCCESS) return {};
    std::u16string id = registry::ReadString(printer.Get(), kIdValue);
    if (!id.empty() || !create) return id;
    // The id is the spooler's, kept in the printer's key: given by the spooler as itself.
    const SystemIdentityScope spooler;
    registry::ScopedKey print;
    if (print.Create(HKEY_LOCAL_MACHINE, kPrintKey) != ERROR_SUCCESS) return {};
    const DWORD next = registry::ReadDword(print.Get(), kNextIdValue, 1);
    if (registry::WriteDword(print.Get(), kNextIdValue, next + 1) != ERROR_SUCCESS) return {};
    WCHAR number[16] = {};
    FormatWide(number, 16, u"%lu", static_cast<unsigned long>(next));
    id = printerName + u'#' + number;
    if (registry::WriteString(printer.Get(), kIdValue, id) != ERROR_SUCCESS) return {};
    return id;
}

// The ids the printers carry now.
std::vector<std::u16string> PrinterIdsInUse() {
    std::vector<std::u16string> ids;
    registry::ScopedKey printers;
    if (printers.Open(HKEY_LOCAL_MACHINE, kPrintersKey) != ERROR_SUCCESS) return ids;
    for (DWORD index = 0;; ++index) {
        WCHAR name[MAX_PATH] = {};
        DWORD chars = MAX_PATH;
        if (RegEnumKeyExW(printers.Get(), index, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            break;
        }
        registry::ScopedKey printer;
        if (printer.Open(printers.Get(), name) != ERROR_SUCCESS) continue;
        std::u16string id = registry::ReadString(printer.Get(), kIdValue);
        if (!id.empty()) ids.push_back(std::move(id));
    }
    return ids;
}

// The user's defaults of printers no printer's id names any more (deleted printers') removed.
void DropDefaultsOfDeletedPrinters(HKEY defaults) {
    const std::vector<std::u16string> inUse = PrinterIdsInUse();
    std::vector<std::u16string> gone;
    for (DWORD index = 0;; ++index) {
        WCHAR name[kValueNameChars] = {};
        DWORD chars = kValueNameChars;
        const LONG status = RegEnumValueW(defaults, index, name, &chars, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) continue;
        if (std::find(inUse.begin(), inUse.end(), std::u16string(name)) == inUse.end()) gone.emplace_back(name);
    }
    for (const std::u16string& name : gone) RegDeleteValueW(defaults, name.c_str());
}

}  // namespace

std::vector<BYTE> LoadUserDefaultDevMode(const std::u16string& printerName) {
    const std::u16string id = PrinterUserDefaultsId(printerName, false);
    registry::ScopedKey defaults;
    if (id.empty() || defaults.Open(HKEY_CURRENT_USER, kUserDefaultsKey) != ERROR_SUCCESS) return {};
    DWORD type = 0;
    std::vector<BYTE> devMode;
    if (registry::ReadValue(defaults.Get(), id, type, devMode) != ERROR_SUCCESS || type != REG_BINARY) return {};
    const size_t bytes = DevModeBytes(devMode.data(), devMode.size());
    if (bytes < sizeof(DEVMODEW)) return {};
    devMode.resize(bytes);
    NameDevMode(devMode, printerName);
    return devMode;
}

DWORD StoreUserDefaultDevMode(const std::u16string& printerName, const DEVMODEW* devMode) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(devMode);
    const size_t size = DevModeBytes(bytes);
    if (devMode && size < sizeof(DEVMODEW)) return ERROR_INVALID_PARAMETER;
    const std::u16string id = PrinterUserDefaultsId(printerName, devMode != nullptr);
    if (id.empty()) return devMode ? ERROR_INVALID_HANDLE : ERROR_SUCCESS;
    registry::ScopedKey defaults;
    if (!devMode) {
        if (defaults.Open(HKEY_CURRENT_USER, kUserDefaultsKey) != ERROR_SUCCESS) return ERROR_SUCCESS;
        DropDefaultsOfDeletedPrinters(defaults.Get());
        const LONG status = RegDeleteValueW(defaults.Get(), id.c_str());
        return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : static_cast<DWORD>(status);
    }
    LONG status = defaults.Create(HKEY_CURRENT_USER, kUserDefaultsKey);
    if (status != ERROR_SUCCESS) return static_cast<DWORD>(status);
    DropDefaultsOfDeletedPrinters(defaults.Get());
    std::vector<BYTE> stored(bytes, bytes + size);
    NameDevMode(stored, printerName);
    return static_cast<DWORD>(registry::WriteValue(defaults.Get(), id, REG_BINARY, std::move(stored)));
}

}  // namespace tavl::platform::spooler
