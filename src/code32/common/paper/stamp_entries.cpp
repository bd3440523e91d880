// The user's stamps as entries of the per-printer settings INI.
#include "common/paper/stamp_entries.h"

#include <algorithm>

#include "common/devmode/merge_steps.h"
#include "common/ini/ini_access.h"
#include "common/paper/user_list_sections.h"
#include "common/model_tables/value_lists.h"
#include "common/settings_files/preset_keep.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/system/printer_paths.h"

namespace tavl {
namespace {

// Stores and recalls stamps as numbered INI sections, with the context's settings as the one
// workplace between them. Loading reads a section into the context and saving writes the context
// out, so an entry is moved by applying it and saving it under another index. ApplyStamp and
// SaveStamp also change the current stamp's id, so the operations that run through several entries
// bracket them with PushDevMode and PopDevMode. For the model INI and other settings files there
// is only reading.
void FreePresetKeepBuffers(PrinterContext* context) { KeepPresetItems(context, nullptr, kPresetKeepFreeAll); }

}  // namespace

int GetStampCount(PrinterContext* context) {
    return ReadEntryCount(context, GetSettingsIniPath(context), kStampCountKey);
}

void SetStampCount(PrinterContext* context, int count) { WriteEntryCount(context, kStampCountKey, count); }

void LoadStampSection(PrinterContext* context, const WCHAR* section) {
    LoadEntrySection(context, GetSettingsIniPath(context), section, kStampPart);
}

bool SaveStampSection(PrinterContext* context, const WCHAR* section) {
    const BOOL saved = SaveEntrySection(context, GetSettingsIniPath(context), section, kStampPart);
    // The buffers are freed after a failed save as well; the result was taken before and is not
    // affected.
    FreePresetKeepBuffers(context);
    return saved != FALSE;
}

void ApplyStamp(PrinterContext* context, int index) {
    WCHAR section[kSectionChars];
    LoadStampSection(context, MakeStampSection(context, index, section));
    // Set after the load, so the index passed in has the last word. It is set even when the
    // section could not be loaded.
    SetItemValue(context, kSettingWatermarkId, index);
}

bool SaveStamp(PrinterContext* context, int index) {
    // With a count of 3, saving index 5 makes the count 6 and saving index 1 leaves it. Index 256
    // is exempt, or saving the current stamp would raise the count to 257.
    if (index != kCurrentStampIndex && index >= GetStampCount(context)) SetStampCount(context, index + 1);
    SetItemValue(context, kSettingWatermarkId, index);
    WCHAR section[kSectionChars];
    return SaveStampSection(context, MakeStampSection(context, index, section));
}

// The index must be a counted one, since the count drops by one whatever is passed.
void DeleteStamp(PrinterContext* context, int index) {
    const int count = GetStampCount(context);
    PushDevMode(context);
    // Each save raises the count again past the entry it writes.
    SetStampCount(context, 0);
    // Ascending order matters: each target is the deleted entry or one already copied down. With 4
    // entries and index 1 deleted, 2 goes to 1 and 3 to 2, and the saves raise the count from 0 to
    // 2 and then 3.
    for (int later = index + 1; later < count; ++later) {
        ApplyStamp(context, later);
        SaveStamp(context, later - 1);
    }
    PopDevMode(context, true);
    // Needed above all when the last entry is deleted: the loop then saves nothing and the count
    // is still 0.
    SetStampCount(context, count - 1);
    FreePresetKeepBuffers(context);
}

void RefreshAllStamps(PrinterContext* context) {
    const int count = GetStampCount(context);
    PushDevMode(context);
    // Each index lies below the count, so SaveStamp leaves the count alone. The count is held to
    // 256, so the loop ends at 255 at the latest and does not reach the current stamp's entry.
    for (int index = 0; index < count; ++index) {
        ApplyStamp(context, index);
        SaveStamp(context, index);
    }
    PopDevMode(context, true);
}

void ReapplyCurrentStamp(PrinterContext* context) {
    if (GetItemValue(context, kSettingWatermarkOn) == 0) return;
    const auto kind = static_cast<int32_t>(GetItemValue(context, kSettingWatermarkKind));
    if (!IsValueInItemList(kSettingWatermarkKind, kind)) return;
    // The id may be 256, as SaveStamp records that index too.
    ApplyStamp(context, static_cast<int>(GetItemValue(context, kSettingWatermarkId)));
}

int GetModelStampCount(PrinterContext* context) {
    return ReadEntryCount(context, GetModelIniPath(context), kStampCountKey);
}

void LoadModelStampSection(PrinterContext* context, const WCHAR* section) {
    LoadEntrySection(context, GetModelIniPath(context), section, kStampPart);
}

// Unlike ApplyStamp, this does not set the current stamp's id itself.
void LoadModelStamp(PrinterContext* context, int index) {
    WCHAR section[kSectionChars];
    LoadModelStampSection(context, MakeStampSection(context, index, section));
}

int ReadStampCount(PrinterContext*, const WCHAR* file, const WCHAR* section) {
    if (!file || !section) return 0;
    // A stored -5 becomes 0 and 1000 becomes 256. The caller names the section here; the language
    // section is not assumed.
    return std::clamp(ReadIniInt(section, kStampCountKey, 0, file), 0, kMostListEntries);
}

void LoadStampSectionFromFile(PrinterContext* context, const WCHAR* file, const WCHAR* section) {
    LoadEntrySection(context, file, section, kStampPart);
}

void LoadStampFromFile(PrinterContext* context, const WCHAR* file, int index) {
    WCHAR section[kSectionChars];
    LoadStampSectionFromFile(context, file, MakeStampSection(context, index, section));
}

}  // namespace tavl
