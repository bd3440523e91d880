// Path macros of install lists and the driver-folder companions of settings files.
#include "common/preset_install/path_macros.h"

#include <string>
#include <string_view>

#include "common/base/path_pieces.h"
#include "common/context/printer_context.h"
#include "common/files/folder_paths.h"
#include "common/files/settings_folders.h"
#include "common/system/printer_paths.h"
#include "common/system/system_tests.h"
#include "platform/base/win32.h"

namespace tavl {
namespace {

// Turns the paths written in install lists into full paths inside known folders, and derives the
// names of a settings file's companions. ExpandPathMacros splits a path into a folder choice and a
// rest; FolderPath looks the folder up and PlaceInFolder checks the rest, joins the two and writes
// the result. Refusals there go through Fail, which empties the buffer. The companion methods keep
// only the file name or swap the extension, without macros.
constexpr std::u16string_view kWindowsMacro = u"%windir%";
constexpr std::u16string_view kSystemMacro = u"%sysdir%";
constexpr std::u16string_view kClimb = u"..\\";
constexpr std::u16string_view kHere = u".\\";

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && WideEqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// The rest after a macro names a file inside the folder: no drive, no "..", no second root.
bool StaysInFolder(std::u16string_view rest) {
    if (rest.empty() || IsSeparator(rest[0]) || rest.find(u':') != std::u16string_view::npos) return false;
    size_t start = 0;
    // The bound includes the size itself, so a trailing separator yields one last empty piece;
    // substr accepts that start, but would throw for a larger one.
    while (start <= rest.size()) {
        size_t end = start;
        while (end < rest.size() && !IsSeparator(rest[end])) ++end;
        if (rest.substr(start, end - start) == u"..") return false;
        start = end + 1;
    }
    return true;
}

// The folder a reading names, ending in a backslash; empty when it cannot be found.
enum class Folder { Driver, MachineSettings, Windows, System };

// The buffer starts out zeroed, so a lookup that writes nothing gives an empty path, which
// PlaceInFolder refuses.
std::u16string FolderPath(Folder folder, PrinterContext* context) {
    WCHAR buffer[kPathChars] = {};
    switch (folder) {
        case Folder::Driver: WideCopyN(buffer, kPathChars, GetDriverDirectory(context)); break;
        case Folder::MachineSettings: GetMachineSettingsDirectory(buffer, kPathChars, context); break;
        case Folder::Windows: GetWindowsDirectoryW(buffer, kPathChars); break;
        case Folder::System: QuerySystemDirectory(buffer, kPathChars, context); break;
    }
    std::u16string path(buffer);
    if (!path.empty() && path.back() != u'\\') path += u'\\';
    return path;
}

BOOL Fail(WCHAR* path) {
    path[0] = 0;
    return FALSE;
}

// folder + rest into path when the rest stays in the folder and the whole fits.
BOOL PlaceInFolder(WCHAR* path, size_t capacity, const std::u16string& folder, std::u16string_view rest) {
    if (folder.empty() || !StaysInFolder(rest)) return Fail(path);
    const std::u16string result = folder + std::u16string(rest);
    // Equality is refused as well, because the terminating null needs a place: 260 characters of
    // room take a path of at most 259.
    if (result.size() >= std::min(capacity, kPathChars)) return Fail(path);
    WideCopyN(path, capacity, result.c_str());
    return TRUE;
}

}  // namespace

BOOL ExpandPathMacros(WCHAR* path, size_t capacity, int mode, PrinterContext* context) {
    if (!path || capacity == 0) return FALSE;
    if (IsFullPath(path)) return TRUE;
    // The views below point into this copy, so writing to path cannot change the text being taken
    // apart.
    const std::u16string given(path);
    const bool driver = mode == kExpandForDriver && IsWindows2000OrLater();
    const std::u16string_view text(given);
    if (StartsWithNoCase(text, kWindowsMacro) || StartsWithNoCase(text, kSystemMacro) ||
        StartsWithNoCase(text, kClimb) || StartsWithNoCase(text, kHere)) {
        if (given.size() >= kPathChars) return Fail(path);
    }
    if (StartsWithNoCase(text, kWindowsMacro) || StartsWithNoCase(text, kSystemMacro)) {
        const bool windows = StartsWithNoCase(text, kWindowsMacro);
        // Both macros are 8 characters long, so one length serves for either.
        std::u16string_view rest = text.substr(kWindowsMacro.size());
        // Only one backslash is taken off: "%windir%\inf\a.inf" leaves "inf\a.inf", while a second
        // one stays and makes StaysInFolder refuse the path.
        if (!rest.empty() && rest[0] == u'\\') rest.remove_prefix(1);
        const Folder folder = windows ? (driver ? Folder::Driver : Folder::Windows)
                                      : (driver ? Folder::MachineSettings : Folder::System);
        return PlaceInFolder(path, capacity, FolderPath(folder, context), rest);
    }
    // Climbing starts from the system directory in both modes. The folder is recovered by cutting
    // the rest off the resolved path: if "..\x\a.dll" resolves to "C:\Windows\x\a.dll", 18
    // characters less the 7 of "x\a.dll" leave "C:\Windows\".
    if (StartsWithNoCase(text, kClimb)) {
        std::u16string_view rest = text;
        while (StartsWithNoCase(rest, kClimb)) rest.remove_prefix(kClimb.size());
        WCHAR climbed[kPathChars] = {};
        MakeSystemRelativePath(climbed, kPathChars, path);
        const size_t restChars = rest.size();
        const size_t climbedChars = WideLength(climbed);
        // Covers an unresolved, empty path too, and keeps the subtraction below from wrapping
        // around.
        if (climbedChars <= restChars) return Fail(path);
        return PlaceInFolder(path, capacity, std::u16string(climbed, climbedChars - restChars), rest);
    }
    const std::u16string_view rest = StartsWithNoCase(text, kHere) ? text.substr(kHere.size()) : text;
    return PlaceInFolder(path, capacity, FolderPath(driver ? Folder::Driver : Folder::System, context), rest);
}

// When only the extension test fails, the buffer keeps the expanded path and is not emptied, so
// callers must go by the result.
BOOL ExpandInstallFilePath(WCHAR* path, size_t capacity, PrinterContext* context) {
    return ExpandPathMacros(path, capacity, kExpandForDriver, context) && HasShortExtension(path) ? TRUE : FALSE;
}

BOOL ExpandPackagePath(WCHAR* path, size_t capacity, PrinterContext* context) {
    return ExpandPathMacros(path, capacity, kExpandForSystem, context);
}

// There is no failure result: a path that cannot be resolved comes back unchanged, and a caller
// that needs a full path must test for it.
WCHAR* ResolveDriverDirPath(WCHAR* buffer, int, PrinterContext* context) {
    if (!buffer || IsFullPath(buffer)) return buffer;
    WCHAR resolved[kPathChars] = {};
    MakeDriverFolderPath(resolved, kPathChars, buffer, PrinterHandleOf(context));
    if (resolved[0] && IsFullPath(resolved)) WideCopyN(buffer, kPathChars, resolved);
    return buffer;
}

// The source's own folder is dropped: "C:\x\a.tsr" with kDriverCopyPreset becomes "a.tsd" in the
// driver directory. If both flags are set, the preset extension wins; with neither, the name keeps
// its own.
BOOL MakeDriverSettingsFilePath(WCHAR* target, const WCHAR* source, uint32_t flags, PrinterContext* context) {
    if (!target || !source || !context) return FALSE;
    const std::u16string path = FolderPath(Folder::Driver, context) + FindFileNamePart(source);
    if (path.size() >= kPathChars) return FALSE;
    WideCopyN(target, kPathChars, path.c_str());
    if (flags & kDriverCopyPreset) return ReplaceFileExtension(target, target, u"tsd") ? TRUE : FALSE;
    if (flags & kDriverCopyQuality) return ReplaceFileExtension(target, target, u"tsq") ? TRUE : FALSE;
    return TRUE;
}

BOOL MakeDriverQualityFilePath(WCHAR* target, const WCHAR* source, PrinterContext* context) {
    return MakeDriverSettingsFilePath(target, source, kDriverCopyQuality, context);
}

WCHAR* MakePresetFilePath(const WCHAR* source, WCHAR* target, size_t capacity) {
    if (!target || capacity == 0) return target;
    // Built in a local buffer first, so source and target may be the same memory. A null source or
    // a failed replacement gives an empty target.
    WCHAR path[kPathChars] = {};
    if (source && ReplaceFileExtension(path, source, u"tsd")) {
        WideCopyN(target, capacity, path);
    } else {
        target[0] = 0;
    }
    return target;
}

}  // namespace tavl
