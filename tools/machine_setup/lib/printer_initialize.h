// The spooler's last step of adding a printer: the driver's interface DLL initialises it.
#pragma once

#include <string>

namespace tavl::setup {

// Loads the printer's interface DLL from its driver and calls DrvPrinterEvent with
// PRINTER_EVENT_INITIALIZE, as the spooler does once a new printer was added; the driver then
// installs the printer's settings (model lists, default bundle, presets and qualities, expander
// programs). False, with the reason in the report, when the DLL or its entry cannot be found or the
// driver refuses.
bool InitializePrinter(const char16_t* printerName, std::string& report);

}  // namespace tavl::setup
