// Whether a settings file is named by an entry of the preset or quality list: the entries' paths
// compared with the file's, nothing written into any file.
#include "common/settings_files/preset_list.h"
#include "common/settings_files/quality_list.h"
#include "common/settings_files/user_list_files.h"
#include "ui2k/subdialogs/dialog_paths.h"
#include "ui2k/subdialogs/settings_file_dialog.h"

namespace tavl {
namespace {

// The quality list has no limit of its own; a damaged count stops here.
constexpr int kMaxQualityEntries = 1000;

}  // namespace

bool IsListedSettingsFile(PrinterContext* context, const WCHAR* path) {
    if (!context || !path || !path[0]) return false;
    WCHAR key[kPresetKeyChars];
    WCHAR entry[kListPathChars];
    const int presets = GetPresetCount(context);
    for (int n = 0; n < presets && n < kPresetListLimit; ++n) {
        ReadListEntryPath(context, MakePresetKey(key, n, PresetKeyKind::Path), entry);
        if (IsSamePath(entry, path)) return true;
    }
    const int qualities = GetQualityCount(context);
    for (int n = 0; n < qualities && n < kMaxQualityEntries; ++n) {
        ReadListEntryPath(context, MakeQualityKey(key, n), entry);
        if (IsSamePath(entry, path)) return true;
    }
    return false;
}

}  // namespace tavl
