// Building an emulated machine with the sample printer: shared by the setup tool and the tests.
#pragma once

#include <string>

namespace tavl::setup {

// The sample printer's names.
inline constexpr char16_t kSamplePrinterName[] = u"TAVL Office 5000";
inline constexpr char16_t kSampleDriverName[] = u"TAVL Office 5000 Driver";

// Creates a machine root at hostPath (a new or empty folder), or refreshes the machine root there
// keeping what its user set in machine.ini, selects it for this process, copies the driver package
// into the printer-driver folder and installs the sample printer. A folder that is neither is
// refused. The report says what was made and kept, or what failed.
bool SetUpSampleMachine(const std::string& hostPath, std::string& report);

// Selects the machine root at hostPath for this process, as the tools that work on one do; false,
// with "TOOL: PATH: not a machine root" on standard error, when the folder is none.
bool SelectMachineRoot(const char* toolName, const std::string& hostPath);

// Installs the sample printer into the machine this process has selected, with the package files
// found relative to the running program (package_sources.h).
bool InstallSamplePrinter(std::string& report);

}  // namespace tavl::setup
