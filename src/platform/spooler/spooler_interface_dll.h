// The printer's interface DLL (the configuration file of the printer's driver), loaded by the
// spooler for one call of its entry points and unloaded after.
#pragma once

#include <vector>

#include "platform/base/kernel32.h"
#include "platform/spooler/winspool.h"

namespace tavl::platform::spooler {

class InterfaceDll {
public:
    explicit InterfaceDll(HANDLE printer) {
        DWORD needed = 0;
        GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
        if (needed < sizeof(DRIVER_INFO_2W)) return;
        std::vector<BYTE> buffer(needed);
        if (!GetPrinterDriverW(printer, nullptr, 2, buffer.data(), needed, &needed)) return;
        const auto* info = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
        if (info->pConfigFile) module_ = LoadLibraryW(info->pConfigFile);
    }
    ~InterfaceDll() {
        if (module_) FreeLibrary(module_);
    }
    InterfaceDll(const InterfaceDll&) = delete;
    InterfaceDll& operator=(const InterfaceDll&) = delete;

    // The entry point of that name, or null (the last error says why).
    template <typename Entry>
    Entry Find(const char* name) const {
        return module_ ? reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name))) : nullptr;
    }

private:
    HMODULE module_ = nullptr;
};

}  // namespace tavl::platform::spooler
