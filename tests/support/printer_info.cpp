#include "support/printer_info.h"

#include <vector>

#include "platform/base/kernel32.h"

namespace tavl::test {

::testing::AssertionResult ChangePrinterInfo(const char16_t* printerName,
                                             const std::function<void(PRINTER_INFO_2W&)>& change) {
    HANDLE admin = nullptr;
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &admin, &all)) {
        return ::testing::AssertionFailure() << "OpenPrinterW failed: " << GetLastError();
    }
    DWORD needed = 0;
    GetPrinterW(admin, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    if (!GetPrinterW(admin, 2, info.data(), needed, &needed)) {
        const DWORD error = GetLastError();
        ClosePrinter(admin);
        return ::testing::AssertionFailure() << "GetPrinterW level 2 failed: " << error;
    }
    change(*reinterpret_cast<PRINTER_INFO_2W*>(info.data()));
    const bool stored = SetPrinterW(admin, 2, info.data(), 0);
    const DWORD error = GetLastError();
    ClosePrinter(admin);
    if (!stored) return ::testing::AssertionFailure() << "SetPrinterW level 2 failed: " << error;
    return ::testing::AssertionSuccess();
}

}  // namespace tavl::test
