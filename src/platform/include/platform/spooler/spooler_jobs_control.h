// Test control of the spooler's jobs: a job that GetJobW then reports for a printer, and a spool file
// the spooler prints as a job of its own.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace tavl::machine {

// Records job jobId of the printer with its owner and document name; false without the printer.
WINAPI_EXPORT bool AddPrintJob(const std::u16string& printerName, DWORD jobId, const std::u16string& userName,
                               const std::u16string& documentName);
// The spooler prints the spool file (a Windows path) as a job of the data type it started, under a
// new job id recorded while it prints, handing it to its print processor as it hands a finished EMF
// job; false, with the print processor's last error, when the job does not print.
WINAPI_EXPORT bool PrintSpoolFileAsJob(const std::u16string& printerName, const std::u16string& spoolPath,
                                       const std::u16string& datatype = u"NT EMF 1.008");

}  // namespace tavl::machine
