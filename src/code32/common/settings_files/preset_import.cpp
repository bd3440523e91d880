// A settings file loaded as a preset from any folder, copied into the settings folder when the
// preset list could not name it where it lies.
#include "common/settings_files/preset_import.h"

#include "common/base/owned_handles.h"
#include "common/files/file_ops.h"
#include "common/settings_files/settings_file_transfer.h"
#include "common/settings_files/user_list_files.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Whether the file opens for reading and is no larger than a settings file may be.
bool FitsSettingsFile(const WCHAR* path) {
    const FileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD high = 0;
    const DWORD low = GetFileSize(file.Get(), &high);
    return low != INVALID_FILE_SIZE && high == 0 && low <= kMaxSettingsFileBytes;
}

}  // namespace

bool MakeListablePresetFile(PrinterContext* context, const WCHAR* chosen, WCHAR* listed) {
    listed[0] = 0;
    if (IsAcceptedListFilePath(context, chosen)) {
        WideCopyN(listed, kUserFileNameChars, chosen);
        return true;
    }
    // The copy never overwrites a file: a file without a machine number may still be listed.
    WCHAR copy[kUserFileNameChars] = {};
    if (!FitsSettingsFile(chosen) || !MakeUserSettingsFileName(context, copy, UserFileName::Unused) ||
        !CopyFileResetAttributes(chosen, copy, true)) {
        return false;
    }
    WideCopyN(listed, kUserFileNameChars, copy);
    return true;
}

}  // namespace tavl
