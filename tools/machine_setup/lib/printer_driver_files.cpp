// The files of a printer's driver (see printer_driver_files.h).
#include "printer_driver_files.h"

#include <vector>

#include "machine_setup.h"
#include "platform/spooler/winspool.h"

namespace tavl::setup {

std::u16string ConfigFileOf(const char16_t* printerName) {
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return {};
    DWORD needed = 0;
    GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    std::u16string path;
    if (needed && GetPrinterDriverW(printer, nullptr, 2, buffer.data(), needed, &needed)) {
        const auto* info = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
        if (info->pConfigFile) path = info->pConfigFile;
    }
    ClosePrinter(printer);
    return path;
}

HMODULE LoadDriverFolderLibrary(const char16_t* printerName, const char16_t* fileName) {
    const std::u16string configFile = ConfigFileOf(printerName);
    if (configFile.empty()) return nullptr;
    const std::u16string path = configFile.substr(0, configFile.find_last_of(u'\\') + 1) + fileName;
    return LoadLibraryW(path.c_str());
}

std::string ChosenPrinterName(const std::string& named) {
    if (!named.empty()) return named;
    const std::u16string sample(kSamplePrinterName);
    return std::string(sample.begin(), sample.end());
}

HMODULE LoadDriverFolderLibrary(const std::string& printerName, const char16_t* fileName) {
    const std::u16string wide(printerName.begin(), printerName.end());
    return LoadDriverFolderLibrary(wide.c_str(), fileName);
}

}  // namespace tavl::setup
