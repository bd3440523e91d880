// Test control of the spooler's jobs: a job that GetJobW then reports for a printer.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace tavl::machine {

// Records job jobId of the printer with its owner and document name; false without the printer.
WINAPI_EXPORT bool AddPrintJob(const std::u16string& printerName, DWORD jobId, const std::u16string& userName,
                               const std::u16string& documentName);

}  // namespace tavl::machine
