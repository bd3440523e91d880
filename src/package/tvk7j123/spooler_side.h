// The plug-in's work in the spool folder, which lets no user in: it is done as the spooler (the
// spooler runs the plug-in for the user who prints, its client), and each job file it makes there
// is given to its client to read, the administrators and the system keeping full control.
#pragma once

#include <functional>

#include "platform/base/win_types.h"

namespace tvk7j123 {

// Runs work as the spooler (RevertToPrinterSelf) and takes the client's identity back after;
// work is given the client's token (null where no spooler runs the plug-in: work then runs as the
// caller). The last error work leaves stands.
bool AsSpooler(const std::function<bool(HANDLE client)>& work);

// Gives the job file's reading to the token's user, full control to the administrators and the
// system, and to no one else; false (with the last error) when the file's access cannot be set.
bool GiveJobToClient(const char16_t* path, HANDLE client);

}  // namespace tvk7j123
