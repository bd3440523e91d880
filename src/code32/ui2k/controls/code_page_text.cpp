// The code-page and printer checks of typed names and texts, the fields that make them and their
// messages.
#include "ui2k/controls/code_page_text.h"

#include "common/base/printer_encoding.h"
#include "common/resources/driver_messages.h"
#include "platform/base/kernel32.h"
#include "platform/windows/commctrl.h"

namespace tavl {
namespace {

constexpr int kMaxFieldChars = 1025;

// The fields whose texts the settings keep in the ANSI code page, judged when their dialog is
// accepted, with the message that names what each holds: a text stamp's name and text, an image
// stamp's and an overlay's name, a custom paper size's name, the header and footer's own text. The
// texts the job carries (the stamp's and the header and footer's) must also reach the printer as
// typed: the job's encoding is Shift-JIS on every machine, which lacks the accented Latin letters a
// Latin code page holds and prints nothing for the control and private-use characters code page 932
// keeps as 0x80, 0xA0 and 0xFD-0xFF, and the job's quoted PJL value can carry no double quote or
// control character.
struct GuardedField {
    uint16_t pageId;
    uint16_t controlId;
    uint16_t messageId;
    bool printed;
};
constexpr GuardedField kGuardedFields[] = {
    {1023, 2315, kMessageTextNotStorable, false},       // custom paper sizes: the name
    {1032, 2407, kMessageTextNotStorable, false},       // text stamp: the name
    {1032, 2409, kMessageStampTextNotStorable, true},   // text stamp: the text
    {1033, 2437, kMessageTextNotStorable, false},       // image stamp: the name
    {1034, 2454, kMessageTextNotStorable, false},       // overlay: the name
    {1036, 2532, kMessageHeaderTextNotStorable, true},  // header and footer: the own text
};

const GuardedField* FindGuardedField(uint16_t pageId, uint16_t controlId) {
    for (const GuardedField& field : kGuardedFields) {
        if (field.pageId == pageId && field.controlId == controlId) return &field;
    }
    return nullptr;
}

// The text a dialog's control shows; empty for a control the dialog lacks.
std::u16string ControlText(HWND dialog, int controlId) {
    HWND control = dialog ? GetDlgItem(dialog, controlId) : nullptr;
    if (!control) return {};
    std::u16string text(kMaxFieldChars, u'\0');
    const int length = GetWindowTextW(control, text.data(), kMaxFieldChars);
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

}  // namespace

bool TextFitsCodePage(std::u16string_view text) {
    if (text.empty()) return true;
    BOOL replaced = FALSE;
    // No best fit: a character the code page lacks is never stored as a look-alike.
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                        &replaced);
    return !replaced;
}

bool ControlTextFitsCodePage(HWND dialog, int controlId) { return TextFitsCodePage(ControlText(dialog, controlId)); }

bool FieldTakesText(uint16_t pageId, uint16_t controlId, std::u16string_view text) {
    const GuardedField* field = FindGuardedField(pageId, controlId);
    if (!field) return true;
    return TextFitsCodePage(text) && (!field->printed || FindPrinterTextFault(text) == PrinterTextFault::None);
}

uint16_t FirstUnstorableField(uint16_t pageId, HWND dialog) {
    for (const GuardedField& field : kGuardedFields) {
        if (field.pageId != pageId) continue;
        HWND control = GetDlgItem(dialog, field.controlId);
        if (!control || !IsWindowVisible(control)) continue;
        if (!FieldTakesText(pageId, field.controlId, ControlText(dialog, field.controlId))) return field.controlId;
    }
    return 0;
}

void RefuseUnstorableText(PrinterContext* context, HWND owner) {
    ShowMessageById(context, owner, kMessageTextNotStorable, MB_ICONWARNING, MB_OK);
}

void RefuseUnstorableField(PrinterContext* context, HWND dialog, uint16_t pageId, uint16_t controlId) {
    const GuardedField* field = FindGuardedField(pageId, controlId);
    const std::u16string text = ControlText(dialog, controlId);
    uint16_t message = field ? field->messageId : kMessageTextNotStorable;
    if (field && field->printed && TextFitsCodePage(text)) {
        const PrinterTextFault fault = FindPrinterTextFault(text);
        if (fault == PrinterTextFault::QuoteOrControl) message = kMessageTextBreaksJobLine;
        if (fault == PrinterTextFault::Unprintable) message = kMessageTextNotPrintable;
    }
    ShowMessageById(context, dialog, message, MB_ICONWARNING, MB_OK);
    if (HWND control = GetDlgItem(dialog, controlId)) {
        SetFocus(control);
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
}

}  // namespace tavl
