// The value tests of install INI identity keys, run on the text's ANSI form.
#pragma once

#include <cstddef>

#include "platform/base/win_types.h"

namespace tavl {

// The ANSI form has 1 to maxBytes bytes, each a decimal digit.
bool IsDigitsText(const WCHAR* text, size_t maxBytes);
// The ANSI form has 1 to maxBytes bytes, each a letter or digit (0-9, A-Z, a-z).
bool IsLettersAndDigitsText(const WCHAR* text, size_t maxBytes);
// The ANSI form has at most maxBytes bytes.
bool FitsAnsiBytes(const WCHAR* text, size_t maxBytes);

}  // namespace tavl
