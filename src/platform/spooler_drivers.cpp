// The spooler's driver calls: GetPrinterDriverW levels 2 and 3, with full paths in the
// printer-driver folder.
#include "platform/kernel32.h"
#include "platform/winspool.h"
#include "spooler_packing.h"
#include "spooler_store.h"

namespace tavl::platform::spooler {
namespace {

// Sets the last error and yields FALSE in one expression, so each failing check in
// GetPrinterDriverW is a single return.
BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// A driver's files as full paths in its printer-driver folder.
struct DriverPaths {
    std::u16string driver;
    std::u16string data;
    std::u16string config;
    std::u16string help;
    std::vector<std::u16string> dependent;
};

// Builds the folder from the record's own environment and version. The environment must be one
// DriverFolderOf knows, or the paths would start at a bare backslash; GetPrinterDriverW checks
// that before it loads the record.
DriverPaths PathsOf(const DriverRecord& record) {
    std::u16string folder = DriverFolderOf(record.environment, record.version) + u'\\';
    // An empty file name stays empty; with the prefix it would come out as the path of the folder
    // itself.
    auto full = [&](const std::u16string& file) { return file.empty() ? file : folder + file; };
    DriverPaths paths{full(record.driverFile), full(record.dataFile), full(record.configFile),
                      full(record.helpFile), {}};
    for (const auto& file : record.dependentFiles) paths.dependent.push_back(full(file));
    return paths;
}

// The members DRIVER_INFO_2W and DRIVER_INFO_3W share.
template <typename Info>
void FillDriverInfo2(InfoPacker& pack, Info& info, const DriverRecord& record, const DriverPaths& paths) {
    info.cVersion = record.version;
    info.pName = pack.AddString(record.name);
    info.pEnvironment = pack.AddString(record.environment);
    info.pDriverPath = pack.AddString(paths.driver);
    info.pDataFile = pack.AddString(paths.data);
    info.pConfigFile = pack.AddString(paths.config);
}

BOOL GetDriverInfo(DWORD level, const DriverRecord& record, LPBYTE buffer, DWORD size, LPDWORD needed) {
    DriverPaths paths = PathsOf(record);
    switch (level) {
    case 2:
        return PackInfo<DRIVER_INFO_2W>(buffer, size, needed, [&](InfoPacker& pack, DRIVER_INFO_2W& info) {
            FillDriverInfo2(pack, info, record, paths);
        });
    case 3:
        return PackInfo<DRIVER_INFO_3W>(buffer, size, needed, [&](InfoPacker& pack, DRIVER_INFO_3W& info) {
            FillDriverInfo2(pack, info, record, paths);
            info.pHelpFile = pack.AddOptionalString(paths.help);
            info.pDependentFiles = pack.AddMultiString(paths.dependent);
            info.pMonitorName = pack.AddOptionalString(record.monitorName);
            info.pDefaultDataType = pack.AddOptionalString(record.defaultDataType);
        });
    default:
        // Any other level fails here without writing to needed or the buffer.
        return Fail(kErrorInvalidLevel);
    }
}

}  // namespace
}  // namespace tavl::platform::spooler

using namespace tavl::platform::spooler;

extern "C" BOOL GetPrinterDriverW(HANDLE printer, LPWSTR environment, DWORD level, LPBYTE buffer,
                                  DWORD size, LPDWORD needed) {
    // The shared pointer keeps the handle's object alive until the call returns.
    std::shared_ptr<PrinterHandle> handle = LookupPrinter(printer);
    PrinterRecord record;
    // The printer is read from the registry by name on each call, so a handle whose printer key
    // can no longer be opened fails as an invalid handle.
    if (!handle || !LoadPrinter(handle->Name(), record)) return Fail(ERROR_INVALID_HANDLE);
    std::u16string wanted = environment && *environment ? environment : kDefaultEnvironment;
    // Only the environment decides whether the folder is empty, so the 3 is just a filler. Testing
    // it before LoadDriver lets an unknown environment report its own error instead of an unknown
    // driver.
    if (DriverFolderOf(wanted, 3).empty()) return Fail(ERROR_INVALID_ENVIRONMENT);
    DriverRecord driver;
    if (!LoadDriver(wanted, record.driverName, driver)) return Fail(ERROR_UNKNOWN_PRINTER_DRIVER);
    return GetDriverInfo(level, driver, buffer, size, needed);
}
