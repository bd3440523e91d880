// What the preset and quality lists share: their section, entry files and new user file names.

#include "common/settings_files/user_list_files.h"

#include <iterator>
#include <string>

#include "common/base/path_pieces.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_steps.h"
#include "common/files/settings_folders.h"
#include "common/ini/ini_access.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/settings_files/settings_file_transfer.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Keeps list values in one section, named after the printer, of the per-printer settings INI, and
// hands out names for new user files. Reads go through ReadListValue, which empties the buffer
// first; paths then pass a text-only filter and counts a digit parser. Since the INI text is not
// taken at its word, a path that fails the filter reaches the caller as empty, just like an absent
// key. New names are found by probing numbered files in the folder that fits the context's scope.
constexpr const WCHAR* kSettingsFileExtensions[] = {u"tst", u"tsd", u"tsr", u"tsq", u"tsb"};
constexpr int kLastUserFileNumber = 9999;
constexpr size_t kCountChars = 16;

bool IsSeparator(WCHAR c) { return c == u'\\' || c == u'/'; }

bool HasSettingsFileExtension(const WCHAR* path) {
    int length = 0;
    const WCHAR* extension = FindFileExtension(path, &length);
    // The extension pointer stands just past the dot, so index -1 must hold that dot.
    if (extension == nullptr || length != 3 || extension[-1] != u'.') return false;
    for (const WCHAR* accepted : kSettingsFileExtensions) {
        if (WideCompareNoCaseN(extension, accepted, 3) == 0) return true;
    }
    return false;
}

// Only a component that is exactly ".." counts: "C:\a\..\b.tst" is caught, "C:\a..b\c.tst" is not.
bool HasParentComponent(const WCHAR* path) {
    for (const WCHAR* part = path; *part != 0;) {
        const WCHAR* end = part;
        while (*end != 0 && !IsSeparator(*end)) ++end;
        if (end - part == 2 && part[0] == u'.' && part[1] == u'.') return true;
        part = *end != 0 ? end + 1 : end;
    }
    return false;
}

// path lies below folder: folder, a backslash, then at least one more character.
bool IsInsideFolder(const WCHAR* path, const WCHAR* folder) {
    const size_t length = WideLength(folder);
    if (length == 0 || WideCompareNoCaseN(path, folder, length) != 0) return false;
    const bool folderEndsWithSeparator = IsSeparator(folder[length - 1]);
    const WCHAR* rest = folderEndsWithSeparator ? path + length : path + length + 1;
    // Without this test a sibling folder would match: for folder "C:\Set", the path
    // "C:\Settings\a.tst" shares all 6 characters, but index 6 holds 't', not a backslash.
    if (!folderEndsWithSeparator && path[length] != u'\\') return false;
    return *rest != 0;
}

}  // namespace

const WCHAR* GetPrinterSection(PrinterContext* context) { return GetPrinterName(context); }

WCHAR* CopyPrinterSection(HANDLE printer, WCHAR* buffer, size_t limit) {
    return CopyPrinterName(printer, buffer, limit);
}

bool IsAcceptedListFilePath(PrinterContext* context, const WCHAR* path) {
    // The folder tests below compare text without resolving it, so ".." must be refused first;
    // "C:\Set\..\x.tst" would otherwise count as inside "C:\Set".
    if (!IsDriveLetterPath(path) || HasParentComponent(path) || !HasSettingsFileExtension(path)) return false;
    WCHAR folder[kPathChars] = {};
    if (GetUserSettingsDirectory(folder, kPathChars, context) && IsInsideFolder(path, folder)) return true;
    if (GetProfileSettingsDirectory(folder, kPathChars) && IsInsideFolder(path, folder)) return true;
    return GetMachineSettingsDirectory(folder, kPathChars, context) && IsInsideFolder(path, folder);
}

void ReadListEntryPath(PrinterContext* context, const WCHAR* key, WCHAR* path) {
    ReadListValue(context, key, path, kListPathChars);
    if (path[0] != 0 && !IsAcceptedListFilePath(context, path)) path[0] = 0;
}

void ReadListValue(PrinterContext* context, const WCHAR* key, WCHAR* value, size_t capacity) {
    value[0] = 0;
    ReadIniString(GetPrinterSection(context), key, u"", value, static_cast<DWORD>(capacity),
                  GetSettingsIniPath(context));
}

bool WriteListValue(PrinterContext* context, const WCHAR* key, const WCHAR* value) {
    // Names and comments are the user's own texts: they read back exactly as they were written.
    const std::u16string quoted = QuoteIniValue(value);
    // The null test is on value because c_str() is never null, and a deletion would otherwise
    // become a write.
    return WriteIniString(GetPrinterSection(context), key, value ? quoted.c_str() : nullptr,
                          GetSettingsIniPath(context));
}

int ReadListCount(PrinterContext* context, const WCHAR* key) {
    WCHAR text[kCountChars] = {};
    ReadListValue(context, key, text, kCountChars);
    int count = 0;
    // Parsing stops at the first non-digit, so "12a" gives 12 and "-5" gives 0. The bound is
    // checked before each digit, so "1234567" stops at 123456 and the result never exceeds 999999.
    for (const WCHAR* c = text; *c >= u'0' && *c <= u'9' && count < 100000; ++c) count = count * 10 + (*c - u'0');
    return count;
}

BOOL IsSettingsFileWritable(PrinterContext* context, const WCHAR* file) {
    if (!IsDriveLetterPath(file)) return TRUE;
    // An absent key reads as 0, which leaves the file writable.
    return ReadIniInt(GetPrinterSection(context), kKeyReadonly, 0, file) != 1 ? TRUE : FALSE;
}

bool MakeUserSettingsFileName(PrinterContext* context, WCHAR* buffer, UserFileName kind) {
    buffer[0] = 0;
    WCHAR folder[kPathChars] = {};
    const UINT length = IsContextInUserScope(context) ? GetUserSettingsDirectory(folder, kPathChars, context)
                                                       : GetMachineSettingsDirectory(folder, kPathChars, context);
    if (length == 0) return false;
    for (int k = 0; k <= kLastUserFileNumber; ++k) {
        FormatWide(buffer, kUserFileNameChars, u"%s\\user%04d.tst", folder, k);
        // Unused needs the exact "file not found" error, so a name that fails for another reason,
        // such as denied access or a missing folder, counts as taken. The other kind accepts a
        // missing file as well as an existing one without the number, since both read as 0.
        const bool free = kind == UserFileName::Unused
                              ? GetFileAttributesW(buffer) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND
                              : ReadSettingsFileNumber(buffer, GetPrinterSection(context), kKeyTstMachine, 0) == 0;
        if (free) return true;
    }
    // Every name is taken: handing out the last one again would overwrite a user's file.
    buffer[0] = 0;
    return false;
}

uint32_t QueryFeatureModuleFlag(PrinterContext* context) {
    // The modules get a pointer to this struct and may change the answer; if none does, 1 is
    // returned.
    FeatureModuleFlagNotification notification{1};
    NotifyFeatureModules(context, kNotifyFeatureModuleFlag, &notification);
    return notification.answer;
}

}  // namespace tavl
