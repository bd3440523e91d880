// The stamp dialogs' opening requests and the text stamp's font choice.
#include "ui2k/edit/stamp_dialog.h"

#include "common/availability/control_state.h"
#include "common/model_tables/page_lookup.h"
#include "common/model_tables/page_table.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/change_flags.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "platform/base/wide_string.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/window_paint_messages.h"
#include "ui2k/change/page_change.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/edit/font_choices.h"
#include "ui2k/edit/stamp_controls.h"

namespace tavl::edit_stamp_dialog {
namespace {

using namespace tavl::edit;

// A title loaded for the dialog.
constexpr size_t kTitleChars = 256;

// The face of the dialog's own font; empty when it has none.
void DialogFace(HWND dialog, WCHAR (&face)[LF_FACESIZE]) {
    // The face starts empty so that each early exit leaves a valid, empty string for the caller to
    // store.
    face[0] = 0;
    // WM_GETFONT answers 0 when the dialog draws with the system font; a missing window is treated
    // the same way.
    auto font = reinterpret_cast<HGDIOBJ>(dialog ? SendMessageW(dialog, WM_GETFONT, 0, 0) : 0);
    LOGFONTW logfont{};
    if (!font || !GetObjectW(font, sizeof logfont, &logfont)) return;
    logfont.lfFaceName[LF_FACESIZE - 1] = 0;
    WideCopyN(face, LF_FACESIZE, logfont.lfFaceName);
}

// Runs the button's actions first, then blanks the texts and sets the font, so these last two hold
// whatever the actions wrote. A missing button skips only the actions; the texts and the font are
// still reset.
void ResetToDefaults(PrinterContext* context, PageRecord* page, uint16_t defaultButton) {
    if (ControlRecord* button = FindControl(context, page, defaultButton))
        RunControlActions(context, page, GetControlImageItem(context, button), button->changeClass);
    for (uint16_t id : kStampTextControls) SetControlItemText(context, id, u"");
    WCHAR face[LF_FACESIZE];
    DialogFace(page->window, face);
    SetItemText(context, FindSettingItem(context, kSettingStampFont), face);
}

void TakeTitle(PrinterContext* context, PageRecord* page, uint16_t stringId) {
    // The buffer starts zeroed, so a string that does not load leaves title[0] at 0 and the dialog
    // keeps the title it has.
    WCHAR title[kTitleChars] = {};
    LoadDriverString(context, stringId, title, kTitleChars, ExpandValue::Yes);
    if (title[0] && page->window) SetWindowTextW(page->window, title);
}

}  // namespace
}  // namespace tavl::edit_stamp_dialog

namespace tavl::edit {

void InitStampDialog(PrinterContext* context, PageRecord* page) {
    using namespace edit_stamp_dialog;
    if (!context || !page) return;
    // One snapshot serves both requests, and the id is taken from it before the clearing below
    // wipes those bits. For a new text stamp the flags carry 0x20000000 | 2427 = 0x2000097B, which
    // gives id 2427, the Default button.
    const uint32_t flags = GetChangeFlags(context);
    // The id travels in the low 16 bits, which are cleared with the request.
    const auto id = static_cast<uint16_t>(flags & kRequestIdBits);
    if (flags & kRequestDefaults) {
        // Cleared before the work starts, so the request is used up by this dialog and is not
        // found again by the next page that opens.
        ClearChangeFlags(context, kRequestDefaults | kRequestIdBits);
        ResetToDefaults(context, page, id);
    }
    if (flags & kRequestTitle) {
        ClearChangeFlags(context, kRequestTitle | kRequestIdBits);
        TakeTitle(context, page, id);
    }
    // Page 1033, for example, sets kind 2. A page without a row, such as the layout page, leaves
    // the stored kind as it is.
    for (const StampKindRow& row : kStampKinds) {
        if (row.dialogPage == page->pageId) SetItemValue(context, kSettingStampKind, row.kind);
    }
}

LRESULT StampFontMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                         WPARAM wParam, LPARAM lParam) {
    if (control->controlId == kTextStampFont) return FontControlMessage(context, page, control, message, kSettingStampFont);
    if (control->controlId == kTextStampDefault && message == WM_COMMAND) {
        // The button's own command runs before the font choice is reset, so the reset has the last
        // word on the font.
        RunControlCommand(context, page, control, wParam, lParam);
        ResetFontChoice(context, page, control, wParam, lParam, kSettingStampFont, kTextStampFont);
        return 1;
    }
    return 0;
}

}  // namespace tavl::edit
