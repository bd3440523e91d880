// Text put on and read from the clipboard as an application does it, for tests of pastes and copies.
#pragma once

#include <string>

namespace tavl::test {

// Empties the clipboard and puts text on it as CF_UNICODETEXT, owned by a window made for it (gone
// again afterwards); false when a step fails.
bool PutTextOnClipboard(const std::u16string& text);
// The clipboard's CF_UNICODETEXT (made from CF_TEXT when need be); "<none>" when it has no text.
std::u16string ClipboardText();

}  // namespace tavl::test
