// Tests of the system the driver runs on: Windows version and platform, terminal server and
// per-user settings, and whether the caller is an administrator.
#pragma once

#include "platform/base/kernel32.h"

namespace tavl {

struct PrinterContext;

// Refills the process-wide version block through GetVersionExW; returns that call's success.
bool QueryOsVersion();
// A copy of the process-wide version block as the last QueryOsVersion left it.
OSVERSIONINFOW GetOsVersionBlock();
// Major version 5 or higher; false when the version cannot be read. Cached on the first call.
bool IsWindows2000OrLater();
// Version 5.2 or later.
bool IsWindowsServer2003OrLater();
// Major version 6 or higher.
bool IsWindowsVistaOrLater();
// The platform is VER_PLATFORM_WIN32_WINDOWS.
bool IsWindows9xPlatform();
// Version 5.0 with a service-pack major below 4.
bool IsWindows2000BeforeSp4();

// The machine runs terminal services in the mode that needs per-user settings: on Windows Server
// 2003 or later with a printer handle, the driver folder's "TV22J150.dll" answers; otherwise the
// terminal-server suite test. Not cached.
bool IsTerminalServerMode(HANDLE printer);
// Releases the reference the terminal-server test keeps of its library; for the driver's unload.
void ReleaseTerminalServerLibrary();
// IsTerminalServerMode of the first handle asked in the process, cached for the process.
bool IsPerUserSettingsMode(HANDLE printer);

// True without a test for a context whose administrator-test flag is 0; else
// CheckAdministratorAccess.
bool IsUserAdministrator(const PrinterContext* context);
// The caller's effective identity (its impersonation token, else the process's own) passes an
// access check against a descriptor that grants access only to BUILTIN\Administrators. An
// impersonation the caller already had is kept.
bool CheckAdministratorAccess();

// Forgets the cached Windows-2000 and per-user answers, as a fresh process would start. For tests
// and tools that change the machine's answers; the system's own code never calls it.
void ForgetCachedSystemAnswers();

}  // namespace tavl
