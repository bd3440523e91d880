// The code-page check of typed names and texts, the fields that make it and its message.
#include "ui2k/controls/code_page_text.h"

#include <string>

#include "common/resources/driver_messages.h"
#include "platform/base/kernel32.h"
#include "platform/windows/commctrl.h"

namespace tavl {
namespace {

constexpr int kMaxFieldChars = 1025;

// The fields whose texts the settings keep in the ANSI code page, judged when their dialog is
// accepted, with the message that names what each holds: a text stamp's name and text, an image
// stamp's and an overlay's name, a custom paper size's name.
struct GuardedField {
    uint16_t pageId;
    uint16_t controlId;
    uint16_t messageId;
};
constexpr GuardedField kGuardedFields[] = {
    {1023, 2315, kMessageTextNotStorable},       // custom paper sizes: the name
    {1032, 2407, kMessageTextNotStorable},       // text stamp: the name
    {1032, 2409, kMessageStampTextNotStorable},  // text stamp: the text
    {1033, 2437, kMessageTextNotStorable},       // image stamp: the name
    {1034, 2454, kMessageTextNotStorable},       // overlay: the name
};

const GuardedField* FindGuardedField(uint16_t pageId, uint16_t controlId) {
    for (const GuardedField& field : kGuardedFields) {
        if (field.pageId == pageId && field.controlId == controlId) return &field;
    }
    return nullptr;
}

}  // namespace

bool TextFitsCodePage(std::u16string_view text) {
    if (text.empty()) return true;
    BOOL replaced = FALSE;
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, &replaced);
    return !replaced;
}

bool ControlTextFitsCodePage(HWND dialog, int controlId) {
    HWND control = dialog ? GetDlgItem(dialog, controlId) : nullptr;
    if (!control) return true;
    std::u16string text(kMaxFieldChars, u'\0');
    const int length = GetWindowTextW(control, text.data(), kMaxFieldChars);
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return TextFitsCodePage(text);
}

bool RefusesUnstorableText(uint16_t pageId, uint16_t controlId) { return FindGuardedField(pageId, controlId) != nullptr; }

uint16_t FirstUnstorableField(uint16_t pageId, HWND dialog) {
    for (const GuardedField& field : kGuardedFields) {
        if (field.pageId != pageId) continue;
        HWND control = GetDlgItem(dialog, field.controlId);
        if (control && IsWindowVisible(control) && !ControlTextFitsCodePage(dialog, field.controlId)) return field.controlId;
    }
    return 0;
}

void RefuseUnstorableText(PrinterContext* context, HWND owner) {
    ShowMessageById(context, owner, kMessageTextNotStorable, MB_ICONWARNING, MB_OK);
}

void RefuseUnstorableField(PrinterContext* context, HWND dialog, uint16_t pageId, uint16_t controlId) {
    const GuardedField* field = FindGuardedField(pageId, controlId);
    ShowMessageById(context, dialog, field ? field->messageId : kMessageTextNotStorable, MB_ICONWARNING, MB_OK);
    if (HWND control = GetDlgItem(dialog, controlId)) {
        SetFocus(control);
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
}

}  // namespace tavl
