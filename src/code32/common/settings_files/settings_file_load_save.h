// Loading a settings file into a context and saving a context's settings into one.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Loads the part of the file that mask selects (kPartRead is added). A whole-settings load or one
// with kPartDriverSection first looks for a section named after the driver and takes it when it has
// a "TstVersion". A refused quality file is installed again from the driver's copy. A whole load
// then brings the custom sizes, stamp and quality entries, the OS-dependent colour settings and the
// device mode in line with what was loaded. FALSE when a transfer failed; GetLoadStatus tells why.
BOOL LoadSettingsFile(HANDLE printer, const WCHAR* path, uint32_t mask, PrinterContext* context);
// Saves the part of the settings that mask selects (kPartWrite is added); kPartLanguageSection
// saves under the language code, a whole-settings save under the driver name. Whole and preset
// saves write the settings with the current custom sizes, stamp and quality brought in, and leave
// the context as it was.
BOOL SaveSettingsFile(HANDLE printer, const WCHAR* path, uint32_t mask, PrinterContext* context);

// The workers, holding the settings mutex for the whole transfer.
BOOL LoadSettingsFileCore(HANDLE printer, const WCHAR* path, uint32_t mask, PrinterContext* context);
BOOL SaveSettingsFileCore(HANDLE printer, const WCHAR* path, uint32_t mask, PrinterContext* context);

}  // namespace tavl
