// Re-applying the user quality a device mode selects.
#include "common/devmode/user_quality.h"

#include <cstdint>

#include "common/context/printer_context.h"
#include "common/ini/ini_access.h"
#include "common/library_variant/library_variant.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// User quality codes: 32-39 are the list entries 0-7, 160 the entry 128.
constexpr LONG_PTR kFirstQualityCode = 32;
constexpr LONG_PTR kLastQualityCode = 39;
constexpr LONG_PTR kExtraQualityCode = 160;

}  // namespace

bool GetUserQualityFilePath(PrinterContext* context, WCHAR* path, size_t capacity) {
    // Refused before any setting is read, so a false answer never leaves a half-written path
    // behind.
    if (path == nullptr || capacity == 0) return false;
    if (GetItemValue(context, kSettingUseUserMacro) != 1) return false;
    // GetActiveQualityIndex reads the same setting through GetItemOptionValue, where the entries
    // start at 135; here the codes start at 32, so the two numberings must not be mixed.
    const LONG_PTR code = GetItemValue(context, kSettingUserPrintMacro);
    const bool listEntry = code >= kFirstQualityCode && code <= kLastQualityCode;
    // Code 160 counts only in a library whose variant allows more than the list entries; elsewhere
    // it is turned away like an unknown code.
    const bool extraEntry = code == kExtraQualityCode && !GetLibraryVariant().userQualityListEntriesOnly;
    if (!listEntry && !extraEntry) return false;
    WCHAR key[32];
    // Code 32 gives QualityList0, 39 gives QualityList7 and 160 gives QualityList128, whose 14
    // characters and terminator fit the key buffer.
    FormatWide(key, sizeof key / sizeof key[0], u"QualityList%d", static_cast<int>(code - kFirstQualityCode));
    ReadIniString(GetPrinterName(context), key, u"", path, static_cast<DWORD>(capacity), GetSettingsIniPath(context));
    return true;
}

void ReapplyUserQuality(PrinterContext* context) {
    WCHAR path[kPathChars] = {};
    if (!GetUserQualityFilePath(context, path, kPathChars)) return;
    LoadSettingsFile(context->printer, path, kUserQualityLoadMask, context);
}

}  // namespace tavl
