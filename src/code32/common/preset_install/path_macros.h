// Paths of install lists: the path macros, resolving against the driver folder, and the names of a
// settings file's companions.
#pragma once

#include <cstddef>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Expansion modes: the driver reading applies with kExpandForDriver on Windows 2000 or later.
enum : int {
    kExpandForSystem = 0,
    kExpandForDriver = 1,
};

// Expands the path in place (capacity characters, at most 260). A drive-qualified path is kept.
// "%windir%", "%sysdir%", ".\" and a plain name name a file in one fixed folder (driver directory
// or machine settings folder for the driver reading, Windows or system directory for the system
// reading); leading "..\" climb from the system directory. The rest after the macro must stay in
// that folder: no "..", ":" or leading "\\" in it. FALSE when the path is refused or the result
// does not fit; the buffer then holds the empty string.
BOOL ExpandPathMacros(WCHAR* path, size_t capacity, int mode, PrinterContext* context);
// The driver reading (on Windows 2000 or later) and an extension of 1-3 characters.
BOOL ExpandInstallFilePath(WCHAR* path, size_t capacity, PrinterContext* context);
// The system reading.
BOOL ExpandPackagePath(WCHAR* path, size_t capacity, PrinterContext* context);
// A path that is not drive-qualified becomes the driver directory plus the path when that fits;
// returns buffer (260 characters).
WCHAR* ResolveDriverDirPath(WCHAR* buffer, int ignored, PrinterContext* context);

// Flags of MakeDriverSettingsFilePath.
enum : uint32_t {
    kDriverCopyPreset = 0x04,   // extension "tsd"
    kDriverCopyQuality = 0x10,  // extension "tsq"
};
// Driver directory + the file-name part of source (260 characters), with the extension the flags
// choose; FALSE for a null argument or a result that does not fit.
BOOL MakeDriverSettingsFilePath(WCHAR* target, const WCHAR* source, uint32_t flags, PrinterContext* context);
BOOL MakeDriverQualityFilePath(WCHAR* target, const WCHAR* source, PrinterContext* context);
// The source path with the extension "tsd" into target (capacity characters); returns target.
WCHAR* MakePresetFilePath(const WCHAR* source, WCHAR* target, size_t capacity);

}  // namespace tavl
