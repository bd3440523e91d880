// Printer install: the orchestration run for new printers, connections, first default device
// modes, first conversions and per-user reinstalls, and the package files it puts in place.
#pragma once

#include <cstdint>

#include "common/preset_install/install_lists.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Event kinds of InstallPrinterSettings.
enum : int {
    kInstallFirstDefault = 0,   // the first default device mode (the buffer receives it)
    kInstallFull = 1,           // printer initialisation or a conversion needing a full install
    kInstallConnection = 2,     // a new printer connection on a client
    kInstallPendingSection = 5, // a conversion while an install section is pending (as 0)
    kInstallUserReinstall = 6,  // a per-user reinstall (as 1, reinstalling the bundle)
};
// Feature notifications of an install.
constexpr uint32_t kNotifyInstallDone = 48;
constexpr uint32_t kNotifyConnectionInstalled = 49;
// The parameter of notification 49: a module sets answer to 1 to have the model database written.
struct ConnectionInstallNotification {
    uint32_t eventKind;
    uint32_t answer;
};
static_assert(sizeof(ConnectionInstallNotification) == 8);

// Brings the printer's stored state in line with the installed driver (see the event kinds);
// FALSE only when the printer's context cannot be opened.
BOOL InstallPrinterSettings(HANDLE printer, BYTE* devModeBuffer, int eventKind);
// The model INI, its package files, the model's default bundle's preset and quality files and the
// common-module and application DLLs put in place; TRUE (the copies' results are not reported).
BOOL InstallModelFiles(PrinterContext* context, uint32_t presetFlags);
// Each "Installfiles%u" (1 to "NumInstallfiles", at most 65,534) of the section put in place from
// the driver folder; TRUE.
BOOL InstallPackageFiles(const WCHAR* modelIniPath, const WCHAR* section, PrinterContext* context);

}  // namespace tavl
