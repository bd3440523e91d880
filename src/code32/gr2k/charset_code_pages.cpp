// The table of character sets and ANSI code pages, and the current code page.
#include "gr2k/charset_code_pages.h"

#include "platform/engine/winddi.h"

namespace tavl::gr {
namespace {

// Translates between Windows character sets and ANSI code pages. One table serves both directions,
// searched from the top by whichever column the caller names, and the engine's current ANSI code
// page can be the search value.
constexpr CharsetCodePage kCharsetCodePageTable[] = {
    {0, 1252},
    {128, 932},
    {129, 949},
    {130, 1361},
    {134, 936},
    {136, 950},
    {177, 1255},
    {178, 1256},
    {161, 1253},
    {162, 1254},
    {186, 1257},
    {238, 1250},
    {204, 1251},
    {222, 874},
};

}  // namespace

BOOL LookupCharsetCodePage(uint32_t value, CharsetCodePage* pair, CharsetLookup direction) {
    for (const CharsetCodePage& row : kCharsetCodePageTable) {
        const uint32_t key = direction == CharsetLookup::ByCharset ? row.charset : row.codePage;
        if (key == value) {
            *pair = row;
            // Character set 0 is a listed value (code page 1252), so success shows in the return
            // value, not in a non-zero pair.
            return TRUE;
        }
    }
    return FALSE;
}

uint32_t GetCurrentCodePage() {
    USHORT oem = 0;
    USHORT ansi = 0;
    EngGetCurrentCodePage(&oem, &ansi);
    return ansi;
}

}  // namespace tavl::gr
