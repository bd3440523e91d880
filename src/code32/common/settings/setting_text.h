// Text access to settings: text fields as wide text, settings set from the compiled model's
// descriptions, and the display text of a setting's current value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct SettingItem;

// Copies a text setting into buffer as wide text: at most capacity - 1 characters (and no more
// than the field holds: its size in bytes for ANSI text, size / 2 for wide text), always
// terminated. A setting of another type gives "wrong" when it fits, else an empty text. Returns
// the field's address; null (buffer untouched) when context, item or buffer is null, capacity is
// 0 or the setting has no field.
BYTE* GetItemText(PrinterContext* context, const SettingItem* item, WCHAR* buffer, size_t capacity);
// Zeroes and marks the field (WriteItemValue with null), then stores text in the field's own
// character form: ANSI types within size bytes, wide types at most size / 2 - 1 characters,
// terminated; other types keep the zeros. Returns the field's address, or null as GetItemText.
BYTE* SetItemText(PrinterContext* context, SettingItem* item, const WCHAR* text);
// The same for the setting of the dialog control with that id on any of the context's pages;
// null (nothing written) when there is no such control.
BYTE* GetControlItemText(PrinterContext* context, uint16_t controlId, WCHAR* buffer, size_t capacity);
BYTE* SetControlItemText(PrinterContext* context, uint16_t controlId, const WCHAR* text);

// Sets a setting as the compiled model's actions describe it: for text settings (types 7, 8, 10,
// 11, 13-15) value is a resource string id whose text (with its current value added) is stored in
// the setting's character form, cut to the field and terminated, and marked as a write; any other
// setting receives value as an option value. Nothing for an id without a row.
void SetItemFromDescription(PrinterContext* context, uint16_t id, LONG_PTR value);

// Writes the display text of the current value of the setting of an option key into buffer (at
// most length - 1 characters, terminated), by the kind of the key's compiled item: lists as the
// option's resource string, Booleans as string 370 or 371, numbers with decimals in the display
// unit where the setting asks for it and the unit label, strings as GetItemText, and the watermark
// kind and id as their own texts.
void FormatItemValueText(PrinterContext* context, uint16_t optionKey, WCHAR* buffer, size_t length);

}  // namespace tavl
