// One setting moved between the device mode and its store: printer data or an INI file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/win_types.h"

// A setting is stored only when its row has a value name (its printer-data value name or INI key).
// Printer data holds printer-level settings in their natural width (REG_BINARY, REG_DWORD for the
// logging word); INI files hold the text forms of the row's value type. An INI path that does not
// begin with a drive letter and colon makes every INI transfer a no-op that reports success.

namespace tavl {

struct PrinterContext;
struct SettingItem;

// The text form of a number, as read from and written to INI files, takes at most this many
// characters.
constexpr size_t kNumberTextChars = 16;

// An INI section being built in memory: text of capacity bytes and the write position in it.
struct IniOutput {
    char* text;
    size_t capacity;
    uint32_t* position;
};

// Writes the setting to its own store: printer-level settings kept in printer data go there, INI
// settings to iniPath (null: the printer's settings INI); anything else writes nothing. TRUE unless
// the write failed.
BOOL WriteSetting(HANDLE printer, PrinterContext* context, SettingItem* item, const WCHAR* iniPath);
// Reads the setting from the store WriteSetting writes it to; FALSE when it has none or the read
// found no value (the setting is then as it was).
BOOL ReadSetting(HANDLE printer, PrinterContext* context, SettingItem* item, const WCHAR* iniPath);

// Printer data under the row's value name. A read of a bit setting stores it as a write (marking
// it changed); any other setting's bytes replace the field unmarked, as far as the stored value
// reaches, the rest of the field zeroed. A failed read leaves the field as it was and is FALSE.
BOOL ReadSettingFromPrinterData(HANDLE printer, PrinterContext* context, SettingItem* item);
BOOL WriteSettingToPrinterData(HANDLE printer, PrinterContext* context, SettingItem* item);

// The INI file at iniPath, under the row's section (the printer name when it has none). With
// sectionText the value is read from that section of a loaded INI buffer from *position on. A
// missing or empty value leaves the setting as it was and is FALSE.
BOOL ReadSettingFromIni(PrinterContext* context, SettingItem* item, const WCHAR* iniPath,
                        const char* sectionText, uint32_t* position);
// With output the line key=value is appended to the section being built instead of the file.
BOOL WriteSettingToIni(HANDLE printer, PrinterContext* context, SettingItem* item,
                       const WCHAR* iniPath, const IniOutput* output);

// The printer-data transfers under the setting's field name instead of its value name; FALSE when
// the setting has no field name.
BOOL ReadSettingByFieldName(HANDLE printer, PrinterContext* context, SettingItem* item);
BOOL WriteSettingByFieldName(HANDLE printer, PrinterContext* context, SettingItem* item);

// True for the settings whose values are secrets (job, stored and save-print passwords, the
// authentication password and network key): no store of this system ever writes them in the clear.
bool IsSecretSetting(uint16_t id);

}  // namespace tavl
