// The folder a machine is set up in: a new or empty folder becomes a fresh machine root; a machine
// root set up before is refreshed and keeps the answers its user set in machine.ini; any other
// folder is refused, so that the setup never writes into a folder of the user's.
#pragma once

#include <filesystem>
#include <string>

namespace tavl::setup {

// Prepares hostPath as described above and selects it for this process. The report says what was
// made and what of machine.ini was kept, or why the folder was refused.
bool PrepareMachineFolder(const std::string& hostPath, std::string& report);

// The record of a setup that has not finished, kept in the selected machine root, and what it left
// to do: written before a setup makes a machine or installs a printer (Install: the printer's
// initialisation is left), or before a setup on a finished machine replaces its first file (Upgrade:
// the driver's upgrade is left), and removed when the setup's work is whole. A machine root that holds
// it is finished by the next setup and refused by the other tools. One that does not say Upgrade is
// taken as Install, so the Install record is written in place (a part of it is one) and the Upgrade
// record put in place whole. Marking a machine as it is marked already writes nothing.
enum class Unfinished { No, Install, Upgrade };
Unfinished SetupUnfinished();
bool MarkSetupUnfinished(Unfinished left = Unfinished::Install);
bool MarkSetupFinished();

// Puts text in place as the whole host file at path (the setup's own files in the machine root):
// written beside it and renamed over it, so that a run killed meanwhile leaves the old file or the
// new one. False when it cannot.
bool PutWholeHostFile(const std::filesystem::path& path, const std::string& text);

}  // namespace tavl::setup
