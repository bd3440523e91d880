// Default settings bundles: where their names come from, which files qualify, and loading a
// bundle's settings, presets, qualities, custom sizes and stamps into a context.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/preset_install/install_lists.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// "DefaultTst" of the printer's install INI section into buffer (260 characters); FALSE unless the
// INI path is drive-qualified and the key is non-empty.
BOOL GetInstallDefaultBundleName(WCHAR* buffer, PrinterContext* context);
// "DefaultTst" of the model INI's language section into buffer (capacity characters); FALSE when
// none is named.
BOOL GetModelDefaultBundleName(PrinterContext* context, WCHAR* buffer, size_t capacity);
// "DefaultTst" of the printer's section of the settings INI; the same rules.
BOOL GetUserDefaultBundleName(WCHAR* buffer, PrinterContext* context);
// The file name has a stem and a 1-3 character extension and the file exists.
bool IsUsableSettingsFile(const WCHAR* path);
// IsUsableSettingsFile, and the extension is "tsb" (any case).
bool IsBundleFile(const WCHAR* path);

// The bundle's printer-level items, then its preset and quality files with flags plus 1; TRUE when
// both installs succeed.
BOOL ApplyBundlePresetsAndQualities(const WCHAR* bundlePath, const WCHAR* section, uint32_t flags,
                                    PrinterContext* context);
// The bundle's settings and printer-level items; tdmPresentUIMode then follows tdmUIModeChange. TRUE.
BOOL LoadBundleIntoContext(const WCHAR* bundlePath, const WCHAR* section, PrinterContext* context);
// The bundle's custom sizes ("FreeSizeCount" entries, at most the user slots) and stamps
// ("StampCount" entries) saved as the printer's own. TRUE.
BOOL LoadBundleFreeSizes(const WCHAR* bundlePath, const WCHAR* section, PrinterContext* context);
BOOL LoadBundleStamps(const WCHAR* bundlePath, const WCHAR* section, PrinterContext* context);

}  // namespace tavl
