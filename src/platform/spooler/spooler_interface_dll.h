// The printer's interface DLL (the configuration file of the printer's driver), loaded by the
// spooler for its calls of the driver's entry points and unloaded when it goes out of scope.
#pragma once

#include <string>

#include "platform/base/kernel32.h"

namespace tavl::platform::spooler {

class InterfaceDll {
public:
    // The configuration file the printer's driver names (GetPrinterDriverW level 2); none loaded
    // when the driver names none or it does not load.
    explicit InterfaceDll(HANDLE printer);
    // The same for the printer of that name, opened with the default access only to find its
    // driver and closed again before the library is used; none loaded when it cannot be opened.
    static InterfaceDll OfPrinterNamed(const std::u16string& printerName);
    // The configuration file of that name in the driver folder, as a driver's registration names it
    // before any printer uses it.
    static InterfaceDll InDriverFolder(const std::u16string& driverFolder, const std::u16string& configFile);

    ~InterfaceDll();
    InterfaceDll(const InterfaceDll&) = delete;
    InterfaceDll& operator=(const InterfaceDll&) = delete;

    // Whether the library was loaded.
    explicit operator bool() const { return module_ != nullptr; }

    // The entry point of that name, or null (the last error says why when the library was loaded).
    template <typename Entry>
    Entry Find(const char* name) const {
        return reinterpret_cast<Entry>(FindEntry(name));
    }

private:
    explicit InterfaceDll(HMODULE module) : module_(module) {}
    FARPROC FindEntry(const char* name) const;

    HMODULE module_ = nullptr;
};

}  // namespace tavl::platform::spooler
