// The user's custom paper sizes as entries of the per-printer settings INI, and the slot look-ups.
#include "common/paper/free_size_entries.h"

#include "common/paper/user_list_sections.h"
#include "common/settings/free_size_slots.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/system/printer_paths.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Moves custom paper sizes between INI sections and the settings of the context, and translates
// between slots and paper codes. A section is loaded into one shared group of current-size
// settings; for the user's own entries, loading and saving then also copy that group into the
// slot's settings listed in this table. The source size has a group of its own, and model defaults
// come from the model INI, both without that copy.
constexpr FreeSizeItemRow kFreeSizeItems[kUserFreeSizeCount + 1] = {
    {1033, 1034, 1035, 1036},  // wdmFreeSize1Width ... wdmFreeSize1Orient
    {1037, 1038, 1039, 1040},
    {1041, 1042, 1043, 1044},
    {1045, 1046, 1047, 1048},
    {1049, 1050, 1051, 1052},
    {1053, 1054, 1055, 1056},
    {1057, 1058, 1059, 1060},
    {1061, 1062, 1063, 1064},
    {1065, 1066, 1067, 1068},
    {1069, 1070, 1071, 1072},  // wdmFreeSize10Width ... wdmFreeSize10Orient
    {0, 0, 0, 0},
};

constexpr int kModelFreeSizeCount = 10;
// Settings 831-833: what a model entry clears before it loads.
constexpr uint16_t kModelEntrySettings = 3;

// Text settings are emptied, numbers set to 0.
void ClearSettings(PrinterContext* context, uint16_t first, uint16_t count) {
    // The ids are consecutive, so first 831 with count 5 clears 831 to 835.
    for (uint16_t id = first; id < first + count; ++id) SetItemValue(context, id, 0);
}

}  // namespace

const FreeSizeItemRow* GetFreeSizeItemTable() { return kFreeSizeItems; }
int GetFreeSizeCount() { return kUserFreeSizeCount; }
int GetFreeSizeSlotCount() { return kFreeSizeSlotCount; }

uint16_t GetFreeSizePaperCode(int slot, int count) {
    // Slot 11 with a count of 10 is refused here before the table is searched.
    if (count < slot) return 0;
    const FreeSizeSlot* rows = GetFreeSizeSlotTable();
    // Two limits apply: the caller's count and the real table length, so a count that is too large
    // cannot read past the last row. Rows are matched by their slot field, not by their index.
    for (int i = 0; i < count && i < kFreeSizeSlotCount; ++i) {
        if (rows[i].slot == slot) return rows[i].paperCode;
    }
    return 0;
}

int GetFreeSizeSlot(PrinterContext*, LONG_PTR paper) {
    const FreeSizeSlot* rows = GetFreeSizeSlotTable();
    for (int i = 0; i < kFreeSizeSlotCount; ++i) {
        if (rows[i].paperCode == paper) return rows[i].slot;
    }
    // 0 can also be a real slot, so this result alone does not show that the code was unknown.
    return 0;
}

BOOL IsUserPaperCode(LONG_PTR code) { return code >= kFirstUserPaperCode && code <= kLastUserPaperCode; }

void LoadFreeSizeSection(PrinterContext* context, const WCHAR* section) {
    ClearSettings(context, kSettingFreeSizeName, kFreeSizeSettingCount);
    LoadEntrySection(context, GetSettingsIniPath(context), section, kFreeSizePart);
    // Must follow the load, because it copies the settings just filled into those of the slot.
    StoreFreeSizeItems(context, section);
}

void LoadSourceFreeSizeSection(PrinterContext* context, const WCHAR* section) {
    ClearSettings(context, kSettingSourceFreeSizeName, kFreeSizeSettingCount);
    // StoreFreeSizeItems is not called here: it copies from the current size's settings, which
    // this load does not fill.
    LoadEntrySection(context, GetSettingsIniPath(context), section, kSourceFreeSizePart);
}

void LoadFreeSize(PrinterContext* context, int index) {
    WCHAR section[kSectionChars];
    LoadFreeSizeSection(context, MakeFreeSizeSection(context, index, section));
}

void LoadSourceFreeSize(PrinterContext* context, int index) {
    WCHAR section[kSectionChars];
    LoadSourceFreeSizeSection(context, MakeFreeSizeSection(context, index, section));
}

void SaveFreeSizeSection(PrinterContext* context, const WCHAR* section) {
    SaveEntrySection(context, GetSettingsIniPath(context), section, kFreeSizePart);
    StoreFreeSizeItems(context, section);
}

void SaveFreeSize(PrinterContext* context, int index) {
    WCHAR section[kSectionChars];
    SaveFreeSizeSection(context, MakeFreeSizeSection(context, index, section));
}

void StoreFreeSizeItems(PrinterContext* context, const WCHAR* section) {
    if (!section) return;
    for (int index = 0; index < kUserFreeSizeCount; ++index) {
        WCHAR name[kSectionChars];
        // Slots are recognised by building each one's section name and comparing without regard to
        // case, as Windows does for INI sections.
        if (WideCompareNoCase(MakeFreeSizeSection(context, index, name), section) != 0) continue;
        const FreeSizeItemRow& row = kFreeSizeItems[index];
        // The order must match the settings that follow the name: width, length, tray,
        // orientation. For index 2, setting 832 goes to 1041 and 835 to 1044; the name itself is
        // not copied.
        const uint16_t targets[] = {row.width, row.length, row.tray, row.orientation};
        for (uint16_t i = 0; i < 4; ++i) {
            SetItemOptionValue(context, targets[i], GetItemOptionValue(context, kSettingFreeSizeName + 1 + i));
        }
        return;
    }
}

int GetModelFreeSizeCount(PrinterContext* context) {
    const int count = ReadEntryCount(context, GetModelIniPath(context), kFreeSizeCountKey);
    // The model's list is accepted whole or not at all: a count of 9 or 12 is reported as 0, the
    // same as no list.
    return count == kModelFreeSizeCount ? count : 0;
}

void SetFreeSizeCount(PrinterContext* context, int count) { WriteEntryCount(context, kFreeSizeCountKey, count); }

void LoadModelFreeSizeSection(PrinterContext* context, const WCHAR* section) {
    // Clears name, width and length but not tray and orientation, so those two keep their earlier
    // values where the load does not set them.
    ClearSettings(context, kSettingFreeSizeName, kModelEntrySettings);
    LoadEntrySection(context, GetModelIniPath(context), section, kFreeSizePart);
}

void LoadModelFreeSize(PrinterContext* context, int index) {
    WCHAR section[kSectionChars];
    LoadModelFreeSizeSection(context, MakeFreeSizeSection(context, index, section));
}

}  // namespace tavl
