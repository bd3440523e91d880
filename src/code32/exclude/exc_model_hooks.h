// The application library's own helpers for its versioned API: which item ids the model supports,
// path and platform tests, the OS class it writes, and the model's limits and offers of settings.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {
struct PrinterContext;
struct SettingItem;
}

namespace tavl::exc {

// The capability (flag 0) or status (any other flag) id set: 64 bytes, the bit of id n at byte
// (n - 1) >> 3 under 0x80 >> ((n - 1) & 7). Refilled on every call.
const uint8_t* GetModelApiSupportBits(int flag);
// The model's hook for extra colour-matching profiles: answers nothing, 0.
int QueryModelExtraProfiles(PrinterContext* context, int mode, void* data);
// 1 for "X:\..." and "\\...", else 0 (also for null).
int IsAbsolutePath(const WCHAR* path);
// The 9x platform with a minor version above 0.
bool IsWindows98OrMe();
// OsClass 0 (Windows 95) and 3 (Windows 98 and Me) in the context's state flags.
void SetDmOsClassWin95(PrinterContext* context);
void SetDmOsClassWin98(PrinterContext* context);
// -1 when the model has no Exclusive record for the key; else its disabled or hidden rule for the
// option (0: the key itself).
int IsExclusiveOptionDisabled(uint16_t optionKey, uint16_t option, PrinterContext* context);
int IsExclusiveOptionHidden(uint16_t optionKey, uint16_t option, PrinterContext* context);
// The model's value test of one setting: 2 when the setting has no catalogue row or no option key;
// 3 when the model has no active item for it or the item's kind has the TypeUnknown bit; else 1
// when the value is allowed (an option that is hidden now counts as allowed), 0 when refused.
int IsSettingValueAllowed(uint16_t setting, LONG_PTR value, PrinterContext* context);
// ValidateItemValueEx of the value against the setting's active model item; extra is unused.
int ValidateItemValue(const SettingItem* row, LONG_PTR value, LONG_PTR extra, PrinterContext* context);
// 1 when the setting has an active model item whose kind is not TypeUnknown.
int IsSettingOffered(PrinterContext* context, uint16_t setting);
// The maximum of the model's copies item, else the model record's copy limit.
int32_t GetMaxCopies(PrinterContext* context);
// The 16-bit minimum and maximum of the scale items {89, 90}; 0 when either is missing or not a
// number, else 1.
int GetScaleLimits(PrinterContext* context, int16_t minima[2], int16_t maxima[2]);
// The minimum and maximum of the margin items 98 and 99, or of the shift items 96 and 97; only the
// pairs asked (non-null) are read; 0 when none is asked or an asked item is missing or no number.
int GetMarginLimits(PrinterContext* context, int32_t* min98, int32_t* max98, int32_t* min99, int32_t* max99);
int GetShiftMarginLimits(PrinterContext* context, int32_t* min96, int32_t* max96, int32_t* min97, int32_t* max97);
// An entry of the watermark list's fixed strings {"WMKORDER", "PAPER"}; null past them.
const char* GetWatermarkString(int index);

}  // namespace tavl::exc
