// Applying the install INI and the default settings bundles while a printer is installed: the
// three steps the install orchestration runs in order.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Event kind of a rename, for ApplyModelDefaultBundle.
constexpr int kInstallEventRename = -1;

// The printer's install section: its bundle's preset and quality files (or, with work but no
// bundle, the "BatchInstallDone" markers), the user code and identity keys and the spool folder
// of the model INI and the install INI. FALSE when the install INI is missing or the section had
// work but named no bundle.
BOOL ApplyInstallIniSettings(PrinterContext* context);
// The bundle the install section names (or, for a per-user reinstall after a batch install, the
// one the settings INI recorded) loaded into the context, keeping identity values set before it;
// its presets, qualities, custom sizes and stamps; the job values sent. Markers are written and
// "DefaultTst" deleted whenever a name was found. FALSE when nothing was applied.
BOOL ApplyDefaultBundle(uint32_t presetFlags, PrinterContext* context, int reinstall);
// The model INI's ".tsb" bundle's presets and qualities; the "BatchInstallDone" markers say
// whether that worked; "DefaultTstName" and "BatchInstallDone" leave the install section. TRUE.
BOOL ApplyModelDefaultBundle(uint32_t presetFlags, int eventKind, PrinterContext* context);

}  // namespace tavl
