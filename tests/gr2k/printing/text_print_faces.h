// The faces the text printing tests ask for, and the em most of them draw at.
#pragma once

#include "platform/gdi/wingdi.h"

namespace tavl::gr::test {

// The printer's own Mincho face, across and down the page.
inline constexpr char16_t kMincho[] = u"明朝";
inline constexpr char16_t kVerticalMincho[] = u"@明朝";
// MS Gothic by its Japanese name.
inline constexpr char16_t kMsGothic[] = u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF";
// Pixels to the em of the context the font is selected into.
inline constexpr LONG kEm = 100;

}  // namespace tavl::gr::test
