// The table of user-interface languages and its lookups.
#include "common/resources/languages.h"

#include <cstring>
#include <iterator>

#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/system/printer_data.h"
#include "common/system/printer_identity.h"
#include "common/system/registry_values.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "platform/base/win32.h"

// The table of user-interface languages and the lookups between language index, two-letter code,
// Windows LANGID and the language part of a help file's name.

namespace tavl {
namespace {

// Maps between language indexes, two-letter codes, Windows language ids and help file names
// through one constant table. The lookups share FindRow, and a caller without a match mostly falls
// back to a default index or code. The help file functions differ in where the name comes from,
// the printer's data or the driver's registration, and then all take the code from the letters
// before its extension. Returned code strings point into constant data, so callers neither free
// them nor depend on a buffer's lifetime.
constexpr const WCHAR* kDefaultLanguageCode = u"us";
// 2050 bytes make 1025 characters of two bytes each.
constexpr size_t kPrinterHelpNameChars = 2050 / sizeof(WCHAR);

// Index 15 (Russian) stands after 18; lookups walk the rows in this order.
constexpr LanguageRow kLanguageTable[] = {
    {0, 0x11, 0, 9, u"jp"},   // Japanese
    {1, 0x09, 0, 1, u"us"},   // English
    {2, 0x05, 0, 1, u"cz"},   // Czech
    {3, 0x06, 0, 1, u"dn"},   // Danish
    {4, 0x07, 0, 1, u"gm"},   // German
    {5, 0x0A, 0, 1, u"sp"},   // Spanish
    {6, 0x0C, 0, 1, u"fr"},   // French
    {7, 0x10, 0, 1, u"it"},   // Italian
    {8, 0x0E, 0, 1, u"hn"},   // Hungarian
    {9, 0x13, 0, 1, u"dt"},   // Dutch
    {10, 0x14, 0, 1, u"nw"},  // Norwegian
    {11, 0x15, 0, 1, u"pl"},  // Polish
    {12, 0x16, 0, 1, u"pr"},  // Portuguese
    {13, 0x0B, 0, 1, u"fn"},  // Finnish
    {14, 0x1D, 0, 1, u"sw"},  // Swedish
    {16, 0x04, 2, 9, u"cs"},  // Chinese, simplified
    {17, 0x04, 1, 9, u"ct"},  // Chinese, traditional
    {18, 0x12, 0, 9, u"kr"},  // Korean
    {15, 0x19, 0, 9, u"ru"},  // Russian
    {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, nullptr},
};
// Nineteen languages and the end row; adding a language means changing this count as well.
static_assert(std::size(kLanguageTable) == 20);

// Rows before the end row.
template <typename Predicate>
const LanguageRow* FindRow(Predicate matches) {
    // The null code ends the walk, so the end row is never handed to a predicate and index 0xFFFF
    // finds nothing. The end row must stay last.
    for (const LanguageRow* row = kLanguageTable; row->code; ++row) {
        if (matches(*row)) return row;
    }
    return nullptr;
}

const LanguageRow* FindRowByIndex(uint16_t index) {
    return FindRow([index](const LanguageRow& row) { return row.index == index; });
}

const LanguageRow* FindRowByCode(const WCHAR* code) {
    if (!code) return nullptr;
    // The case of the code does not matter: "GM" finds the row "gm".
    return FindRow([code](const LanguageRow& row) { return WideCompareNoCase(row.code, code) == 0; });
}

// The two characters before the last '.' of the file-name part, into code[3]; false when absent.
bool ExtractLanguageCode(const WCHAR* fileName, WCHAR (&code)[3]) {
    if (!fileName) return false;
    // Searching for the dot only after the last backslash keeps a dot in a folder name from being
    // taken for the extension's.
    const WCHAR* slash = WideFindLastChar(fileName, u'\\');
    const WCHAR* name = slash ? slash + 1 : fileName;
    const WCHAR* dot = WideFindLastChar(name, u'.');
    // At least two characters must stand before the dot. "helpgm.chm" gives "gm", while "a.chm"
    // and a name without a dot give false.
    if (!dot || dot - name < 2) return false;
    code[0] = dot[-2];
    code[1] = dot[-1];
    code[2] = 0;
    return true;
}

// The help file name of the driver's registration, into buffer (capacity characters).
bool ReadDriverHelpName(PrinterContext* context, WCHAR* buffer, size_t capacity) {
    std::memset(buffer, 0, capacity * sizeof(WCHAR));
    const bool read = ReadDriverHelpFileFromRegistry(GetDriverName(context), buffer,
                                                     static_cast<DWORD>(capacity * sizeof(WCHAR)));
    // Registry text may come back without a terminator, so the last character is forced to zero.
    // The capacity must therefore be at least 1.
    buffer[capacity - 1] = 0;
    return read;
}

// "HelpFileName" of the context's printer, read into its scratch buffer; null when unreadable.
const WCHAR* ReadContextHelpName(PrinterContext* context) {
    if (!context || !context->workArea) return nullptr;
    // The result lies in the context's shared scratch buffer, so it holds only until that buffer
    // is next written; the callers here parse it at once.
    WCHAR* scratch = context->workArea->scratchText;
    return ReadPrinterDataText(context->printer, u"HelpFileName", scratch, kScratchTextChars)
               ? scratch
               : nullptr;
}

}  // namespace

const LanguageRow* GetLanguageTable() { return kLanguageTable; }

const WCHAR* GetLanguageCode(uint32_t index) {
    // The index is cut to 16 bits before the search, so 0x10001 is looked up as 1. An index
    // without a row gives "us".
    const LanguageRow* row = FindRowByIndex(static_cast<uint16_t>(index));
    return row ? row->code : kDefaultLanguageCode;
}

const WCHAR* GetItemLanguageCode(PrinterContext* context) {
    return GetLanguageCode(static_cast<uint32_t>(GetItemValue(context, kSettingLanguageId)));
}

bool IsKnownLanguageIndex(uint32_t index) {
    return FindRowByIndex(static_cast<uint16_t>(index)) != nullptr;
}

// Only the low byte of the index counts, so 0x0110 is looked up as 16. That row gives primary
// language 4 with sublanguage 2; index 4 gives 7 and leaves the sublanguage at 0. An unknown index
// gives 0 for both, and sublanguage may be null.
uint16_t GetLanguageIds(uint32_t index, uint16_t* sublanguage) {
    if (sublanguage) *sublanguage = 0;
    const LanguageRow* row = FindRowByIndex(static_cast<uint16_t>(index & 0xFF));
    if (!row) return 0;
    if (sublanguage && row->sublanguage != 0) *sublanguage = row->sublanguage;
    return row->primaryLanguage & 0xFF;
}

uint16_t GetUserLanguageIndex() { return LanguageIndexFromLcid(GetUserDefaultLCID()); }

uint16_t LanguageIndexFromLcid(LCID lcid) {
    const uint16_t langId = static_cast<uint16_t>(lcid & 0xFFFF);
    const uint16_t primary = PRIMARYLANGID(langId);
    const uint16_t sub = SUBLANGID(langId);
    const LanguageRow* row = FindRow([primary, sub](const LanguageRow& r) {
        return r.primaryLanguage == primary && (sub == 0 || (r.sublanguage != 0 && r.sublanguage == sub));
    });
    return row ? row->index : kUnknownLanguageIndex;
}

// An unknown or null code gives the default index, so the result alone does not tell whether the
// code was found; callers that need to know must check it themselves.
uint16_t FindLanguageIndexByCode(const WCHAR* code) {
    const LanguageRow* row = FindRowByCode(code);
    return row ? row->index : kDefaultLanguageIndex;
}

// Returns the table's own spelling and not the caller's pointer: "FR" becomes "fr", and an unknown
// or null code becomes "us".
const WCHAR* NormalizeLanguageCode(const WCHAR* code) {
    const LanguageRow* row = FindRowByCode(code);
    return row ? row->code : kDefaultLanguageCode;
}

uint16_t LanguageIndexFromFileName(const WCHAR* fileName) {
    WCHAR code[3];
    return ExtractLanguageCode(fileName, code) ? FindLanguageIndexByCode(code)
                                               : kDefaultLanguageIndex;
}

const WCHAR* LanguageCodeFromFileName(const WCHAR* fileName) {
    WCHAR code[3];
    // The local code buffer ends with this call; normalizing swaps it for a constant string that
    // can be returned.
    return ExtractLanguageCode(fileName, code) ? NormalizeLanguageCode(code) : kDefaultLanguageCode;
}

uint16_t GetHelpFileLanguage(PrinterContext* context) {
    const WCHAR* name = ReadContextHelpName(context);
    return name ? LanguageIndexFromFileName(name) : kDefaultLanguageIndex;
}

const WCHAR* GetHelpFileLanguageCode(PrinterContext* context) {
    const WCHAR* name = ReadContextHelpName(context);
    return name ? LanguageCodeFromFileName(name) : kDefaultLanguageCode;
}

// Works from a printer handle alone, so it reads into its own block instead of a context's scratch
// buffer. A failed allocation is treated like an unreadable name. The returned code outlives the
// block because it points into the table.
const WCHAR* GetPrinterHelpLanguageCode(HANDLE printer) {
    MemoryBlock<WCHAR[]> block = AllocArrayBlock<WCHAR>(kPrinterHelpNameChars);
    if (!block || !ReadPrinterDataText(printer, u"HelpFileName", block.get(), kPrinterHelpNameChars)) {
        return kDefaultLanguageCode;
    }
    return LanguageCodeFromFileName(block.get());
}

uint16_t GetDriverHelpLanguage(PrinterContext* context) {
    // A local buffer is used here, so this lookup leaves the context's scratch text untouched,
    // unlike the ones that read the printer's data through the context.
    WCHAR name[kScratchTextChars];
    return ReadDriverHelpName(context, name, std::size(name)) ? LanguageIndexFromFileName(name)
                                                              : kDefaultLanguageIndex;
}

const WCHAR* GetDriverHelpLanguageCode(PrinterContext* context) {
    WCHAR name[kScratchTextChars];
    return ReadDriverHelpName(context, name, std::size(name)) ? LanguageCodeFromFileName(name)
                                                              : kDefaultLanguageCode;
}

}  // namespace tavl
