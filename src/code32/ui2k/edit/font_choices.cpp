// The font choices: the installed TrueType faces in a combo box bound to a face-name setting.
#include "ui2k/edit/font_choices.h"

#include "common/model_tables/page_lookup.h"
#include "common/model_tables/page_table.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_store/font_list_store.h"
#include "platform/base/wide_string.h"
#include "platform/windows/commctrl.h"
#include "ui2k/controls/control_kinds.h"

namespace tavl::edit_font_choices {
namespace {

// A face name with its terminator: LOGFONTW's face field.
constexpr size_t kFaceChars = LF_FACESIZE;

// The combo's row showing exactly the face; -1 when none does. Rows too long to be a face never
// match.
LRESULT FindFaceRow(HWND combo, const WCHAR* face) {
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0);
        if (length < 0 || static_cast<size_t>(length) >= kFaceChars) continue;
        WCHAR text[kFaceChars] = {};
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
        if (WideCompare(text, face) == 0) return row;
    }
    return -1;
}

// Selects the row and stores it as StoreFontChoice does.
void SelectAndStore(PrinterContext* context, PageRecord* page, ControlRecord* fontControl, uint16_t settingId,
                    LRESULT row) {
    SendMessageW(fontControl->window, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    StoreFontChoice(context, page, fontControl, settingId);
}

// The default face's row, or the first row when that face is not offered.
LRESULT DefaultFaceRow(PrinterContext* context, HWND combo) {
    WCHAR face[kFaceChars] = {};
    GetDefaultFontFace(context, face);
    const LRESULT row = FindFaceRow(combo, face);
    return row >= 0 ? row : 0;
}

}  // namespace
}  // namespace tavl::edit_font_choices

namespace tavl {

int AddFontFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD fontType, LPARAM lParam) {
    using namespace tavl::edit_font_choices;
    const auto* target = reinterpret_cast<const FontFaceTarget*>(lParam);
    if (!font || !target || !target->combo) return 1;
    // Bitmap and device faces cannot be scaled to a stamp; "@" faces are the vertical forms.
    if (!(fontType & TRUETYPE_FONTTYPE) || font->lfFaceName[0] == u'@') return 1;
    WCHAR face[kFaceChars] = {};
    WideCopyN(face, kFaceChars, font->lfFaceName);
    const LRESULT row = SendMessageW(target->combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face));
    if (row >= 0) SendMessageW(target->combo, CB_SETITEMDATA, static_cast<WPARAM>(row), row);
    return 1;
}

void FillFontComboBox(PrinterContext* context, PageRecord* page, ControlRecord* fontControl, uint16_t settingId) {
    using namespace tavl::edit_font_choices;
    if (!context || !fontControl || !fontControl->window) return;
    HWND combo = fontControl->window;
    // The faces of the screen, as the desktop shows them.
    if (HDC screen = CreateCompatibleDC(nullptr)) {
        FontFaceTarget target{context, combo};
        EnumFontFamiliesW(screen, nullptr, AddFontFace, reinterpret_cast<LPARAM>(&target));
        DeleteDC(screen);
    }
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(row), row);
    if (count <= 0) return;
    WCHAR face[kFaceChars] = {};
    GetItemText(context, FindSettingItem(context, settingId), face, kFaceChars);
    // The face names the row: the row number a stored entry keeps counts this machine's list only.
    const LRESULT row = FindFaceRow(combo, face);
    if (row >= 0) SelectAndStore(context, page, fontControl, settingId, row);
    else SelectAndStore(context, page, fontControl, settingId, DefaultFaceRow(context, combo));
}

void StoreFontChoice(PrinterContext* context, PageRecord*, ControlRecord* fontControl, uint16_t settingId) {
    using namespace tavl::edit_font_choices;
    if (!context || !fontControl || !fontControl->window) return;
    HWND combo = fontControl->window;
    const LRESULT row = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (row < 0) return;
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0);
    if (length < 0 || static_cast<size_t>(length) >= kFaceChars) return;
    WCHAR face[kFaceChars] = {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(face));
    SetControlOptionValue(context, fontControl, row);
    SetItemText(context, FindSettingItem(context, settingId), face);
}

void ResetFontChoice(PrinterContext* context, PageRecord* page, ControlRecord*, WPARAM, LPARAM, uint16_t settingId,
                     uint16_t fontControlId) {
    using namespace tavl::edit_font_choices;
    if (!context || !page) return;
    ControlRecord* fontControl = FindControl(context, page, fontControlId);
    if (!fontControl || !fontControl->window) return;
    if (SendMessageW(fontControl->window, CB_GETCOUNT, 0, 0) <= 0) return;
    SelectAndStore(context, page, fontControl, settingId, DefaultFaceRow(context, fontControl->window));
}

LRESULT FontControlMessage(PrinterContext* context, PageRecord* page, ControlRecord* fontControl, UINT message,
                           uint16_t settingId) {
    if (message == WM_INITDIALOG) {
        if (fontControl->window) SendMessageW(fontControl->window, CB_RESETCONTENT, 0, 0);
        FillFontComboBox(context, page, fontControl, settingId);
        RefreshControl(context, page, fontControl);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    StoreFontChoice(context, page, fontControl, settingId);
    return 1;
}

}  // namespace tavl
