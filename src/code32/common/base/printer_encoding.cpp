// The code table of the single-byte characters between 0x80 and 0x9F of the Windows Latin page,
// sorted by character, the Shift-JIS lead-byte flags, every other character in Shift-JIS, and the
// judge of a text on its way into a quoted value of a job's line.
#include "common/base/printer_encoding.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/base/pjl_value_gate.h"
#include "platform/base/kernel32.h"

namespace tavl {
namespace {

// The printer's character set (mode 128) is Shift-JIS whatever the machine's ANSI code page.
constexpr UINT kShiftJisCodePage = 932;

struct CodeRow {
    uint8_t byte;
    uint8_t zero;
    uint16_t character;
};
static_assert(sizeof(CodeRow) == 4);

constexpr std::array<CodeRow, 32> kCodeTable{{
    {0x80, 0, 0x0080}, {0x81, 0, 0x0081}, {0x8D, 0, 0x008D}, {0x8E, 0, 0x008E}, {0x8F, 0, 0x008F},
    {0x90, 0, 0x0090}, {0x9D, 0, 0x009D}, {0x9E, 0, 0x009E}, {0x8C, 0, 0x0152}, {0x9C, 0, 0x0153},
    {0x8A, 0, 0x0160}, {0x9A, 0, 0x0161}, {0x9F, 0, 0x0178}, {0x83, 0, 0x0192}, {0x88, 0, 0x02C6},
    {0x98, 0, 0x02DC}, {0x96, 0, 0x2013}, {0x97, 0, 0x2014}, {0x91, 0, 0x2018}, {0x92, 0, 0x2019},
    {0x82, 0, 0x201A}, {0x93, 0, 0x201C}, {0x94, 0, 0x201D}, {0x84, 0, 0x201E}, {0x86, 0, 0x2020},
    {0x87, 0, 0x2021}, {0x95, 0, 0x2022}, {0x85, 0, 0x2026}, {0x89, 0, 0x2030}, {0x8B, 0, 0x2039},
    {0x9B, 0, 0x203A}, {0x99, 0, 0x2122},
}};
static_assert(std::is_sorted(kCodeTable.begin(), kCodeTable.end(),
                             [](const CodeRow& a, const CodeRow& b) { return a.character < b.character; }));

constexpr std::array<bool, 256> kLeadBytes = [] {
    std::array<bool, 256> flags{};
    for (int b = 0x81; b <= 0x9F; ++b) flags[static_cast<size_t>(b)] = true;
    for (int b = 0xE0; b <= 0xFC; ++b) flags[static_cast<size_t>(b)] = true;
    return flags;
}();

// Whether a UTF-16 unit is a double quote or a control character: the C0 controls and DEL end a PJL
// line; the C1 controls (code page 932 reads 0x80 as U+0080) are no character the printer prints.
bool IsQuoteOrControl(char16_t unit) { return BreaksPjlLine(unit) || (unit >= 0x80 && unit <= 0x9F); }

// Whether a single Shift-JIS byte is a character the printer prints: ASCII or a half-width katakana
// (0xA1-0xDF); the printer's Shift-JIS has no other single-byte character.
bool IsPrintedSingleByte(uint8_t byte) { return byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF); }

}  // namespace

bool IsShiftJisLeadByte(uint8_t byte) { return kLeadBytes[byte]; }

int CodeTableByte(uint16_t character) {
    const auto found = std::lower_bound(kCodeTable.begin(), kCodeTable.end(), character,
                                        [](const CodeRow& row, uint16_t c) { return row.character < c; });
    return found != kCodeTable.end() && found->character == character ? found->byte : -1;
}

int EncodePrinterUnit(char16_t unit, char (&out)[2], bool* replaced) {
    if (replaced) *replaced = false;
    if (unit < 0x80) {
        out[0] = static_cast<char>(unit);
        return 1;
    }
    if (unit <= 0x9F || unit > 0xFF) {
        const int byte = CodeTableByte(unit);
        if (byte >= 0 && !IsShiftJisLeadByte(static_cast<uint8_t>(byte))) {
            out[0] = static_cast<char>(byte);
            return 1;
        }
    }
    // A character Shift-JIS lacks becomes the code page's default "?" (no best fit: "é" is no "e").
    out[0] = '?';
    out[1] = 0;
    BOOL defaulted = FALSE;
    const WCHAR single = unit;
    const int converted = WideCharToMultiByte(kShiftJisCodePage, WC_NO_BEST_FIT_CHARS, &single, 1, out,
                                              static_cast<int>(sizeof out), nullptr, &defaulted);
    if (converted <= 0) {
        out[0] = '?';
        if (replaced) *replaced = true;
        return 1;
    }
    if (replaced) *replaced = defaulted != FALSE;
    return converted;
}

PrinterTextFault FindPrinterTextFault(std::u16string_view text) {
    if (std::any_of(text.begin(), text.end(), IsQuoteOrControl)) return PrinterTextFault::QuoteOrControl;
    const bool unprintable = std::any_of(text.begin(), text.end(), [](char16_t unit) {
        char bytes[2] = {};
        bool defaulted = false;
        const int count = EncodePrinterUnit(unit, bytes, &defaulted);
        return defaulted || (count == 1 && !IsPrintedSingleByte(static_cast<uint8_t>(bytes[0])));
    });
    return unprintable ? PrinterTextFault::Unprintable : PrinterTextFault::None;
}

PrinterTextFault FindAnsiPrinterTextFault(std::string_view ansi) {
    if (ansi.empty()) return PrinterTextFault::None;
    const int bytes = static_cast<int>(ansi.size());
    // Undefined bytes fail the conversion rather than become the code page's default character.
    const int units = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), bytes, nullptr, 0);
    if (units <= 0) return PrinterTextFault::Unprintable;
    std::vector<WCHAR> wide(static_cast<size_t>(units));
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), bytes, wide.data(), units) != units) {
        return PrinterTextFault::Unprintable;
    }
    return FindPrinterTextFault(std::u16string_view(wide.data(), wide.size()));
}

}  // namespace tavl
