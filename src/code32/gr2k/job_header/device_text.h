// Text as the device's bytes: every text of the job header in the printer's one encoding, the one
// its job name is sent in (the renderer's multibyte encoder: Shift-JIS whatever the machine's ANSI
// code page, a character Shift-JIS lacks as "?").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "gr2k/text/multibyte_text.h"
#include "platform/base/win_types.h"

namespace tavl::gr {

// A terminated wide text (null: empty) in the printer's encoding, cut to at most maxBytes bytes
// before a whole character.
std::string PrinterText(const WCHAR* text, size_t maxBytes);

// Text kept in the machine's ANSI code page (a setting's text) in the printer's encoding, cut as
// PrinterText cuts.
std::string PrinterTextOfAnsi(std::string_view ansi, size_t maxBytes);

}  // namespace tavl::gr
