// The spooler's start on a machine root and its run of a printer's driver, so that what the drivers
// make in the spooler's scope (their locks) is the spooler's before any user's program runs.
#pragma once

#include <functional>
#include <string>

namespace tavl::platform::spooler {

// On Windows the spooler starts with the machine, before any user, and runs the driver of every
// printer it has. Here it runs inside the users' processes, so its start is made good before the
// first named mutex that code outside the spooler's scope opens in a process on a machine root: when
// the machine's record of the spooler's objects does not name every printer the spooler set up (its
// default device mode stored), or a lock file it names is gone, the spooler runs each such printer's
// driver (RunPrinterDriverAsSpooler) and records what they opened. A printer whose add stopped
// before its driver ran is left to an administrator's next use. Once per process and machine root;
// safe against other processes doing the same and kills (the record is replaced whole, and written
// only after the drivers ran).
void EnsureSpoolerStarted();

// What the spooler runs of a printer's driver, in its scope: when the printer has no default device
// mode yet and the caller may administer it, the driver's default (DrvConvertDevMode with
// CDM_DRIVER_DEFAULT) stored as the printer's, as the spooler does when it adds a printer; then the
// datatypes the driver produces (DC_DATATYPE_PRODUCED). True when the printer has a default device
// mode afterwards (its driver has set it up).
bool RunPrinterDriverAsSpooler(const std::u16string& printerName);

// The spooler adds a printer: its name leaves the record before the printer's key is written.
void ForgetPrinterInSpoolerRecord(const std::u16string& printerName);
// ... and once the key is written, its driver runs at once and the record takes what it opened.
void RunDriverOfAddedPrinter(const std::u16string& printerName);

// Runs drivers' code the spooler runs for work of its own (a driver's upgrade of its printers), in its
// scope: the record takes what they opened, as the spooler keeps it.
void RunDriversAsSpooler(const std::function<void()>& work);

}  // namespace tavl::platform::spooler
