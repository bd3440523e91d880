// The folder a machine is set up in: a new or empty folder becomes a fresh machine root; a machine
// root set up before is refreshed and keeps the answers its user set in machine.ini; any other
// folder is refused, so that the setup never writes into a folder of the user's.
#pragma once

#include <string>

namespace tavl::setup {

// Prepares hostPath as described above and selects it for this process. The report says what was
// made and what of machine.ini was kept, or why the folder was refused.
bool PrepareMachineFolder(const std::string& hostPath, std::string& report);

// The record of a setup that has not finished, kept in the selected machine root: written before a
// setup makes a machine or installs a printer, removed when the printer is installed and
// initialised. A machine root that holds it is finished by the next setup and refused by the other
// tools.
bool IsSetupUnfinished();
bool MarkSetupUnfinished();
bool MarkSetupFinished();

}  // namespace tavl::setup
