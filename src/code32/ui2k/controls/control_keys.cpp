// The key filters of the shared control procedure: numeric edits take digits and the point only and
// step with the arrow keys; text edits take no more than their setting stores in the ANSI code page
// (and only letters and digits when the model says so); a check list toggles its row with the space.
#include <string>

#include "common/availability/control_state.h"
#include "common/context/printer_context.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/model_image/model_image_layout.h"
#include "common/model_tables/page_table.h"
#include "common/settings/display_units.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "platform/base/kernel32.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_keys.h"
#include "ui2k/controls/control_input.h"
#include "ui2k/controls/control_kinds.h"

namespace tavl {
namespace {

// Decides, before a control's own window procedure sees a key press, typed character or paste,
// whether that message is used up here. FilterControlKey is the entry point: it picks a test by
// message and by the control's kind, and a true answer means the input was consumed or refused,
// with the result left at 0. The tests read the model's value block for range and character rules,
// and the live edit window for text and selection. Only the arrow step writes a setting; the text
// tests just measure.
constexpr uint32_t kArrowStepNotice = 55;
constexpr uint16_t kLettersAndDigitsOnly = 0x2;
constexpr UINT kAnsiCodePage = 0;  // CP_ACP
constexpr int kMaxEditChars = 1025;

struct StepNotice {
    ControlRecord* control;
    int32_t value;
};

// The value block is laid out by the item's kind, so the link is followed only once the masked
// kind matches. Callers must test for the empty record returned otherwise.
ImageRecord ValueBlockOfKind(const PrinterContext* context, const ControlRecord& control, uint16_t kind) {
    const ImageRecord item = GetControlImageItem(context, &control);
    if (!item || (item.U16(image::item::kKind) & image::kind::kBlockMask) != kind) return {};
    return item.Link(image::item::kValueBlock);
}

// VK_UP and VK_DOWN step a numeric edit by one shown unit, inside the model's range.
bool StepNumericEdit(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM key) {
    // False leaves the arrow key to the edit control. Past these checks the key counts as used
    // even when the value can't move.
    if (!control->setting || (control->flags & kControlNoArrowStep)) return false;
    const ImageRecord block = ValueBlockOfKind(context, *control, image::kind::kNumeric);
    if (!block) return false;
    // For a converted length the stored value moves by the equivalent of one display unit, not by
    // 1.
    const int64_t step = (control->flags & kControlUnitConverted) ? SetItemFromDisplayUnits(context, 0, 1) : 1;
    const auto low = static_cast<int32_t>(block.U32(image::numeric_block::kMinimum));
    const auto high = static_cast<int32_t>(block.U32(image::numeric_block::kMaximum));
    const int64_t current = ReadItemOptionValue(context, control->setting);
    int64_t next = current;
    if (key == VK_UP) {
        if (current >= high) return true;
        // The last step is clipped, not refused: with a maximum of 100, a current value of 95 and
        // a step of 12, the next value is 100, and a further press stores nothing.
        next = std::min<int64_t>(current + step, high);
    } else {
        if (current <= low) return true;
        next = std::max<int64_t>(current - step, low);
    }
    StepNotice notice{control, static_cast<int32_t>(next)};
    // The modules hear of the step before it is stored. They get a pointer to a local, valid only
    // during this call, and the value stored is next, not whatever the notice then holds.
    NotifyFeatureModules(context, kArrowStepNotice, &notice);
    WriteItemOptionValue(context, control->setting, static_cast<LONG_PTR>(next));
    PostMessageW(control->window, WM_PAINT, 0, 0);
    PostMessageW(page->window, WM_PAINT, 0, 0);
    return true;
}

std::u16string EditText(HWND window) {
    std::u16string text(kMaxEditChars, u'\0');
    // The count includes the terminator, so at most 1024 characters come back. A return of 0, for
    // an empty text or a failure, gives an empty string.
    const int length = GetWindowTextW(window, text.data(), kMaxEditChars);
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

int AnsiBytes(std::u16string_view text) {
    if (text.empty()) return 0;
    // With no output buffer the call only returns the size needed, and the explicit length keeps a
    // terminator out of the count. If it fails, one byte per character is assumed.
    const int bytes = WideCharToMultiByte(kAnsiCodePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                          nullptr, nullptr);
    return bytes > 0 ? bytes : static_cast<int>(text.size());
}

struct EditSelection {
    DWORD start = 0;
    DWORD end = 0;
};
EditSelection SelectionOf(HWND window) {
    EditSelection selection;
    SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&selection.start), reinterpret_cast<LPARAM>(&selection.end));
    if (selection.end < selection.start) std::swap(selection.start, selection.end);
    return selection;
}

// One byte below the setting's size, so a size of 32 allows 31. It reads the setting unchecked;
// both callers rule out null first.
int StorableBytes(const ControlRecord& control) { return GetTypeWordSize(control.setting->typeWord) - 1; }

// A paste into a full text edit without a selection is dropped.
bool DropsPaste(PrinterContext* context, const ControlRecord& control) {
    if (!control.setting || !GetControlImageItem(context, &control)) return false;
    const EditSelection selection = SelectionOf(control.window);
    // A selection lets the paste through because the pasted text replaces it.
    return selection.start == selection.end && AnsiBytes(EditText(control.window)) >= StorableBytes(control);
}

bool IsAsciiLetterOrDigit(WPARAM c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A character the text edit's setting could not store is dropped.
bool DropsTextCharacter(PrinterContext* context, const ControlRecord& control, WPARAM character) {
    if (!control.setting || !GetControlImageItem(context, &control)) return false;
    // Backspace arrives as a character too and must pass before the letters-and-digits test, which
    // would refuse it.
    if (character == VK_BACK) return false;
    const ImageRecord block = ValueBlockOfKind(context, control, image::kind::kString);
    if (block && (block.U16(image::string_block::kCharacterSet) & kLettersAndDigitsOnly) &&
        !IsAsciiLetterOrDigit(character))
        return true;
    std::u16string text = EditText(control.window);
    const EditSelection selection = SelectionOf(control.window);
    // EditText may return less than the window holds, and erase throws when its start lies past
    // the end, so both positions are clamped.
    const size_t start = std::min<size_t>(selection.start, text.size());
    const size_t end = std::min<size_t>(selection.end, text.size());
    // Typing replaces the selection, so that part is not counted: with room for 31 bytes, a full
    // text with 2 bytes selected counts as 29 and still takes a character.
    text.erase(start, end - start);
    const char16_t typed = static_cast<char16_t>(character);
    const int characterBytes = AnsiBytes(std::u16string_view(&typed, 1)) > 1 ? 2 : 1;
    return AnsiBytes(text) + characterBytes > StorableBytes(control);
}

bool IsNumberCharacter(WPARAM c) { return (c >= '0' && c <= '9') || c == '.' || c == VK_BACK; }

}  // namespace

bool FilterControlKey(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                      WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    switch (message) {
    case WM_KEYDOWN:
        // The key test must come first, since StepNumericEdit treats whatever is not VK_UP as a
        // step down.
        return control->kind == kKindNumericEdit && (wParam == VK_UP || wParam == VK_DOWN) &&
               StepNumericEdit(context, page, control, wParam);
    case WM_PASTE:
        return control->kind == kKindTextEdit && DropsPaste(context, *control);
    case WM_CHAR:
        // The handler's result is ignored and the function still ends in false, so the character
        // also goes on to the list itself.
        if (control->kind == kKindCheckList) RunControlMessage(context, page, control, message, wParam, lParam);
        if (control->kind == kKindNumericEdit) return !IsNumberCharacter(wParam);
        if (control->kind == kKindTextEdit) return DropsTextCharacter(context, *control, wParam);
        return false;
    default:
        return false;
    }
}

}  // namespace tavl
