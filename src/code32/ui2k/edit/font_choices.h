// The font choices of the stamp and header/footer dialogs: combo boxes listing the installed
// TrueType faces, bound to a face-name setting.
#pragma once

#include <cstdint>

#include "platform/gdi/wingdi.h"
#include "platform/windows/user32.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// What AddFontFace adds to: the combo box of the font control.
struct FontFaceTarget {
    PrinterContext* context;
    HWND combo;
};

// The face-enumeration callback (lParam a FontFaceTarget): adds each TrueType face whose name does
// not begin with "@" to the combo, with its index as item data; 1 always, so that the enumeration
// goes on.
int AddFontFace(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType, LPARAM lParam);
// Fills the font control with the installed faces and selects the setting's face; when no item
// shows it, the default face (or the first item when that face is not offered) is selected and
// stored as the setting's text.
void FillFontComboBox(PrinterContext* context, PageRecord* page, ControlRecord* fontControl, uint16_t settingId);
// The selected face becomes the control's value (its index) and the setting's text.
void StoreFontChoice(PrinterContext* context, PageRecord* page, ControlRecord* fontControl, uint16_t settingId);
// The font control's own messages: WM_INITDIALOG fills it and shows the setting's face, WM_COMMAND
// stores the choice (1, handled); any other message 0.
LRESULT FontControlMessage(PrinterContext* context, PageRecord* page, ControlRecord* fontControl, UINT message,
                           uint16_t settingId);
// Selects and stores the default face in the page's font control fontControlId, as FillFontComboBox
// does when the setting's face is not listed.
void ResetFontChoice(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam, LPARAM lParam,
                     uint16_t settingId, uint16_t fontControlId);

}  // namespace tavl
