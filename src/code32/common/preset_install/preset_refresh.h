// The preset refresh: the user's preset list checked against the model's default bundle, dropping
// default presets whose conditions no longer hold and user presets the current settings refuse.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The file loaded with the preset items does not select a preset number the settings refuse (its
// preset control's first holding alert rule gives no message); a refused file counts as
// compatible. The context's device mode is restored.
BOOL IsPresetFileCompatible(const WCHAR* path, PrinterContext* context);
// The refresh against the bundle at bundle: the list is rebuilt without the dropped rows, then the
// bundle's new defaults are added. With ask set a drop is confirmed first (message 10017; the
// application library never asks); Cancel, or a bundle whose list does not read and expand, gives
// FALSE with the list unchanged.
BOOL RefreshPresetsFromBundle(const WCHAR* bundle, PrinterContext* context, int ask);
// The same with the user's default bundle ("DefaultTst" of the settings INI).
BOOL RefreshPresetsFromDefaults(PrinterContext* context, int ask);

// When the preset refresh runs.
enum : int {
    kRefreshAtDocumentSheet = 0,  // the document property sheet opens
    kRefreshAfterDeviceApply = 1,  // the device settings were applied
    kRefreshAtDeviceSheet = 2,    // the device property sheet opens
};
// The once-per-printer preset refresh, with the notice (message 7004) and, at the document sheet,
// the OPTION page; marks the printer refreshed ("PresetRefresh" in the settings INI and printer
// data) once it ran. TRUE.
BOOL RunPresetRefresh(PrinterContext* context, int mode);

}  // namespace tavl
