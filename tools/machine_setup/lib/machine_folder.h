// The folder a machine is set up in: a new or empty folder becomes a fresh machine root; a machine
// root set up before is refreshed and keeps the answers its user set in machine.ini; any other
// folder is refused, so that the setup never writes into a folder of the user's.
#pragma once

#include <string>

namespace tavl::setup {

// Prepares hostPath as described above and selects it for this process. The report says what was
// made and what of machine.ini was kept, or why the folder was refused.
bool PrepareMachineFolder(const std::string& hostPath, std::string& report);

}  // namespace tavl::setup
