// The spooler's printer calls: opening and closing printers, and their PRINTER_INFO levels.
#include "files/file_errors.h"
#include "machine/machine_state.h"
#include "platform/base/kernel32.h"
#include "platform/security/advapi32.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winspool.h"
#include "platform/base/wide_string.h"
#include "registry/registry_access.h"
#include "security/security_token.h"
#include "spooler/spooler_job_records.h"
#include "spooler/spooler_packing.h"
#include "spooler/spooler_store.h"
#include "spooler/spooler_user_defaults.h"

namespace tavl::platform::spooler {
namespace {

constexpr DWORD kAttributePublished = 0x00002000;  // PRINTER_ATTRIBUTE_PUBLISHED
constexpr DWORD kDsPrintPublish = 0x00000001;      // DSPRINT_PUBLISH
constexpr DWORD kDsPrintUnpublish = 0x00000004;    // DSPRINT_UNPUBLISH

// "\\server" of a connection's name "\\server\printer"; empty for a local printer.
std::u16string ServerPartOf(const std::u16string& name) {
    if (name.size() < 3 || name[0] != u'\\' || name[1] != u'\\') return {};
    size_t end = name.find(u'\\', 2);
    return end == std::u16string::npos ? std::u16string() : name.substr(0, end);
}

BOOL GetPrinterInfo2(const PrinterRecord& printer, LPBYTE buffer, DWORD size, LPDWORD needed) {
    return PackInfo<PRINTER_INFO_2W>(buffer, size, needed, [&](InfoPacker& pack, PRINTER_INFO_2W& info) {
        info.pDevMode = reinterpret_cast<DEVMODEW*>(pack.AddBytes(printer.devMode));
        info.pServerName = pack.AddOptionalString(ServerPartOf(printer.name));
        info.pPrinterName = pack.AddString(printer.name);
        info.pShareName = pack.AddString(printer.shareName);
        info.pPortName = pack.AddString(printer.portName);
        info.pDriverName = pack.AddString(printer.driverName);
        info.pComment = pack.AddString(printer.comment);
        info.pLocation = pack.AddString(printer.location);
        info.pSepFile = pack.AddString(printer.separatorFile);
        info.pPrintProcessor = pack.AddString(printer.printProcessor);
        info.pDatatype = pack.AddString(printer.datatype);
        info.pParameters = pack.AddString(printer.parameters);
        info.pSecurityDescriptor = nullptr;
        info.Attributes = printer.attributes;
        info.Priority = printer.priority;
        info.DefaultPriority = printer.defaultPriority;
        info.StartTime = printer.startTime;
        info.UntilTime = printer.untilTime;
    });
}

BOOL GetPrinterInfo7(const PrinterRecord& printer, LPBYTE buffer, DWORD size, LPDWORD needed) {
    bool published = (printer.attributes & kAttributePublished) != 0;
    return PackInfo<PRINTER_INFO_7W>(buffer, size, needed, [&](InfoPacker& pack, PRINTER_INFO_7W& info) {
        info.pszObjectGUID = published ? pack.AddOptionalString(printer.objectGuid) : nullptr;
        info.dwAction = published ? kDsPrintPublish : kDsPrintUnpublish;
    });
}

// Levels 8 and 9: one device mode, or null.
template <typename Info>
BOOL GetDevModeInfo(const std::vector<BYTE>& devMode, LPBYTE buffer, DWORD size, LPDWORD needed) {
    return PackInfo<Info>(buffer, size, needed, [&](InfoPacker& pack, Info& info) {
        info.pDevMode = reinterpret_cast<DEVMODEW*>(pack.AddBytes(devMode));
    });
}

// The printer's global default device mode: administering the printer. It also takes the place of
// the caller's own default, as the global one is set to be the caller's too.
DWORD SetGlobalDevMode(PrinterHandle& handle, const DEVMODEW* devMode) {
    if ((handle.Access() & PRINTER_ACCESS_ADMINISTER) == 0) return ERROR_ACCESS_DENIED;
    // The spooler writes its keys as itself once it let the caller in.
    const SystemIdentityScope spooler;
    const size_t bytes = DevModeBytes(reinterpret_cast<const BYTE*>(devMode));
    if (!devMode || bytes < sizeof(DEVMODEW)) return ERROR_INVALID_PARAMETER;
    registry::ScopedKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, PrinterKeyPath(handle.Name())) != ERROR_SUCCESS) return ERROR_INVALID_HANDLE;
    std::vector<BYTE> stored(reinterpret_cast<const BYTE*>(devMode), reinterpret_cast<const BYTE*>(devMode) + bytes);
    NameDevMode(stored, handle.Name());
    const LONG status = registry::WriteValue(key.Get(), u"Default DevMode", REG_BINARY, std::move(stored));
    if (status != ERROR_SUCCESS) return static_cast<DWORD>(status);
    return StoreUserDefaultDevMode(handle.Name(), nullptr);
}

// One text field of PRINTER_INFO_2 and the value that keeps it; a null field is left as it is.
struct TextField {
    LPWSTR PRINTER_INFO_2W::*field;
    const char16_t* valueName;
};
constexpr TextField kTextFields[] = {
    {&PRINTER_INFO_2W::pShareName, u"Share Name"},
    {&PRINTER_INFO_2W::pPortName, u"Port"},
    {&PRINTER_INFO_2W::pDriverName, u"Printer Driver"},
    {&PRINTER_INFO_2W::pComment, u"Description"},
    {&PRINTER_INFO_2W::pLocation, u"Location"},
    {&PRINTER_INFO_2W::pSepFile, u"Separator File"},
    {&PRINTER_INFO_2W::pPrintProcessor, u"Print Processor"},
    {&PRINTER_INFO_2W::pDatatype, u"Datatype"},
    {&PRINTER_INFO_2W::pParameters, u"Parameters"},
};

struct NumberField {
    DWORD PRINTER_INFO_2W::*field;
    const char16_t* valueName;
};
constexpr NumberField kNumberFields[] = {
    {&PRINTER_INFO_2W::Attributes, u"Attributes"},
    {&PRINTER_INFO_2W::Priority, u"Priority"},
    {&PRINTER_INFO_2W::DefaultPriority, u"Default Priority"},
    {&PRINTER_INFO_2W::StartTime, u"StartTime"},
    {&PRINTER_INFO_2W::UntilTime, u"UntilTime"},
};

// Renames the printer's key and its "Name" in one change of the hive, so that no process killed
// between the two leaves a key whose "Name" is another's; the handle follows the new name.
DWORD RenamePrinter(PrinterHandle& handle, const std::u16string& newName) {
    if (newName.empty()) return ERROR_INVALID_PRINTER_NAME;
    std::u16string prefix = std::u16string(kPrintersKey) + u'\\';
    std::u16string from = PrinterKeyPath(handle.Name()).substr(prefix.size());
    std::u16string to = PrinterKeyPath(newName).substr(prefix.size());
    registry::ScopedKey printers;
    LONG status = printers.Open(HKEY_LOCAL_MACHINE, kPrintersKey);
    if (status == ERROR_SUCCESS) status = registry::RenameSubkeySettingString(printers.Get(), from, to, u"Name", newName);
    if (status == ERROR_ALREADY_EXISTS) return ERROR_PRINTER_ALREADY_EXISTS;
    if (status != ERROR_SUCCESS) return static_cast<DWORD>(status);
    MoveJobsToPrinter(handle.Name(), newName);
    handle.Rename(newName);
    return ERROR_SUCCESS;
}

DWORD SetPrinterInfo2(PrinterHandle& handle, const PRINTER_INFO_2W& info) {
    if ((handle.Access() & PRINTER_ACCESS_ADMINISTER) == 0) return ERROR_ACCESS_DENIED;
    // The spooler writes its keys as itself once it let the caller in.
    const SystemIdentityScope spooler;
    size_t devModeBytes = DevModeBytes(reinterpret_cast<const BYTE*>(info.pDevMode));
    if (info.pDevMode && devModeBytes == 0) return ERROR_INVALID_PARAMETER;
    DriverRecord driver;
    if (info.pDriverName && !LoadDriver(kDefaultEnvironment, info.pDriverName, driver)) {
        return ERROR_UNKNOWN_PRINTER_DRIVER;
    }
    bool renamed = false;
    if (info.pPrinterName && std::u16string(info.pPrinterName) != handle.Name()) {
        const DWORD status = RenamePrinter(handle, info.pPrinterName);
        if (status != ERROR_SUCCESS) return status;
        renamed = true;
    }
    registry::ScopedKey key;
    LONG status = key.Open(HKEY_LOCAL_MACHINE, PrinterKeyPath(handle.Name()));
    if (status != ERROR_SUCCESS) return ERROR_INVALID_HANDLE;
    if (info.pPrinterName && !renamed) status = registry::WriteString(key.Get(), u"Name", handle.Name());
    for (const TextField& text : kTextFields) {
        if (status == ERROR_SUCCESS && info.*text.field) {
            status = registry::WriteString(key.Get(), text.valueName, info.*text.field);
        }
    }
    for (const NumberField& number : kNumberFields) {
        if (status == ERROR_SUCCESS) status = registry::WriteDword(key.Get(), number.valueName, info.*number.field);
    }
    if (status == ERROR_SUCCESS && info.pDevMode) {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(info.pDevMode);
        std::vector<BYTE> devMode(bytes, bytes + devModeBytes);
        NameDevMode(devMode, handle.Name());
        status = registry::WriteValue(key.Get(), u"Default DevMode", REG_BINARY, devMode);
    }
    return static_cast<DWORD>(status);
}

}  // namespace
}  // namespace tavl::platform::spooler

using namespace tavl::platform;
using namespace tavl::platform::spooler;

extern "C" {

BOOL OpenPrinterW(LPWSTR name, HANDLE* printer, PRINTER_DEFAULTSW* defaults) {
    if (!printer) return Fail(ERROR_INVALID_PARAMETER);
    *printer = nullptr;
    const ACCESS_MASK asked = defaults ? defaults->DesiredAccess : 0;
    // The calling thread's user decides: the spooler acting as itself (impersonating its own
    // identity) may administer what its client may not.
    const bool administrator = EffectiveUser().administrator;
    if (!name) {
        // The local print server. Administering it (SERVER_ACCESS_ADMINISTER, as SERVER_ALL_ACCESS
        // asks) is for administrators only.
        const ACCESS_MASK access = asked ? asked : SERVER_ACCESS_ENUMERATE;
        if ((access & SERVER_ACCESS_ADMINISTER) && !administrator) return Fail(ERROR_ACCESS_DENIED);
        *printer = RegisterHandle(std::make_shared<PrintServerHandle>(access));
        return TRUE;
    }
    PrinterRecord record;
    if (!*name || !LoadPrinter(name, record)) return Fail(ERROR_INVALID_PRINTER_NAME);
    const ACCESS_MASK access = asked ? asked : PRINTER_ACCESS_USE;
    // Only administrators may administer a printer.
    if ((access & PRINTER_ACCESS_ADMINISTER) && !administrator) return Fail(ERROR_ACCESS_DENIED);
    *printer = RegisterHandle(std::make_shared<PrinterHandle>(record.name, access));
    return TRUE;
}

BOOL ClosePrinter(HANDLE printer) {
    const bool spoolerHandle = LookupPrinter(printer) || LookupHandle<PrintServerHandle>(printer);
    if (!spoolerHandle || !UnregisterHandle(printer)) return Fail(ERROR_INVALID_HANDLE);
    return TRUE;
}

BOOL GetPrinterW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
    std::shared_ptr<PrinterHandle> handle = LookupPrinter(printer);
    PrinterRecord record;
    if (!handle || !LoadPrinter(handle->Name(), record)) return Fail(ERROR_INVALID_HANDLE);
    switch (level) {
    case 2: return GetPrinterInfo2(record, buffer, size, needed);
    case 7: return GetPrinterInfo7(record, buffer, size, needed);
    case 8: return GetDevModeInfo<PRINTER_INFO_8W>(record.devMode, buffer, size, needed);
    case 9: return GetDevModeInfo<PRINTER_INFO_9W>(LoadUserDefaultDevMode(record.name), buffer, size, needed);
    default: return Fail(kErrorInvalidLevel);
    }
}

BOOL SetPrinterW(HANDLE printer, DWORD level, LPBYTE info, DWORD) {
    std::shared_ptr<PrinterHandle> handle = LookupPrinter(printer);
    PrinterRecord record;
    if (!handle || !LoadPrinter(handle->Name(), record)) return Fail(ERROR_INVALID_HANDLE);
    switch (level) {
    case 0: return TRUE;  // a queue command: there is no queue to pause, resume or purge here
    case 7: return info ? TRUE : Fail(ERROR_INVALID_PARAMETER);  // no directory service to publish in
    case 2: {
        if (!info) return Fail(ERROR_INVALID_PARAMETER);
        PRINTER_INFO_2W fields;
        std::memcpy(&fields, info, sizeof fields);
        DWORD status = SetPrinterInfo2(*handle, fields);
        return status == ERROR_SUCCESS ? TRUE : Fail(status);
    }
    case 8: {
        if (!info) return Fail(ERROR_INVALID_PARAMETER);
        const DWORD status = SetGlobalDevMode(*handle, reinterpret_cast<const PRINTER_INFO_8W*>(info)->pDevMode);
        return status == ERROR_SUCCESS ? TRUE : Fail(status);
    }
    case 9: {
        // The caller's own default: any handle of the printer may set or (with null) remove it.
        if (!info) return Fail(ERROR_INVALID_PARAMETER);
        const DWORD status = StoreUserDefaultDevMode(handle->Name(), reinterpret_cast<const PRINTER_INFO_9W*>(info)->pDevMode);
        return status == ERROR_SUCCESS ? TRUE : Fail(status);
    }
    default: return Fail(kErrorInvalidLevel);
    }
}

}  // extern "C"
