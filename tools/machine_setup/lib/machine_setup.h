// Building an emulated machine with the sample printer: shared by the setup tool and the tests.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "package_record.h"

namespace tavl::setup {

// The sample printer's names.
inline constexpr char16_t kSamplePrinterName[] = u"TAVL Office 5000";
inline constexpr char16_t kSampleDriverName[] = u"TAVL Office 5000 Driver";

// The language of the Windows a machine stands for.
enum class MachineLanguage { English, Japanese };

// Gives the machine this process has selected the answers of a Windows in that language (English:
// ANSI code page 1252 and the user locale 0x0409; Japanese: 932 and 0x0411) and saves them in its
// machine.ini, so that every program of the machine sees them. The package's language follows the
// machine's when the sample printer is installed, so a language is given before. False when
// machine.ini cannot be written.
bool SetMachineLanguage(MachineLanguage language);

// Creates a machine root at hostPath (a new or empty folder), or refreshes the machine root there
// keeping what its user set in machine.ini, selects it for this process, copies the driver package
// into the printer-driver folder and installs the sample printer, which its driver then
// initialises. With a language, the machine is given it first; without, it keeps its own (a new
// machine's is English). A folder that is neither is refused. The report says what was made and
// kept, or what failed.
bool SetUpSampleMachine(const std::string& hostPath, std::string& report,
                        std::optional<MachineLanguage> language = std::nullopt);

// Selects the machine root at hostPath for this process, as the tools that work on one do; false,
// with "TOOL: PATH: not a machine root" on standard error, when the folder is none.
bool SelectMachineRoot(const char* toolName, const std::string& hostPath);

// How an install over a machine set up before goes, and what it did.
struct PackageInstall {
    // The package the last setup put in place (package_record.h): a file whose installed bytes
    // differ from the package's is replaced only when the package's changed since (or none is
    // recorded for it), so what the driver wrote into a package file stays. Null: every file that
    // differs is replaced.
    const PackageRecord* installed = nullptr;
    // Receives the digest of every package file when not null: the record of this install, written
    // into the machine root (when it differs from installed) as soon as the files are in place.
    PackageRecord* record = nullptr;
    // Called once before the first file is replaced or added; false stops the install.
    std::function<bool()> beforeReplacing;
    // Registers the driver again (its printers upgraded) even when no file changed: the upgrade of a
    // setup that stopped half-way.
    bool registerAgain = false;
    // The run finishes a setup that stopped half-way: the copy of the application library the driver
    // keeps in the system folder, when it holds the package's bytes, gets the attributes the driver
    // gives its copy (a setup killed between the driver's two attribute writes left others).
    bool finishing = false;
    // Set when a file was replaced or added.
    bool replaced = false;
};

// Installs the sample printer into the machine this process has selected, with the package files
// found relative to the running program (package_sources.h): the files that differ put in place
// whole, the package's programs recorded, the driver registered (AddPrinterDriverExW) when a file
// changed, its help file changed or it has no printer yet, and the printer added. The driver is
// registered with the package's help file of the machine's language (its user locale: Japanese or
// else English), as the package's installer chooses it; the driver takes the printer's language
// from that file's name. Registered over an older version, the driver upgrades its printers
// (DrvUpgradePrinter, through the spooler); the copy of the application library the driver keeps in
// the system folder is then made the package's, as the package's installer leaves it.
bool InstallSamplePrinter(std::string& report);
bool InstallSamplePrinter(std::string& report, PackageInstall& install);

}  // namespace tavl::setup
