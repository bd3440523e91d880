// The user's qualities in the per-printer settings INI.

#include "common/settings_files/quality_list.h"

#include "common/base/path_pieces.h"
#include "common/context/printer_context.h"
#include "common/files/settings_folders.h"
#include "common/library_variant/library_variant.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_files/devmode_stack.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/settings_files/user_list_files.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Keeps the quality entries of a settings INI in step with the settings files they name. An
// entry's key leads to two values, the file's path and the quality's name, and the functions
// taking a key read the path first, then pass it to the settings-file load or save with
// kPartQuality. The functions taking an index only form the key and hand over. RefreshAllQualities
// runs defaults, apply and save for the entries in turn, inside a pushed device mode because each
// load overwrites the context's settings.
constexpr size_t kUserSetNameChars = 33;
// The control of the quality page that shows the quality's name.
constexpr uint16_t kQualityNameControl = 2281;
inline constexpr WCHAR kKeyQualityCount[] = u"QualityCount";

// The two INI keys of one entry: for "QualityList3" the path is read under "QualityList3" and the
// name under "QualityList3Name".
struct QualityKeys {
    WCHAR path[kPresetKeyChars];
    WCHAR name[kPresetKeyChars];
};

QualityKeys QualityKeysOf(const WCHAR* key) {
    QualityKeys keys{};
    WideCopyN(keys.path, kPresetKeyChars, key);
    FormatWide(keys.name, kPresetKeyChars, u"%sName", key);
    return keys;
}

void ApplyQualityName(PrinterContext* context, const QualityKeys& keys) {
    WCHAR name[kUserSetNameChars] = {};
    ReadListValue(context, keys.name, name, kUserSetNameChars);
    SetItemText(context, FindSettingItem(context, kSettingUserSetName), name);
}

}  // namespace

WCHAR* MakeQualityKey(WCHAR* buffer, int n) {
    FormatWide(buffer, kPresetKeyChars, u"QualityList%d", n);
    return buffer;
}

int GetQualityCount(PrinterContext* context) { return ReadListCount(context, kKeyQualityCount); }

// The result tells only how the file load went. The name is set after a failed load too, unless
// the library variant leaves names out.
BOOL ApplyQuality(PrinterContext* context, const WCHAR* key) {
    const QualityKeys keys = QualityKeysOf(key);
    WCHAR path[kListPathChars] = {};
    ReadListEntryPath(context, keys.path, path);
    const BOOL loaded = LoadSettingsFile(context->printer, path, kPartQuality, context);
    if (!GetLibraryVariant().qualityApplyWithoutName) ApplyQualityName(context, keys);
    return loaded;
}

// A negative index means no quality is selected, and without the check it would form a key such as
// "QualityList-1".
bool ApplyQualityByIndex(PrinterContext* context, int index) {
    if (index < 0) return false;
    WCHAR key[kPresetKeyChars];
    return ApplyQuality(context, MakeQualityKey(key, index)) != FALSE;
}

BOOL ApplyQualityDefaults(PrinterContext* context, const WCHAR* key) {
    const QualityKeys keys = QualityKeysOf(key);
    WCHAR path[kListPathChars] = {};
    ReadListEntryPath(context, keys.path, path);
    WCHAR defaults[kPathChars] = {};
    // The companion's path is made in two steps, the second rewriting the buffer in place. An
    // entry without a path, or a failed step, ends here before a setting or the name has been
    // touched.
    if (path[0] == 0 || !BuildDefaultPresetPath(defaults, path, kPathChars, context) ||
        !MakeQualityFilePath(defaults, defaults)) {
        return FALSE;
    }
    // kPartLanguageBound makes the header step of a read accept the file without comparing
    // version, machine or language.
    const BOOL loaded = LoadSettingsFile(context->printer, defaults, kPartQuality | kPartLanguageBound, context);
    ApplyQualityName(context, keys);
    return loaded;
}

BOOL SaveQuality(PrinterContext* context, const WCHAR* key) {
    const QualityKeys keys = QualityKeysOf(key);
    WCHAR path[kListPathChars] = {};
    ReadListEntryPath(context, keys.path, path);
    const BOOL saved = SaveSettingsFile(context->printer, path, kPartQuality, context);
    // The name comes from the quality page's control, which only the user interface has.
    if (GetLibraryVariant().qualitySaveWithoutName) return saved;
    WCHAR name[kUserSetNameChars] = {};
    // The name is written even when the file save failed, and an empty control leaves the stored
    // name as it was.
    if (GetControlItemText(context, kQualityNameControl, name, kUserSetNameChars) != nullptr && name[0] != 0) {
        WriteListValue(context, keys.name, name);
    }
    return saved;
}

BOOL SaveQualityByIndex(PrinterContext* context, int index) {
    WCHAR key[kPresetKeyChars];
    return SaveQuality(context, MakeQualityKey(key, index));
}

void RefreshAllQualities(PrinterContext* context) {
    PushDevMode(context);
    const int count = GetQualityCount(context);
    for (int n = 0; n < count; ++n) {
        WCHAR key[kPresetKeyChars];
        // The order matters: the companion supplies the base values, the entry's own file is
        // loaded over them so that its values win, and the save writes the combined result back.
        // The results are not looked at, so an entry that fails does not stop the ones after it.
        ApplyQualityDefaults(context, MakeQualityKey(key, n));
        ApplyQualityByIndex(context, n);
        SaveQualityByIndex(context, n);
    }
    PopDevMode(context, true);
}

}  // namespace tavl
