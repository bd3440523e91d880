// Loading and saving whole categories of settings to and from printer data and the settings INI.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

// A category is the device-mode section of a setting: 1 the device mode proper, 2 the printer-level
// settings, 3 the extended settings; -1 stands for all. Loads and saves hold the settings mutex for
// their whole walk; a value that cannot be read or written simply stays as it was.

namespace tavl {

struct PrinterContext;

constexpr int kAllCategories = -1;
// The field-name mode: every setting is stored in the INI under its field name.
constexpr uint32_t kFieldNameMode = 2;

// Flags of SaveAllSettings.
constexpr uint32_t kSaveForce = 0x80000000u;       // no comparison with the device-mode snapshot
constexpr uint32_t kSavePrinterLevelOnly = 1;      // only printer-level settings
constexpr uint32_t kSaveCustomFunctionsOnly = 4;   // only settings 1296-1327

// Feature notifications of the settings store.
constexpr uint32_t kNotifySaveItem = 4;
constexpr uint32_t kNotifyLoadItem = 5;
constexpr uint32_t kNotifyLoaded = 18;
constexpr uint32_t kNotifySaved = 23;

// The parameter of notifications 4 and 5: an answer of 1 skips the setting.
struct ItemNotification {
    uint32_t mode;
    void* item;
    uint32_t answer;
};
// The parameter of notifications 18 and 23.
struct CategoryNotification {
    int32_t category;
    uint32_t mode;
};

// Loads every stored setting of a category (ids 35 on, never 613-638); always TRUE.
BOOL LoadAllSettings(HANDLE printer, PrinterContext* context, int category, uint32_t mode);
// Saves the stored settings of a category under the flags above (every write is tried); FALSE when
// a store refused one of them (the settings INI refuses a write that would take it past its bound).
BOOL SaveAllSettings(HANDLE printer, PrinterContext* context, int category, uint32_t flags);
// Group -1: every category and the font lists; 1: the extended and device-mode categories; 2: the
// printer-level category and the font lists; any other group loads nothing. TRUE.
BOOL LoadSettingGroups(HANDLE printer, int group, PrinterContext* context);
// The extended then the device-mode category; FALSE when a store refused one of the writes.
BOOL SaveDocumentSettings(HANDLE printer, PrinterContext* context);
// The printer-level category with the font lists saved (or reset to the model's); TRUE when both
// steps are.
BOOL SaveDeviceSettings(HANDLE printer, PrinterContext* context);
BOOL SaveDeviceSettingsResetFonts(HANDLE printer, PrinterContext* context);
// The load of a full context: every group, then the device configuration cache when it holds a
// valid entry for a local printer. TRUE.
BOOL LoadAllSettingsWithBidi(PrinterContext* context);

}  // namespace tavl
