// The files of a printer's driver as the spooler names them, for the programs that load them.
#pragma once

#include <string>

#include "platform/base/kernel32.h"

namespace tavl::setup {

// The interface DLL (DRIVER_INFO_2's configuration file) of the printer's driver; empty when it
// cannot be read.
std::u16string ConfigFileOf(const char16_t* printerName);

// Loads the file of that name from the folder of the printer's driver files (where the interface
// DLL lies), as an application loads a library of the driver; null when it cannot.
HMODULE LoadDriverFolderLibrary(const char16_t* printerName, const char16_t* fileName);

// The printer a tool was asked for: the named one (ASCII), or the sample printer when none was.
std::string ChosenPrinterName(const std::string& named);
// LoadDriverFolderLibrary for a printer named in ASCII.
HMODULE LoadDriverFolderLibrary(const std::string& printerName, const char16_t* fileName);

// The library's export of that name as the entry's type; false when it has none.
template <typename Entry>
bool ResolveEntry(HMODULE module, const char* name, Entry& entry) {
    entry = reinterpret_cast<Entry>(GetProcAddress(module, name));
    return entry != nullptr;
}

}  // namespace tavl::setup
