// Typed access to the settings of a context: by row and by setting id, stored and option values.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

// A setting's value lives in the context's device mode at its section's start (the u16 the device
// mode keeps at 361, 363 or 365) plus the row's offset. Numbers are read as their type says (s8 and
// s16 sign-extended, u8 and u16 zero-extended), bit settings as 0 or 1, text and raw settings as
// the address of their field. A field that would reach outside the device-mode buffer is never
// read or written.

namespace tavl {

struct PrinterContext;
struct SettingItem;
struct ControlRecord;

// Whether the row's value is a number or a bit, read and written by value; text and raw settings
// are read as, and written from, the address of their bytes.
bool HoldsNumber(const SettingItem& item);

// ---- By row ----------------------------------------------------------------------------------
// The field's address in the context's device mode; null for a null item, a context without
// device mode, a section other than 1-3, or a field that does not lie wholly inside the buffer.
BYTE* GetItemAddress(const PrinterContext* context, const SettingItem* item);
// The same in the context's DevModeSnapshot.
BYTE* GetSnapshotItemAddress(const PrinterContext* context, const SettingItem* item);
// The value decoded by the row's type; 0 when the address is null.
LONG_PTR ReadItemValue(const PrinterContext* context, const SettingItem* item);
LONG_PTR ReadSnapshotItemValue(const PrinterContext* context, const SettingItem* item);
// Stores the value by the row's type (bits: set for non-zero; numbers: their low bytes; text and
// raw: value is the address of the item-size bytes to copy, null zero-fills), marks the row
// changed and the context's settings dirty, mirrors tdmScaleH into tdmScaleV when tdmScaleType is
// 1, and raises the row's change-flag groups. Nothing when the address is null.
void WriteItemValue(PrinterContext* context, SettingItem* item, LONG_PTR value);
// The same into the snapshot, without marks.
void WriteSnapshotItemValue(PrinterContext* context, const SettingItem* item, LONG_PTR value);

// ---- Option values through the row's value map -------------------------------------------------
// The option value of a stored value (the stored value itself without map or match). Settings 92
// and 94 use their map's second list when dmOrientation is 2.
LONG_PTR MapToOptionValue(const PrinterContext* context, const SettingItem* item, LONG_PTR stored);
// 1 when the map has an option value for the stored value, else 0.
int HasOptionValue(const PrinterContext* context, const SettingItem* item, LONG_PTR stored);
// The stored value of an option value (its low 16 bits); the value itself without a match.
LONG_PTR MapToStoredValue(const PrinterContext* context, const SettingItem* item, LONG_PTR option);
LONG_PTR ReadItemOptionValue(const PrinterContext* context, const SettingItem* item);
void WriteItemOptionValue(PrinterContext* context, SettingItem* item, LONG_PTR option);

// ---- By setting id (row, when given, receives the row found) ----------------------------------
LONG_PTR GetItemValue(PrinterContext* context, uint16_t id, const SettingItem** row = nullptr);
LONG_PTR GetItemOptionValue(PrinterContext* context, uint16_t id,
                            const SettingItem** row = nullptr);
LONG_PTR GetKeyOptionValue(PrinterContext* context, uint16_t optionKey,
                           const SettingItem** row = nullptr);
LONG_PTR GetSnapshotItemValue(PrinterContext* context, uint16_t id,
                              const SettingItem** row = nullptr);
// The option value of the control's setting; 0 for a null control or one without setting.
LONG_PTR GetControlOptionValue(PrinterContext* context, const ControlRecord* control);
void SetItemValue(PrinterContext* context, uint16_t id, LONG_PTR value);
void SetItemOptionValue(PrinterContext* context, uint16_t id, LONG_PTR option);
void SetSnapshotItemValue(PrinterContext* context, uint16_t id, LONG_PTR value);
void SetControlOptionValue(PrinterContext* context, const ControlRecord* control, LONG_PTR option);

// 1 when the display unit (setting 171) is 0.1 mm, 0 when it is 0.01 inch.
int IsMetricDisplayUnit(PrinterContext* context);

}  // namespace tavl
