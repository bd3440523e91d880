// How the host tools show text: as UTF-8 for the terminal, decoded from the code page the text was
// written in, with the bytes that are no text of that code page (and control characters) shown as
// \xNN escapes, so that nothing of what was written is lost or shown as something else.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace tavl::tools {

// The code page of the names in a job stream: its PJL text and its font names are Shift-JIS.
inline constexpr UINT kJobCodePage = 932;

// Bytes written in codePage (CP_ACP: the selected machine's ANSI code page), as UTF-8; control
// characters and bytes that do not decode are \xNN.
std::string ShownText(std::string_view bytes, UINT codePage);

// UTF-16 text as UTF-8; control characters are \xNN, lone surrogates \uNNNN.
std::string ShownWideText(std::u16string_view text);

}  // namespace tavl::tools
