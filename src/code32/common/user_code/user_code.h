// The job's user code (tdmLogCode) kept in the common-module INI "TV22J170.ini", taken from a
// shared printer's server, or supplied by the user-code provider DLL named in the registry.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct UserCodeProviderClient;

// ---- Behind the model's switch (IsUserCodeEnabled): with it off they return at once -----------
// Asks the provider; UserCodeDll and UserCodeDll2 on when it answered, else off.
void QueryUserCodeProvider(PrinterContext* context);
// The device-mode merge's defaults: a remote printer whose server supplies the code keeps it, any
// other takes the INI's. 1, or 0 on allocation failure (1 with the switch off).
int LoadUserCodeDefaults(PrinterContext* context);
// When the sheets are applied: the INI gets the provider's code when one was supplied.
void SaveUserCodeSettings(PrinterContext* context);
// At installation: the printer's section of the INI brought in line. 1, or 0 on allocation failure.
int SyncUserCodeAtInstall(PrinterContext* context);

// ---- Always available ----------------------------------------------------------------------
// A shared printer's server code ("ServerUse", "UserCodeUse", "UserCode" printer data), else the
// INI's; 0 for a remote printer or on allocation failure.
int LoadPrinterUserCode(PrinterContext* context);
// The INI's code into the settings (sections written when missing); 1, or 0 on allocation failure.
int LoadCommonIniUserCode(PrinterContext* context);
// The settings' code into the INI (local printers, and remote ones whose server does not supply
// it); 1, or 0 on allocation failure.
int WriteUserCodeToCommonIni(PrinterContext* context);
// One question to the provider; 1 when it answered (with a code or with none), else 0.
int QueryProviderUserCode(PrinterContext* context);
// The provider DLL named in the registry, loaded with its three entries: 0, or 2 for no provider.
int LoadUserCodeProvider(UserCodeProviderClient* client, PrinterContext* context);
// Loads and opens the provider (0 when open), and closes and frees it.
int OpenUserCodeProvider(PrinterContext* context);
int CloseUserCodeProvider(PrinterContext* context);

// The bodies the switch guards, for callers that decide the switch themselves.
void QueryUserCodeProviderEnabled(PrinterContext* context);
int LoadUserCodeDefaultsEnabled(PrinterContext* context);
void SaveUserCodeSettingsEnabled(PrinterContext* context);
int SyncUserCodeAtInstallEnabled(PrinterContext* context);

}  // namespace tavl
