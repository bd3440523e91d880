// What the preset and quality lists share: their section, the files their entries name, new user
// file names and the feature modules' flag.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Characters of a list entry's path and of a new user file name's buffer.
constexpr size_t kListPathChars = 260;
constexpr size_t kUserFileNameChars = 1025;

// The lists' section of the per-printer settings INI: the printer name.
const WCHAR* GetPrinterSection(PrinterContext* context);
// CopyPrinterName into buffer (limit characters).
WCHAR* CopyPrinterSection(HANDLE printer, WCHAR* buffer, size_t limit);

// Whether a list entry may name the file: a full path inside the user's or the machine's settings
// folder, with a settings file's extension (tst, tsd, tsr, tsq, tsb) and no ".." component.
bool IsAcceptedListFilePath(PrinterContext* context, const WCHAR* path);
// The path a list entry's key names into path (kListPathChars); empty when the key is absent or
// names a file the lists do not accept.
void ReadListEntryPath(PrinterContext* context, const WCHAR* key, WCHAR* path);
// A text value of the lists' section (empty when absent).
void ReadListValue(PrinterContext* context, const WCHAR* key, WCHAR* value, size_t capacity);
// Writes a value of the lists' section so that ReadListValue reads it back unchanged (QuoteIniValue);
// a null value deletes the key.
bool WriteListValue(PrinterContext* context, const WCHAR* key, const WCHAR* value);
// A count of the lists' section; 0 when absent.
int ReadListCount(PrinterContext* context, const WCHAR* key);

// "Readonly" in the printer's section of the file is not 1.
BOOL IsSettingsFileWritable(PrinterContext* context, const WCHAR* file);
// Which names MakeUserSettingsFileName hands out.
enum class UserFileName {
    NoMachineNumber,  // a name whose file carries no machine number in the printer's section
    Unused,           // a name no file holds
};
// The first folder\user%04d.tst (k = 0 ... 9,999) of the kind asked for, in the per-user settings
// folder in the per-user scope, else in the machine settings folder. False with an empty buffer
// when every name is taken or no folder is found.
bool MakeUserSettingsFileName(PrinterContext* context, WCHAR* buffer,
                              UserFileName kind = UserFileName::NoMachineNumber);

// The answer of feature notification 12, sent with the answer 1.
uint32_t QueryFeatureModuleFlag(PrinterContext* context);

}  // namespace tavl
