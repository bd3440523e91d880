// Text edits (kinds 61 and 62): the edit shows its text setting and stores every keystroke; on
// focus loss the leading and trailing spaces go (unless the control keeps them). A multi-line edit
// shows the stored "\n" pairs as line breaks.
#include <algorithm>
#include <string>

#include "common/availability/control_state.h"
#include "common/base/text_convert.h"
#include "common/model_image/model_image_layout.h"
#include "common/model_tables/page_table.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_text.h"
#include "platform/base/kernel32.h"
#include "platform/windows/commctrl.h"
#include "ui2k/controls/code_page_text.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/controls/controls_needs.h"

namespace tavl {
namespace {

constexpr uint16_t kNoRefreshKindData = 4;
constexpr size_t kMaxTextEditChars = 1025;
constexpr size_t kMaxFileNameChars = 260;
constexpr uint16_t kPasswordStyle = 256;
constexpr WPARAM kPasswordChar = u'*';

bool InDevModeSection(const SettingItem& row) { return GetTypeWordSection(row.typeWord) != 0; }
bool IsMultiline(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & ES_MULTILINE) != 0; }

std::u16string EditText(HWND window) {
    std::u16string text(kMaxTextEditChars, u'\0');
    const int length = GetWindowTextW(window, text.data(), static_cast<int>(kMaxTextEditChars));
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

std::u16string Replaced(std::u16string text, std::u16string_view from, std::u16string_view to) {
    for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// What the setting can hold of a text: converted to the ANSI code page within size - 1 bytes and
// back, so that what does not fit is cut off, before the first character that does not fit whole.
std::u16string Storable(const SettingItem& row, const std::u16string& text) {
    const int size = GetTypeWordSize(row.typeWord);
    if (size <= 1) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    CopyWideToAnsi(bytes.data(), text.c_str(), size);
    std::u16string back(static_cast<size_t>(size), u'\0');
    CopyAnsiToWide(back.data(), bytes.c_str(), size);
    back.resize(std::char_traits<char16_t>::length(back.c_str()));
    return back;
}

// The bytes the text takes in the ANSI code page.
int AnsiBytes(const std::u16string& text) {
    if (text.empty()) return 0;
    return WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
}

// The longest start of the text whose ANSI form fits the setting (size - 1 bytes); the text itself
// when it fits. Characters the code page lacks are kept as they are, for their owner to refuse.
std::u16string FittingStart(const SettingItem& row, const std::u16string& text) {
    const int room = static_cast<int>(GetTypeWordSize(row.typeWord)) - 1;
    if (room <= 0) return {};
    if (AnsiBytes(text) <= room) return text;
    size_t keep = 0;
    while (keep < text.size()) {
        const size_t next = keep + ((text[keep] >= 0xD800 && text[keep] < 0xDC00 && keep + 1 < text.size()) ? 2 : 1);
        if (AnsiBytes(text.substr(0, next)) > room) break;
        keep = next;
    }
    return text.substr(0, keep);
}

std::u16string StoredText(PrinterContext* context, const SettingItem* row) {
    std::u16string text(kMaxTextEditChars, u'\0');
    GetItemText(context, row, text.data(), text.size());
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return text;
}

std::u16string Trimmed(const std::u16string& text) {
    const size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string::npos) return {};
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

// The item's text block; a null record when the control's item is not a text.
ImageRecord TextBlock(const PrinterContext* context, const ControlRecord& control) {
    const ImageRecord item = GetControlImageItem(context, &control);
    if (!item || (item.U16(image::item::kKind) & image::kind::kBlockMask) != image::kind::kString) return {};
    return item.Link(image::item::kValueBlock);
}

}  // namespace

int InitTextEdit(PrinterContext* context, PageRecord*, ControlRecord* control) {
    if (!context || !control || !control->setting || !control->window) return 0;
    const ImageRecord block = TextBlock(context, *control);
    size_t limit = 0;
    if (block) {
        limit = block.U16(image::string_block::kMaxLength);
        if (control->flags & kControlFileNameEdit) limit = std::min(limit, kMaxFileNameChars);
        if (block.U16(image::string_block::kDisplay) == kPasswordStyle &&
            SendMessageW(control->window, EM_GETPASSWORDCHAR, 0, 0) != static_cast<LRESULT>(kPasswordChar))
            SendMessageW(control->window, EM_SETPASSWORDCHAR, kPasswordChar, 0);
    } else {
        const size_t size = GetTypeWordSize(control->setting->typeWord);
        const uint8_t type = GetTypeWordValueType(control->setting->typeWord);
        const bool wide = type == kValueWideTextOld || type == kValueWideText;
        const size_t chars = wide ? size / 2 : size;
        limit = chars > 0 ? chars - 1 : 0;
    }
    // A limit of 0 would lift the limit altogether: an edit that can hold nothing takes one.
    SendMessageW(control->window, EM_LIMITTEXT, std::max<size_t>(limit, 1), 0);
    return 0;
}

void ShowEditText(PrinterContext* context, PageRecord* page, ControlRecord* control) {
    if (!context || !control || !control->setting || !control->window) return;
    if (GetKindData(control, kNoRefreshKindData)) return;
    if (!InDevModeSection(*control->setting)) return;  // the window keeps its own text
    // What the user is typing stays as typed, for its owner to judge on OK; so does a typed text the
    // code page or the printer cannot hold, which the setting does not take, until the user mends it.
    if (GetFocus() == control->window && SendMessageW(control->window, EM_GETMODIFY, 0, 0) != 0) return;
    if (page && !FieldTakesText(page->pageId, control->controlId, EditText(control->window))) return;
    std::u16string text = StoredText(context, control->setting);
    if (IsMultiline(control->window)) text = Replaced(text, u"\\n", u"\r\n");
    if (text != EditText(control->window)) SetWindowTextW(control->window, text.c_str());
}

int StoreEditText(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam, LPARAM) {
    if (!context || !control || !control->setting || !control->window) return 0;
    if (!InDevModeSection(*control->setting)) return 0;
    const bool multiline = IsMultiline(control->window);
    std::u16string text = EditText(control->window);
    if (multiline) text = Replaced(text, u"\r\n", u"\\n");
    const UINT code = HIWORD(wParam);
    // A name or text the code page cannot hold, or a text of the job the printer cannot print, is
    // not stored (it would be kept or printed as question marks): the setting keeps what it held
    // until the field holds a text it takes again, and the dialog's OK refuses the field.
    const auto takes = [&](const std::u16string& typed) {
        return !page || FieldTakesText(page->pageId, control->controlId, typed);
    };
    if (code == EN_CHANGE || code == EN_UPDATE) {
        // What does not fit the setting is taken out of the edit too, so that the user sees what
        // is kept rather than a longer text cut without a word.
        const std::u16string fitting = FittingStart(*control->setting, text);
        if (fitting.size() != text.size()) {
            text = fitting;
            const std::u16string shown = multiline ? Replaced(text, u"\\n", u"\r\n") : text;
            SetWindowTextW(control->window, shown.c_str());
            SendMessageW(control->window, EM_SETSEL, shown.size(), static_cast<LPARAM>(shown.size()));
        }
        if (!takes(text)) return 1;
        const std::u16string storable = Storable(*control->setting, text);
        if (storable != StoredText(context, control->setting)) SetItemText(context, control->setting, storable.c_str());
        return 1;
    }
    if (code == EN_KILLFOCUS && !(control->flags & kControlKeepSpaces)) {
        const std::u16string trimmed = Trimmed(text);
        if (trimmed.size() != text.size()) {
            if (takes(trimmed)) SetItemText(context, control->setting, trimmed.c_str());
            const std::u16string shown = multiline ? Replaced(trimmed, u"\\n", u"\r\n") : trimmed;
            SetWindowTextW(control->window, shown.c_str());
        }
    }
    return 0;
}

}  // namespace tavl
