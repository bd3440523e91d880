// Sets a printer's data type as an administrator does in its properties: "NT EMF 1.008" spools its
// jobs as EMF, "RAW" prints them directly.
#pragma once

#include <string>

#include "platform/spooler/winspool.h"

namespace tavl::test {

inline bool SetPrinterDatatype(const std::u16string& printerName, const std::u16string& datatype) {
    std::u16string name = printerName;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, &defaults)) return false;
    PRINTER_INFO_2W info{};
    std::u16string type = datatype;
    info.pDatatype = type.data();
    const bool set = SetPrinterW(printer, 2, reinterpret_cast<LPBYTE>(&info), 0) != FALSE;
    ClosePrinter(printer);
    return set;
}

}  // namespace tavl::test
