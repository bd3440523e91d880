// The table of user-interface languages and its lookups.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

// The table of user-interface languages and the lookups between language index, two-letter code,
// Windows LANGID and the language part of a help file's name.

namespace tavl {

struct PrinterContext;

// One user-interface language. The table ends with a row whose numbers are all 0xFFFF and whose
// code is null.
struct LanguageRow {
    uint16_t index;
    uint16_t primaryLanguage;  // primary LANGID
    uint16_t sublanguage;      // 0 = any
    uint16_t languageClass;
    const WCHAR* code;         // two letters, lower case
};

constexpr uint16_t kDefaultLanguageIndex = 1;
constexpr uint16_t kUnknownLanguageIndex = 0xFFFF;

// The table, in lookup order.
const LanguageRow* GetLanguageTable();
// The code of the first row with that index (16 bits); "us" when none.
const WCHAR* GetLanguageCode(uint32_t index);
// The code of the language index in setting 169.
const WCHAR* GetItemLanguageCode(PrinterContext* context);
// A row has that index (16 bits).
bool IsKnownLanguageIndex(uint32_t index);
// The primary LANGID (low 8 bits) of the row whose index is the argument's low 8 bits, 0 when none;
// *sublanguage (when given) is set to 0, then to the row's sublanguage when that is not 0.
uint16_t GetLanguageIds(uint32_t index, uint16_t* sublanguage);
// LanguageIndexFromLcid of the user's default locale.
uint16_t GetUserLanguageIndex();
// The first row whose primary LANGID matches the LCID's and whose sublanguage matches when both
// are given; 0xFFFF when none.
uint16_t LanguageIndexFromLcid(LCID lcid);
// The index of the first row whose code matches without regard to case; 1 when none or for null.
uint16_t FindLanguageIndexByCode(const WCHAR* code);
// The table's own code for a case-insensitive match; "us" when none or for null.
const WCHAR* NormalizeLanguageCode(const WCHAR* code);
// The two characters just before the last '.' of the file-name part, as index or table code; the
// default (1, "us") when there is no '.' or fewer than two characters before it, or for null.
uint16_t LanguageIndexFromFileName(const WCHAR* fileName);
const WCHAR* LanguageCodeFromFileName(const WCHAR* fileName);

// The language of printer data "HelpFileName" (index 1 / "us" when it cannot be read).
uint16_t GetHelpFileLanguage(PrinterContext* context);
const WCHAR* GetHelpFileLanguageCode(PrinterContext* context);
const WCHAR* GetPrinterHelpLanguageCode(HANDLE printer);
// The language of the driver's registered "Help File" (index 1 / "us" when it cannot be read).
uint16_t GetDriverHelpLanguage(PrinterContext* context);
const WCHAR* GetDriverHelpLanguageCode(PrinterContext* context);

}  // namespace tavl
