// Names and texts the settings keep in the machine's ANSI code page: whether a typed text survives
// that code page, which fields refuse one that does not, and the one message that refuses it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The messages that refuse such a name, and such a stamp text.
inline constexpr uint16_t kMessageTextNotStorable = 10066;
inline constexpr uint16_t kMessageStampTextNotStorable = 10067;

// Whether the text converts to the ANSI code page without a character replaced by the default one.
bool TextFitsCodePage(std::u16string_view text);
// The same for the text a dialog's control shows; true for a control the dialog lacks.
bool ControlTextFitsCodePage(HWND dialog, int controlId);
// Whether the page's text field refuses a text the code page cannot hold when its dialog is
// accepted (stamp names and texts, custom paper size names); such a text is never stored meanwhile.
bool RefusesUnstorableText(uint16_t pageId, uint16_t controlId);
// The first such field of the page whose text the code page cannot hold; 0 when none.
uint16_t FirstUnstorableField(uint16_t pageId, HWND dialog);
// Tells the user that the name has characters this computer cannot store.
void RefuseUnstorableText(PrinterContext* context, HWND owner);
// Tells the user what the page's field holds that this computer cannot store (a name, or a stamp's
// text), and puts the focus on the field with its text selected for mending.
void RefuseUnstorableField(PrinterContext* context, HWND dialog, uint16_t pageId, uint16_t controlId);

}  // namespace tavl
