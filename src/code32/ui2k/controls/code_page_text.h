// Names and texts the settings keep in the machine's ANSI code page: whether a typed text survives
// that code page, and, for a text the job carries, the printer's encoding too; which fields refuse
// one that does not, and the messages that refuse it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The messages that refuse such a name, such a stamp text, such a header and footer text, a text
// the job carries with characters the printer cannot print, and one with a double quote or a
// control character, which the job's quoted value cannot carry.
inline constexpr uint16_t kMessageTextNotStorable = 10066;
inline constexpr uint16_t kMessageStampTextNotStorable = 10067;
inline constexpr uint16_t kMessageHeaderTextNotStorable = 10068;
inline constexpr uint16_t kMessageTextNotPrintable = 10069;
inline constexpr uint16_t kMessageTextBreaksJobLine = 10070;

// Whether the text converts to the ANSI code page without a character replaced by the default one.
bool TextFitsCodePage(std::u16string_view text);
// The same for the text a dialog's control shows; true for a control the dialog lacks.
bool ControlTextFitsCodePage(HWND dialog, int controlId);
// Whether the page's field takes the text. A field that refuses a text when its dialog is accepted
// (stamp names and texts, custom paper size names, the header and footer's own text) takes only one
// the code page holds, and one whose text the job carries (a stamp's text, the header and footer's
// own text) only one the printer's encoding holds, without a double quote or control character, as
// well; such a text is never stored meanwhile.
// Every other field takes any text.
bool FieldTakesText(uint16_t pageId, uint16_t controlId, std::u16string_view text);
// The first such field of the page that does not take the text it shows; 0 when none.
uint16_t FirstUnstorableField(uint16_t pageId, HWND dialog);
// Tells the user that the name has characters this computer cannot store.
void RefuseUnstorableText(PrinterContext* context, HWND owner);
// Tells the user what the page's field holds that this computer cannot store (a name, a stamp's
// text, the header and footer's text) or that the printer cannot print, and puts the focus on the
// field with its text selected for mending.
void RefuseUnstorableField(PrinterContext* context, HWND dialog, uint16_t pageId, uint16_t controlId);

}  // namespace tavl
