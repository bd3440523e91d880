// AddPrinterDriverExW: an administrator registers a driver whose files lie in the printer-driver
// folder; added over a registered driver of its name, the spooler then upgrades each of its printers
// through the new interface DLL's DrvUpgradePrinter, as Windows' spooler does.
#include <vector>

#include "files/file_errors.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/machine/machine_control.h"
#include "platform/security/advapi32.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "security/security_token.h"
#include "spooler/spooler_interface_dll.h"
#include "spooler/spooler_start.h"
#include "spooler/spooler_store.h"

namespace tavl::platform::spooler {
namespace {

using UpgradePrinterEntry = BOOL (*)(DWORD, LPBYTE);

constexpr DWORD kTakenCopyFlags = APD_COPY_ALL_FILES | APD_COPY_NEW_FILES;

// The file-name part of a name or full path; the spooler looks for it in the driver folder.
std::u16string FileNameOf(const WCHAR* path) {
    if (!path) return {};
    const std::u16string text(path);
    const size_t slash = text.find_last_of(u"\\/");
    return slash == std::u16string::npos ? text : text.substr(slash + 1);
}

std::vector<std::u16string> MultiStringNames(const WCHAR* multi) {
    std::vector<std::u16string> names;
    for (const WCHAR* at = multi; at && *at; at += std::char_traits<char16_t>::length(at) + 1) {
        names.push_back(FileNameOf(at));
    }
    return names;
}

// The registration the info asks for; false (with the error) when it cannot be one.
bool ReadDriverInfo(DWORD level, const BYTE* info, machine::DriverSetup& driver) {
    if (level != 2 && level != 3) return Fail(kErrorInvalidLevel);
    if (!info) return Fail(ERROR_INVALID_PARAMETER);
    // Level 3 begins with level 2's members.
    const auto* base = reinterpret_cast<const DRIVER_INFO_2W*>(info);
    if (!base->pName || !*base->pName || !base->pDriverPath || !*base->pDriverPath) return Fail(ERROR_INVALID_PARAMETER);
    driver.name = base->pName;
    if (base->pEnvironment && *base->pEnvironment) driver.environment = base->pEnvironment;
    driver.version = base->cVersion;
    driver.driverFile = FileNameOf(base->pDriverPath);
    driver.dataFile = FileNameOf(base->pDataFile);
    driver.configFile = FileNameOf(base->pConfigFile);
    if (level == 3) {
        const auto* extra = reinterpret_cast<const DRIVER_INFO_3W*>(info);
        driver.helpFile = FileNameOf(extra->pHelpFile);
        driver.dependentFiles = MultiStringNames(extra->pDependentFiles);
        driver.monitorName = extra->pMonitorName ? extra->pMonitorName : u"";
        driver.defaultDataType = extra->pDefaultDataType ? extra->pDefaultDataType : u"";
    }
    if (DriverFolderOf(driver.environment, driver.version).empty()) return Fail(ERROR_INVALID_ENVIRONMENT);
    return true;
}

// Every file the registration names lies in the driver folder, but for the help file, which no call of
// the spooler opens (the sample package names one by its language only).
bool FilesAreInPlace(const machine::DriverSetup& driver, const std::u16string& folder) {
    std::vector<std::u16string> files = {driver.driverFile, driver.dataFile, driver.configFile};
    files.insert(files.end(), driver.dependentFiles.begin(), driver.dependentFiles.end());
    for (const std::u16string& file : files) {
        if (file.empty()) continue;
        const DWORD attributes = GetFileAttributesW((folder + u'\\' + file).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return Fail(ERROR_FILE_NOT_FOUND);
        }
    }
    return true;
}

// The spooler upgrades each printer of the driver through the new interface DLL, as itself.
void UpgradePrinters(const machine::DriverSetup& driver, const std::u16string& folder) {
    const std::vector<std::u16string> printers = PrinterNames(driver.name);
    if (printers.empty() || driver.configFile.empty()) return;
    const SystemIdentityScope spooler;
    RunDriversAsSpooler([&] {
        const InterfaceDll dll = InterfaceDll::InDriverFolder(folder, driver.configFile);
        const auto upgrade = dll.Find<UpgradePrinterEntry>("DrvUpgradePrinter");
        if (!upgrade) return;
        const auto full = [&](const std::u16string& file) { return file.empty() ? file : folder + u'\\' + file; };
        std::u16string driverPath = full(driver.driverFile), dataFile = full(driver.dataFile);
        std::u16string configFile = full(driver.configFile), helpFile = full(driver.helpFile);
        std::u16string environment = driver.environment, name = driver.name, oldFolder = folder;
        std::u16string monitor = driver.monitorName, datatype = driver.defaultDataType;
        std::u16string dependent;
        for (const std::u16string& file : driver.dependentFiles) dependent += full(file) + u'\0';
        dependent += u'\0';
        const auto text = [](std::u16string& value) { return value.empty() ? nullptr : value.data(); };
        for (std::u16string printer : printers) {
            // The old files are not kept apart: they were replaced in the driver folder itself.
            DRIVER_UPGRADE_INFO_2 second{printer.data(), oldFolder.data(), driver.version, name.data(),
                                         environment.data(), driverPath.data(), text(dataFile),
                                         text(configFile), text(helpFile), dependent.data(), text(monitor),
                                         text(datatype), nullptr};
            if (upgrade(2, reinterpret_cast<LPBYTE>(&second))) continue;
            DRIVER_UPGRADE_INFO_1 first{printer.data(), oldFolder.data()};
            upgrade(1, reinterpret_cast<LPBYTE>(&first));
        }
    });
}

}  // namespace
}  // namespace tavl::platform::spooler

using namespace tavl::platform::spooler;
using tavl::platform::Fail;

extern "C" BOOL AddPrinterDriverExW(LPWSTR server, DWORD level, LPBYTE info, DWORD copyFlags) {
    if (server && *server) return Fail(ERROR_INVALID_NAME);
    tavl::machine::DriverSetup driver;
    if (!ReadDriverInfo(level, info, driver)) return FALSE;
    if ((copyFlags & ~kTakenCopyFlags) != 0) return Fail(ERROR_INVALID_PARAMETER);
    if (!tavl::platform::EffectiveUser().administrator) return Fail(ERROR_ACCESS_DENIED);
    const std::u16string folder = DriverFolderOf(driver.environment, driver.version);
    if (!FilesAreInPlace(driver, folder)) return FALSE;
    DriverRecord before;
    const bool upgrades = LoadDriver(driver.environment, driver.name, before);
    if (!tavl::machine::InstallDriver(driver)) return FALSE;
    if (upgrades) UpgradePrinters(driver, folder);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
