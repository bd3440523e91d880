// Rebuilding a printer's own custom sizes and stamps from the model's defaults when an entry lost
// a value it needs.
#include <algorithm>

#include "common/context/printer_context.h"
#include "common/ini/ini_access.h"
#include "common/model_lists/default_list_keys.h"
#include "common/model_lists/model_default_lists.h"
#include "common/paper/free_size_entries.h"
#include "common/paper/stamp_entries.h"
#include "common/paper/user_list_sections.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings_files/devmode_stack.h"
#include "common/system/printer_paths.h"
#include "platform/base/win32.h"

namespace tavl {
namespace {


bool HasValue(PrinterContext* context, const WCHAR* ini, const WCHAR* section, uint16_t id, WCHAR* value) {
    value[0] = 0;
    const WCHAR* key = GetSettingFieldName(context, id);
    if (!key) return true;
    ReadIniString(section, key, u"", value, kIniValueChars, ini);
    return value[0] != 0;
}

bool FreeSizeEntryLacksValue(PrinterContext* context, const WCHAR* ini, int index) {
    WCHAR section[kSectionChars];
    MakeFreeSizeSection(context, index, section);
    WCHAR value[kIniValueChars];
    for (uint16_t id : FreeSizeEntryKeys()) {
        if (id != kSettingFreeSizeName && !HasValue(context, ini, section, id, value)) return true;
    }
    return false;
}

// A text stamp needs its text and text name, an image stamp its image and image name; every
// other key is always needed.
bool StampEntryLacksValue(PrinterContext* context, const WCHAR* ini, int index) {
    WCHAR section[kSectionChars];
    MakeStampSection(context, index, section);
    WCHAR value[kIniValueChars];
    int kind = 0;
    for (uint16_t id : StampEntryKeys()) {
        const bool present = HasValue(context, ini, section, id, value);
        if (id == kSettingWatermarkKind && present) kind = ReadIniInt(section, GetSettingFieldName(context, id), 0, ini);
        const bool textOnly = id == kSettingStampChar || id == kSettingStampCharName;
        const bool imageOnly = id == kSettingStampImage || id == kSettingStampImageName;
        if ((textOnly && kind != kTextStamp) || (imageOnly && kind != kImageStamp)) continue;
        if (!present) return true;
    }
    return false;
}

void RebuildFreeSizes(PrinterContext* context, const WCHAR* ini) {
    const int count = ReadEntryCount(context, ini, kFreeSizeCountKey);
    const int model = GetModelFreeSizeCount(context);
    bool rebuild = count == 0 || (model != 0 && model != count);
    for (int i = 0; !rebuild && i < std::min(count, kMostListEntries); ++i) {
        rebuild = FreeSizeEntryLacksValue(context, ini, i);
    }
    if (!rebuild) return;
    PushDevMode(context);
    SetFreeSizeCount(context, model);
    for (int i = 0; i < model; ++i) {
        LoadModelFreeSize(context, i);
        SaveFreeSize(context, i);
    }
    PopDevMode(context, true);
}

void RebuildStamps(PrinterContext* context, const WCHAR* ini) {
    const int count = GetStampCount(context);
    const int model = GetModelStampCount(context);
    bool rebuild = count <= 0;
    for (int i = 0; !rebuild && i < std::min(count, kMostListEntries); ++i) {
        rebuild = StampEntryLacksValue(context, ini, i);
    }
    if (!rebuild) return;
    PushDevMode(context);
    int entries = std::max(count, 0);
    if (entries < model) {
        SetStampCount(context, model);
        entries = model;
    }
    // Each entry starts from the model's stamp and takes the printer's own values over it, so an
    // entry keeps every value it still has and gains only the ones it lost.
    for (int i = 0; i < std::min(entries, kMostListEntries); ++i) {
        LoadModelStamp(context, i < model ? i : 0);
        ApplyStamp(context, i);
        SaveStamp(context, i);
    }
    PopDevMode(context, true);
}

}  // namespace

BOOL RepairUserFreeSizesAndStamps(PrinterContext* context) {
    if (!context) return FALSE;
    const WCHAR* ini = GetSettingsIniPath(context);
    if (!ini || !ini[0]) return FALSE;
    RebuildFreeSizes(context, ini);
    RebuildStamps(context, ini);
    return TRUE;
}

}  // namespace tavl
