// Wide text as the device's bytes: the job-header texts in the ANSI code page of the system, the
// names sent to the printer through the renderer's multibyte encoder.
#pragma once

#include <cstddef>
#include <string>

#include "gr2k/text/multibyte_text.h"
#include "platform/base/win_types.h"

namespace tavl::gr {

// A terminated wide text (null: empty) in the ANSI code page, cut to at most maxBytes bytes
// before a whole character.
std::string AnsiText(const WCHAR* text, size_t maxBytes);

}  // namespace tavl::gr
