// The spooler's driver calls: GetPrinterDriverW levels 1 to 6, with full paths in the
// printer-driver folder.
#include "files/file_errors.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winspool.h"
#include "spooler/spooler_packing.h"
#include "spooler/spooler_store.h"

namespace tavl::platform::spooler {
namespace {

// A driver's files as full paths in its printer-driver folder.
struct DriverPaths {
    std::u16string driver;
    std::u16string data;
    std::u16string config;
    std::u16string help;
    std::vector<std::u16string> dependent;
};

DriverPaths PathsOf(const DriverRecord& record) {
    std::u16string folder = DriverFolderOf(record.environment, record.version) + u'\\';
    auto full = [&](const std::u16string& file) { return file.empty() ? file : folder + file; };
    DriverPaths paths{full(record.driverFile), full(record.dataFile), full(record.configFile),
                      full(record.helpFile), {}};
    for (const auto& file : record.dependentFiles) paths.dependent.push_back(full(file));
    return paths;
}

// The members levels 2 to 6 share.
template <typename Info>
void FillDriverFiles(InfoPacker& pack, Info& info, const DriverRecord& record, const DriverPaths& paths) {
    info.cVersion = record.version;
    info.pName = pack.AddString(record.name);
    info.pEnvironment = pack.AddString(record.environment);
    info.pDriverPath = pack.AddString(paths.driver);
    info.pDataFile = pack.AddString(paths.data);
    info.pConfigFile = pack.AddString(paths.config);
}

// The further members levels 3, 4 and 6 share. The spooler keeps no previous names of a driver.
template <typename Info>
void FillDriverExtras(InfoPacker& pack, Info& info, const DriverRecord& record, const DriverPaths& paths) {
    FillDriverFiles(pack, info, record, paths);
    info.pHelpFile = pack.AddOptionalString(paths.help);
    info.pDependentFiles = pack.AddMultiString(paths.dependent);
    info.pMonitorName = pack.AddOptionalString(record.monitorName);
    info.pDefaultDataType = pack.AddOptionalString(record.defaultDataType);
    if constexpr (requires { info.pszzPreviousNames; }) info.pszzPreviousNames = nullptr;
}

BOOL GetDriverInfo(DWORD level, const DriverRecord& record, LPBYTE buffer, DWORD size, LPDWORD needed) {
    DriverPaths paths = PathsOf(record);
    switch (level) {
    case 1:
        return PackInfo<DRIVER_INFO_1W>(buffer, size, needed, [&](InfoPacker& pack, DRIVER_INFO_1W& info) {
            info.pName = pack.AddString(record.name);
        });
    case 2:
        return PackInfo<DRIVER_INFO_2W>(buffer, size, needed, [&](InfoPacker& pack, DRIVER_INFO_2W& info) {
            FillDriverFiles(pack, info, record, paths);
        });
    case 3:
        return PackInfo<DRIVER_INFO_3W>(buffer, size, needed, [&](InfoPacker& pack, DRIVER_INFO_3W& info) {
            FillDriverExtras(pack, info, record, paths);
        });
    case 4:
        return PackInfo<DRIVER_INFO_4W>(buffer, size, needed, [&](InfoPacker& pack, DRIVER_INFO_4W& info) {
            FillDriverExtras(pack, info, record, paths);
        });
    case 5:
        // A version-3 driver runs in user mode; no file was upgraded since the spooler started.
        return PackInfo<DRIVER_INFO_5W>(buffer, size, needed, [&](InfoPacker& pack, DRIVER_INFO_5W& info) {
            FillDriverFiles(pack, info, record, paths);
            info.dwDriverAttributes = DRIVER_USERMODE;
            info.dwConfigVersion = 0;
            info.dwDriverVersion = 0;
        });
    case 6:
        // The installation record (date, version, maker, provider) comes from an INF, which a
        // driver registered here has none of: zero and null.
        return PackInfo<DRIVER_INFO_6W>(buffer, size, needed, [&](InfoPacker& pack, DRIVER_INFO_6W& info) {
            FillDriverExtras(pack, info, record, paths);
        });
    default:
        return Fail(kErrorInvalidLevel);
    }
}

}  // namespace
}  // namespace tavl::platform::spooler

using namespace tavl::platform::spooler;
using tavl::platform::Fail;

extern "C" BOOL GetPrinterDriverW(HANDLE printer, LPWSTR environment, DWORD level, LPBYTE buffer,
                                  DWORD size, LPDWORD needed) {
    std::shared_ptr<PrinterHandle> handle = LookupPrinter(printer);
    if (!handle) return Fail(ERROR_INVALID_HANDLE);
    const std::u16string wanted = environment && *environment ? environment : kDefaultEnvironment;
    DriverRecord driver;
    const PrinterDriverLoad load = LoadPrinterDriver(handle->Name(), wanted, driver);
    if (load == PrinterDriverLoad::NoPrinter) return Fail(ERROR_INVALID_HANDLE);
    if (DriverFolderOf(wanted, 3).empty()) return Fail(ERROR_INVALID_ENVIRONMENT);
    if (load == PrinterDriverLoad::NoDriver) return Fail(ERROR_UNKNOWN_PRINTER_DRIVER);
    return GetDriverInfo(level, driver, buffer, size, needed);
}
