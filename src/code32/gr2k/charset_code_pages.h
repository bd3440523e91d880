// Character sets and their ANSI code pages.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl::gr {

struct CharsetCodePage {
    uint32_t charset;
    uint32_t codePage;
};

enum class CharsetLookup { ByCharset = 1, ByCodePage = 2 };

// Finds the pair whose character set (ByCharset) or code page (ByCodePage) is value; FALSE when
// none is listed (pair untouched).
BOOL LookupCharsetCodePage(uint32_t value, CharsetCodePage* pair, CharsetLookup direction);
// The engine's current ANSI code page.
uint32_t GetCurrentCodePage();

}  // namespace tavl::gr
