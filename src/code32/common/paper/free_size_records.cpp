// The context's FreeSizeRecords and the load-all, save-all and refresh of the custom sizes.
#include "common/paper/free_size_records.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/base/text_convert.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_steps.h"
#include "common/devmode/merge_steps.h"
#include "common/ini/ini_access.h"
#include "common/library_variant/library_variant.h"
#include "common/paper/free_size_entries.h"
#include "common/paper/user_list_sections.h"
#include "common/resources/item_value_text.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/free_size_slots.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/system/printer_paths.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Moves custom paper sizes between the records in the context's work area, the settings that
// describe one size at a time, and the stored entries behind LoadFreeSize and SaveFreeSize. The
// settings 831-835 hold a single size, so the loops over all user slots pass each slot through
// them in turn, inside a PushDevMode and PopDevMode pair that keeps the caller's values.
// LoadAllFreeSizes does its work only while the loaded flag is clear, whereas LoadCurrentFreeSize
// refills its slot on each matching call from the device mode's own custom sizes.
constexpr uint16_t kFirstSlotNameString = 109;  // 109 + n names user slot n
constexpr uint32_t kFreeSizesLoaded = 0x4000000;  // ChangeFlags: the entries were read
// Room for a resource string or a user name of 64 characters and the size appended to it.
constexpr size_t kNameTextChars = 64 + 40;
constexpr size_t kSettingTextChars = 260;
// Slots 10 and 11 keep UTF-16 names in the 64-byte display field.
constexpr size_t kWideDisplayChars = sizeof(FreeSizeRecord::displayName) / sizeof(WCHAR);
// LoadCurrentFreeSize limits the bare name to this many characters; its buffer has kNameTextChars
// more for the value appended afterwards.
constexpr size_t kCurrentSizeStringChars = 32;

// The device mode's own custom sizes: paper, its name string and its four settings.
struct CurrentFreeSize {
    uint16_t paper;
    uint16_t stringId;
    uint16_t firstSetting;  // width, length, tray, orientation
};
// firstSetting begins a run of four consecutive ids that LoadCurrentFreeSize reaches by adding 0
// to 3: for the second row the width is 344, the length 345, the tray 346 and the orientation 347.
constexpr CurrentFreeSize kCurrentFreeSizes[] = {
    {kDevModeCustomPaperCode, 752, 340},  // tdmPaperFreeSizeWidth ... tdmPaperFreeSizeOrient
    {kPrintCustomPaperCode, 753, 344},    // tdmPrintFreeSizeWidth ... tdmPrintFreeSizeOrient
};

// A model entry without a key gives A4 portrait (1/1200 inch) from tray 4.
struct ModelEntryKey {
    uint16_t settingId;
    const WCHAR* literalName;
    int defaultValue;
};
// The order is fixed, because LoadModelFreeSizeRecords assigns the results to the record by
// position. The defaults follow from 210 x 297 mm: 210 / 25.4 * 1200 = 9921 and 297 / 25.4 * 1200
// = 14031.
constexpr ModelEntryKey kModelEntryKeys[] = {
    {832, u"wdmFreeSizeWidth", 9921},
    {833, u"wdmFreeSizeLength", 14031},
    {834, u"wdmFreeSizeTray", 4},
    {835, u"wdmFreeSizeOrient", 1},
};

// The caller's slotCount decides which slots can be reached. Passing kUserFreeSizeCount keeps code
// that writes ANSI names away from slots 10 and 11, whose display names are UTF-16. Null means
// there is no work area or the index is out of range, and callers then do nothing.
FreeSizeRecord* FindRecord(PrinterContext* context, int index, int slotCount) {
    if (!context || !context->workArea || index < 0 || index >= slotCount) return nullptr;
    return &context->workArea->freeSizes[index];
}

// The user name field as terminated text.
void CopyUserName(const FreeSizeRecord& record, char (&name)[sizeof(FreeSizeRecord::userName) + 1]) {
    std::memcpy(name, record.userName, sizeof record.userName);
    // The buffer is one byte longer than the field, so a name that fills the whole field still
    // ends here.
    name[sizeof record.userName] = 0;
}

// Resource string 109 + n with the record's name and size, as both display names.
void StoreSlotNames(PrinterContext* context, int index, FreeSizeRecord& record) {
    WCHAR text[kNameTextChars];
    LoadDriverString(context, static_cast<uint16_t>(kFirstSlotNameString + index), text, std::size(text),
                     ExpandValue::Yes);
    CopyWideToAnsi(record.displayName, text, sizeof record.displayName);
    CopyWideToAnsi(record.nameWithSize, text, sizeof record.nameWithSize);
}

// nameSetting is the first of five consecutive ids: name, width, length, tray, orientation.
// Starting at 831 the width comes from 832 and the orientation from 835; starting at 836 they come
// from 837 and 840.
void StoreRecordFrom(PrinterContext* context, int index, uint16_t nameSetting) {
    FreeSizeRecord* record = FindRecord(context, index, kUserFreeSizeCount);
    if (!record) return;
    record->width = static_cast<int32_t>(GetItemOptionValue(context, nameSetting + 1));
    record->length = static_cast<int32_t>(GetItemOptionValue(context, nameSetting + 2));
    record->tray = static_cast<uint16_t>(GetItemOptionValue(context, nameSetting + 3));
    record->orientation = static_cast<uint16_t>(GetItemOptionValue(context, nameSetting + 4));
    // Cleared first so that a missing or shorter name leaves nothing of the previous one. The copy
    // below is limited to one byte less than the field, which keeps the last byte zero.
    std::memset(record->userName, 0, sizeof record->userName);
    const SettingItem* row = nullptr;
    // For a text setting the returned number is used as the address of the text, and the row's
    // type word bounds how much is copied. Without a row or a value the name stays empty.
    if (const auto* text = reinterpret_cast<const char*>(GetItemValue(context, nameSetting, &row)); text && row) {
        const size_t size = std::min<size_t>(GetTypeWordSize(row->typeWord), sizeof record->userName - 1);
        CopyAnsiN(record->userName, text, size);
    }
    // Returns before StoreSlotNames, which would otherwise replace these names with the resource
    // string. The smaller of the two field sizes bounds each copy.
    if (GetLibraryVariant().freeSizeNamesFromSettings) {
        // The renderer shows no names: both display names are the setting's text as well.
        std::memcpy(record->displayName, record->userName, std::min(sizeof record->displayName, sizeof record->userName));
        std::memcpy(record->nameWithSize, record->userName,
                    std::min(sizeof record->nameWithSize, sizeof record->userName));
        return;
    }
    // Comes last because the resource string is expanded with the record's name and size, which
    // must already be stored.
    StoreSlotNames(context, index, *record);
}

// The reverse of StoreRecordFrom over the same five ids, except that it also accepts the slots
// beyond the user slots.
void ApplyRecordTo(PrinterContext* context, int index, uint16_t nameSetting) {
    const FreeSizeRecord* record = FindRecord(context, index, kFreeSizeSlotCount);
    if (!record) return;
    char name[sizeof(FreeSizeRecord::userName) + 1];
    CopyUserName(*record, name);
    WCHAR wide[kSettingTextChars + 1];
    CopyAnsiToWide(wide, name, static_cast<int>(std::size(wide)));
    SetItemText(context, FindSettingItem(context, nameSetting), wide);
    SetItemOptionValue(context, nameSetting + 1, record->width);
    SetItemOptionValue(context, nameSetting + 2, record->length);
    SetItemOptionValue(context, nameSetting + 3, record->tray);
    SetItemOptionValue(context, nameSetting + 4, record->orientation);
}

// The context must not be null here; LoadAllFreeSizes tests it first. Without a work area the
// sizes count as not loaded.
bool FreeSizesLoaded(const PrinterContext* context) {
    return context->workArea && (context->workArea->changeFlags & kFreeSizesLoaded);
}

}  // namespace

void StoreFreeSizeRecord(PrinterContext* context, int index) { StoreRecordFrom(context, index, kSettingFreeSizeName); }

void StoreSourceFreeSizeRecord(PrinterContext* context, int index) {
    StoreRecordFrom(context, index, kSettingSourceFreeSizeName);
}

void ApplyFreeSizeRecord(PrinterContext* context, int index) { ApplyRecordTo(context, index, kSettingFreeSizeName); }

void ApplySourceFreeSizeRecord(PrinterContext* context, int index) {
    ApplyRecordTo(context, index, kSettingSourceFreeSizeName);
}

void CopyFreeSizeRecordToItems(PrinterContext* context, int index) {
    const FreeSizeRecord* record = FindRecord(context, index, kUserFreeSizeCount);
    if (!record) return;
    // Looked up only after FindRecord has limited the index to a user slot, since the table is
    // indexed directly. Each row names four settings of that slot's own, unlike the shared ones
    // that ApplyFreeSizeRecord writes.
    const FreeSizeItemRow& row = GetFreeSizeItemTable()[index];
    SetItemOptionValue(context, row.width, record->width);
    SetItemOptionValue(context, row.length, record->length);
    SetItemOptionValue(context, row.tray, record->tray);
    SetItemOptionValue(context, row.orientation, record->orientation);
}

// The slot is not checked against the paper, so the caller must pass the slot that belongs to it,
// as GetCustomExtent does through GetFreeSizeSlot.
void LoadCurrentFreeSize(PrinterContext* context, LONG_PTR paper, int slot) {
    FreeSizeRecord* record = FindRecord(context, slot, kFreeSizeSlotCount);
    if (!record) return;
    for (const CurrentFreeSize& size : kCurrentFreeSizes) {
        if (size.paper != paper) continue;
        WCHAR text[kCurrentSizeStringChars + kNameTextChars];
        LoadDriverString(context, size.stringId, text, kCurrentSizeStringChars, ExpandValue::No);
        AppendItemValueToString(context, size.stringId, text, std::size(text));
        // The name with its size can be longer than the field: it is cut to the field's characters.
        WCHAR display[kWideDisplayChars];
        WideCopyN(display, std::size(display), text);
        // The field is declared in bytes, so the UTF-16 text is copied raw: 64 bytes hold 32
        // characters. Code that shows this slot has to read the name as wide text.
        std::memcpy(record->displayName, display, sizeof record->displayName);
        record->width = static_cast<int32_t>(GetItemOptionValue(context, size.firstSetting));
        record->length = static_cast<int32_t>(GetItemOptionValue(context, size.firstSetting + 1));
        record->tray = static_cast<uint16_t>(GetItemOptionValue(context, size.firstSetting + 2));
        record->orientation = static_cast<uint16_t>(GetItemOptionValue(context, size.firstSetting + 3));
        return;
    }
}

// Writes straight into the records and neither tests nor raises the loaded flag, so a later
// LoadAllFreeSizes can still replace what is stored here.
void LoadModelFreeSizeRecords(PrinterContext* context) {
    if (!context || !context->workArea) return;
    const WCHAR* modelIni = GetModelIniPath(context);
    for (int index = 0; index < kUserFreeSizeCount; ++index) {
        FreeSizeRecord& record = context->workArea->freeSizes[index];
        WCHAR section[kSectionChars];
        MakeFreeSizeSection(context, index, section);
        int values[std::size(kModelEntryKeys)];
        for (size_t i = 0; i < std::size(kModelEntryKeys); ++i) {
            const ModelEntryKey& key = kModelEntryKeys[i];
            // The INI key is the setting's field name; literalName is used when the context gives
            // none.
            const WCHAR* name = GetSettingFieldName(context, key.settingId);
            values[i] = ReadIniInt(section, name ? name : key.literalName, key.defaultValue, modelIni);
        }
        record.width = values[0];
        record.length = values[1];
        record.tray = static_cast<uint16_t>(values[2]);
        record.orientation = static_cast<uint16_t>(values[3]);
        WCHAR text[kNameTextChars];
        // The string is loaded twice. This pass gives the bare name, which has to be in userName,
        // with the sizes already in the record, before the second pass expands it.
        LoadDriverString(context, static_cast<uint16_t>(kFirstSlotNameString + index), text, std::size(text),
                         ExpandValue::No);
        CopyWideToAnsi(record.displayName, text, sizeof record.displayName);
        CopyWideToAnsi(record.userName, text, sizeof record.userName);
        // The expanded string is the user name just stored with the size appended.
        LoadDriverString(context, static_cast<uint16_t>(kFirstSlotNameString + index), text, std::size(text),
                         ExpandValue::Yes);
        CopyWideToAnsi(record.nameWithSize, text, sizeof record.nameWithSize);
    }
}

void LoadAllFreeSizes(PrinterContext* context) {
    if (!context || !context->workArea || FreeSizesLoaded(context)) return;
    // LoadFreeSize puts each entry into the shared custom-size settings, so the caller's values
    // are set aside for the length of the loop.
    PushDevMode(context);
    for (int index = 0; index < kUserFreeSizeCount; ++index) {
        LoadFreeSize(context, index);
        StoreFreeSizeRecord(context, index);
    }
    PopDevMode(context, true);
    // Has to follow PopDevMode: the per-slot settings belong in the restored device mode, and
    // values set before the restore would be undone by it.
    for (int index = 0; index < kUserFreeSizeCount; ++index) CopyFreeSizeRecordToItems(context, index);
    // Raised once records and per-slot settings are both filled; while it is set, further calls
    // return at once.
    RaiseChangeFlags(context, kFreeSizesLoaded);
}

// Takes the path of LoadAllFreeSizes backwards, from record to settings to entry. It does not load
// anything first, so the records must already be filled, or their present content replaces the
// entries.
void SaveAllFreeSizes(PrinterContext* context) {
    PushDevMode(context);
    for (int index = 0; index < kUserFreeSizeCount; ++index) {
        ApplyFreeSizeRecord(context, index);
        SaveFreeSize(context, index);
    }
    PopDevMode(context, true);
}

// Passes each entry through the settings and back without touching the records or the loaded flag,
// so records read earlier keep their values.
void RefreshAllFreeSizes(PrinterContext* context) {
    PushDevMode(context);
    for (int index = 0; index < kUserFreeSizeCount; ++index) {
        LoadFreeSize(context, index);
        SaveFreeSize(context, index);
    }
    PopDevMode(context, true);
}

}  // namespace tavl
