// The printer's three font lists in printer data: device fonts, option fonts and the font
// substitution table, loaded into and saved from the context's font-list settings.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/win_types.h"

// Printer data holds each list as a 2-byte count and its rows (REG_BINARY): "DeviceFontNum" and
// "DeviceFont", "OptionFontNum" and "OptionFont" (68-byte rows), and the substitution table as
// "FontTableNum" with numbered halves "TTFontTable%d" and "DevFontTable%d" (64 bytes each, from 1),
// "LastFontTableNum" the count written last; the model's default table as "DefFontTableNum",
// "TTFontDefTable%d" and "DevFontDefTable%d". In the context the lists are the settings 10006/10007,
// 10008/10009 and 10004/10005 (count, buffer handle).

namespace tavl {

struct PrinterContext;

// Save flags of the lists.
constexpr uint32_t kFontListFromModel = 1;      // write the model's list instead of the context's
constexpr uint32_t kFontListUnlessUnchanged = 2;  // skip when equal to the device-mode snapshot
constexpr uint32_t kFontListDefaultTable = 0x100; // the model's default substitution table

// Each loader frees what the settings held, then loads; an absent count first writes the model's
// list. TRUE when the list was loaded (or there is none to load).
BOOL LoadDeviceFontList(HANDLE printer, PrinterContext* context);
BOOL LoadOptionFontList(HANDLE printer, PrinterContext* context);
BOOL LoadFontSubstitutionTable(HANDLE printer, PrinterContext* context);
// All three; TRUE only when all three are.
BOOL LoadFontLists(HANDLE printer, PrinterContext* context);

BOOL SaveDeviceFontList(HANDLE printer, PrinterContext* context, uint32_t flags);
BOOL SaveOptionFontList(HANDLE printer, PrinterContext* context, uint32_t flags);
BOOL SaveFontSubstitutionTable(HANDLE printer, PrinterContext* context, uint32_t flags);
// Each list saved unless unchanged, or rewritten from the model.
BOOL SaveFontLists(HANDLE printer, PrinterContext* context);
BOOL ResetFontLists(HANDLE printer, PrinterContext* context);
// Writes the model's default substitution table when printer data has none.
BOOL EnsureDefaultFontTable(HANDLE printer, PrinterContext* context);

// The name of font n, counting the device fonts first and the option fonts after them; an empty
// text past the end. buffer holds capacity characters.
void GetDeviceFontName(PrinterContext* context, uint32_t n, WCHAR* buffer, size_t capacity);
// The device font of the first substitution whose TrueType face equals face exactly, else the name
// of font 0.
void FindFontSubstitute(PrinterContext* context, const WCHAR* face, WCHAR* buffer, size_t capacity);
// The default face of text the driver prints itself: "ＭＳ Ｐゴシック" with the Japanese
// resource DLL, else "Arial". buffer holds at least 32 characters.
void GetDefaultFontFace(PrinterContext* context, WCHAR* buffer);

}  // namespace tavl
