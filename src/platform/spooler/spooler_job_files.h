// The job files the spooler keeps for its clients in the spool folder: made and removed by the
// spooler itself (the folder lets no user in), each readable by the client whose job it is, the
// administrators and the system only.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace tavl::platform::spooler {

// Creates the file (creation as CreateFileW's) as the spooler, for writing, and gives the calling
// thread's user (the client) the reading of it; INVALID_HANDLE_VALUE with the last error when it
// cannot be made or secured (nothing is left then).
HANDLE CreateClientJobFile(const std::u16string& path, DWORD creation);
// The spool file of a job: "C:\WINDOWS\system32\spool\PRINTERS\00007.SPL"; empty when the
// system folder cannot be read.
std::u16string JobSpoolPath(DWORD jobId);
// Deletes a job file as the spooler.
bool DeleteJobFile(const std::u16string& path);

}  // namespace tavl::platform::spooler
