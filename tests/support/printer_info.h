// Changing a printer's level-2 information as its administrator does: opened with full access, read,
// edited and stored through the spooler's calls.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/spooler/winspool.h"

namespace tavl::test {

// Opens the printer with PRINTER_ALL_ACCESS, reads its PRINTER_INFO_2W, lets `change` edit it (the
// pointers it sets must live until this returns) and stores it with SetPrinterW.
::testing::AssertionResult ChangePrinterInfo(const char16_t* printerName,
                                             const std::function<void(PRINTER_INFO_2W&)>& change);

}  // namespace tavl::test
