// "Edit": its text, the selection and caret, the limit of what the user may type, the password
// character, typing (characters, backspace, delete, caret keys) and the clipboard (cut, copy, paste,
// clear, also from Ctrl+X/C/V and Shift+Delete, Ctrl+Insert, Shift+Insert). A change the user makes
// tells the parent EN_UPDATE and then EN_CHANGE and raises the modification flag; a single-line edit
// tells EN_CHANGE when its text is set, which clears the flag.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/windows/clipboard.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_keys.h"
#include "controls/window_controls.h"
#include "windows/window_table.h"

namespace tavl::platform {
namespace {

constexpr size_t kDefaultLimit = 32767;
constexpr size_t kLargestLimit = 0x7FFFFFFE;

struct EditState : ControlState {
    size_t limit = kDefaultLimit;
    WCHAR passwordChar = 0;
    size_t selStart = 0;  // the caret when equal to selEnd
    size_t selEnd = 0;
    bool modified = false;  // the user changed the text since it was last set
};

// What a user's edit did.
enum class Edited { Nothing, Changed, Refused, Full, ChangedButCut };

struct Selection {
    size_t start;
    size_t end;
};

Selection Ordered(const EditState& state, size_t length) {
    const size_t a = std::min(state.selStart, length);
    const size_t b = std::min(state.selEnd, length);
    return {std::min(a, b), std::max(a, b)};
}

// Replaces the selection by text and puts the caret after it; limited edits refuse what would pass
// the limit.
Edited Replace(Window& record, EditState& state, std::u16string_view text, bool limited) {
    const Selection sel = Ordered(state, record.text.size());
    const size_t after = record.text.size() - (sel.end - sel.start) + text.size();
    if (limited && after > state.limit) return Edited::Full;
    record.text.replace(sel.start, sel.end - sel.start, text);
    state.selStart = state.selEnd = sel.start + text.size();
    return Edited::Changed;
}

// Deletes the selection, or the character before (backward) or after the caret.
Edited Delete(Window& record, EditState& state, bool backward) {
    Selection sel = Ordered(state, record.text.size());
    if (sel.start == sel.end) {
        if (backward && sel.start == 0) return Edited::Nothing;
        if (!backward && sel.end >= record.text.size()) return Edited::Nothing;
        if (backward) --sel.start;
        else ++sel.end;
    }
    record.text.erase(sel.start, sel.end - sel.start);
    state.selStart = state.selEnd = sel.start;
    return Edited::Changed;
}

Edited Type(Window& record, EditState& state, WCHAR character) {
    if (record.style & ES_READONLY) return Edited::Refused;
    if (character == VK_BACK) return Delete(record, state, true);
    const bool multiline = (record.style & ES_MULTILINE) != 0;
    if (character == VK_RETURN && multiline) return Replace(record, state, u"\r\n", true);
    if (character < 0x20) return Edited::Nothing;
    if ((record.style & ES_NUMBER) && (character < u'0' || character > u'9')) return Edited::Refused;
    return Replace(record, state, std::u16string_view(&character, 1), true);
}

// Inserts as much of text as the limit leaves room for (a single-line edit takes its first line),
// as a paste does: Full when some of it did not fit.
Edited InsertCut(Window& record, EditState& state, std::u16string_view text) {
    if (!(record.style & ES_MULTILINE)) text = text.substr(0, std::min(text.find(u'\r'), text.find(u'\n')));
    const Selection sel = Ordered(state, record.text.size());
    const size_t kept = record.text.size() - (sel.end - sel.start);
    const size_t room = state.limit > kept ? state.limit - kept : 0;
    const bool cut = text.size() > room;
    if (cut) text = text.substr(0, room);
    if (text.empty() && sel.start == sel.end) return cut ? Edited::Full : Edited::Nothing;
    Replace(record, state, text, false);
    return cut ? Edited::ChangedButCut : Edited::Changed;
}

// The caret keys move the caret and drop the selection; other keys leave both.
void MoveCaret(Window& record, EditState& state, WPARAM key) {
    if (key != VK_LEFT && key != VK_RIGHT && key != VK_HOME && key != VK_END) return;
    const size_t length = record.text.size();
    size_t caret = std::min(state.selEnd, length);
    if (key == VK_LEFT && caret > 0) --caret;
    if (key == VK_RIGHT && caret < length) ++caret;
    if (key == VK_HOME) caret = 0;
    if (key == VK_END) caret = length;
    state.selStart = state.selEnd = caret;
}

template <typename F>
auto WithEdit(HWND window, F&& f) {
    return WithWindow(window, [&](Window& record) { return f(record, ControlStateOf<EditState>(record)); });
}

void Report(HWND window, Edited edited) {
    if (edited == Edited::Changed || edited == Edited::ChangedButCut) {
        WithEdit(window, [](Window&, EditState& state) { return state.modified = true; });
        NotifyParent(window, EN_UPDATE);
        NotifyParent(window, EN_CHANGE);
    }
    if (edited == Edited::Full || edited == Edited::ChangedButCut) {
        NotifyParent(window, EN_MAXTEXT);
    } else if (edited == Edited::Refused) {
        MessageBeep(0);
    }
}


// The selected text; empty for a password edit, whose text never leaves it.
std::u16string SelectedText(HWND window) {
    return WithEdit(window, [](Window& record, EditState& state) {
        if (state.passwordChar) return std::u16string();
        const Selection sel = Ordered(state, record.text.size());
        return record.text.substr(sel.start, sel.end - sel.start);
    });
}

// WM_COPY: the selection onto the clipboard as CF_UNICODETEXT; true when it was put there.
bool CopySelection(HWND window) {
    const std::u16string text = SelectedText(window);
    const size_t bytes = (text.size() + 1) * sizeof(char16_t);
    if (text.empty() || bytes > kMaxClipboardBytes || !OpenClipboard(window)) return false;
    bool copied = false;
    if (EmptyClipboard()) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (block) {
            std::memcpy(GlobalLock(block), text.c_str(), bytes);
            GlobalUnlock(block);
            copied = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
            if (!copied) GlobalFree(block);
        }
    }
    CloseClipboard();
    return copied;
}

// The clipboard's text (CF_UNICODETEXT, made from CF_TEXT when need be), up to its terminator.
std::u16string ClipboardText(HWND window) {
    if (!OpenClipboard(window)) return {};
    std::u16string text;
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
        const auto* units = static_cast<const char16_t*>(GlobalLock(block));
        const size_t count = GlobalSize(block) / sizeof(char16_t);
        size_t length = 0;
        while (units && length < count && units[length]) ++length;
        if (units) text.assign(units, length);
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

bool ReadOnly(HWND window) {
    return WithEdit(window, [](Window& record, EditState&) { return (record.style & ES_READONLY) != 0; });
}

// WM_PASTE: the clipboard's text in place of the selection, cut to the limit. ES_NUMBER does not
// apply: Windows lets a paste put any characters into such an edit.
void Paste(HWND window) {
    if (ReadOnly(window)) return;
    const std::u16string text = ClipboardText(window);
    if (text.empty()) return;
    Report(window, WithEdit(window, [&](Window& record, EditState& state) { return InsertCut(record, state, text); }));
}

// WM_CLEAR: the selection removed (nothing without one, or in a read-only edit).
void ClearSelection(HWND window) {
    if (ReadOnly(window)) return;
    Report(window, WithEdit(window, [](Window& record, EditState& state) {
               const Selection sel = Ordered(state, record.text.size());
               return sel.start == sel.end ? Edited::Nothing : Delete(record, state, false);
           }));
}

// The clipboard message a key makes: Ctrl+X/C/V arrive as their control characters; Shift+Delete,
// Ctrl+Insert and Shift+Insert as key presses. 0 for none.
UINT ClipboardCharacter(WPARAM character) {
    switch (character) {
    case 0x03: return WM_COPY;
    case 0x16: return WM_PASTE;
    case 0x18: return WM_CUT;
    default: return 0;
    }
}
UINT ClipboardKey(WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    if (key == VK_INSERT && shift) return WM_PASTE;
    if (key == VK_INSERT && control) return WM_COPY;
    if (key == VK_DELETE && shift) return WM_CUT;
    return 0;
}

LRESULT GetSelection(HWND window, WPARAM wParam, LPARAM lParam) {
    const Selection sel =
        WithEdit(window, [](Window& record, EditState& state) { return Ordered(state, record.text.size()); });
    if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(sel.start);
    if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(sel.end);
    if (sel.start > 0xFFFF || sel.end > 0xFFFF) return -1;
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(sel.start), static_cast<WORD>(sel.end)));
}

LRESULT SetSelection(HWND window, WPARAM wParam, LPARAM lParam) {
    WithEdit(window, [&](Window& record, EditState& state) {
        const size_t length = record.text.size();
        const auto start = static_cast<INT_PTR>(wParam);
        const auto end = static_cast<INT_PTR>(lParam);
        if (start == -1) {
            state.selStart = state.selEnd = std::min(state.selEnd, length);
            return 0;
        }
        state.selStart = std::min(static_cast<size_t>(std::max<INT_PTR>(start, 0)), length);
        state.selEnd = end < 0 ? length : std::min(static_cast<size_t>(end), length);
        return 0;
    });
    return 0;
}

}  // namespace

LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        NotifyParent(window, message == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
        return 0;
    case WM_CHAR:
        // Sent to the window itself, so that a subclass sees the clipboard message as Windows sends it.
        if (const UINT clipboard = ClipboardCharacter(wParam)) return SendMessageW(window, clipboard, 0, 0);
        Report(window, WithEdit(window, [&](Window& record, EditState& state) {
                   return Type(record, state, static_cast<WCHAR>(wParam));
               }));
        return 0;
    case WM_KEYDOWN:
        if (const UINT clipboard = ClipboardKey(wParam)) return SendMessageW(window, clipboard, 0, 0);
        if (wParam == VK_DELETE) {
            Report(window, WithEdit(window, [&](Window& record, EditState& state) {
                       return (record.style & ES_READONLY) ? Edited::Refused : Delete(record, state, false);
                   }));
        } else {
            WithEdit(window, [&](Window& record, EditState& state) {
                MoveCaret(record, state, wParam);
                return 0;
            });
        }
        return 0;
    case WM_PASTE:
        Paste(window);
        return 0;
    case WM_COPY:
        CopySelection(window);
        return 0;
    case WM_CUT:
        if (!ReadOnly(window) && CopySelection(window)) ClearSelection(window);
        return 0;
    case WM_CLEAR:
        ClearSelection(window);
        return 0;
    case EM_GETSEL:
        return GetSelection(window, wParam, lParam);
    case EM_SETSEL:
        return SetSelection(window, wParam, lParam);
    case EM_REPLACESEL: {
        const auto* text = reinterpret_cast<const WCHAR*>(lParam);
        const std::u16string_view replacement = text ? std::u16string_view(text) : std::u16string_view();
        Report(window, WithEdit(window, [&](Window& record, EditState& state) {
                   return Replace(record, state, replacement, false);
               }));
        return 0;
    }
    case EM_LIMITTEXT:
        WithEdit(window, [&](Window&, EditState& state) {
            state.limit = wParam == 0 ? kLargestLimit : std::min(static_cast<size_t>(wParam), kLargestLimit);
            return 0;
        });
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(WithEdit(window, [](Window&, EditState& state) { return state.limit; }));
    case EM_SETPASSWORDCHAR:
        WithEdit(window, [&](Window&, EditState& state) {
            state.passwordChar = static_cast<WCHAR>(wParam);
            return 0;
        });
        return 0;
    case EM_GETPASSWORDCHAR:
        return WithEdit(window, [](Window&, EditState& state) { return static_cast<LRESULT>(state.passwordChar); });
    case EM_GETMODIFY:
        return WithEdit(window, [](Window&, EditState& state) { return static_cast<LRESULT>(state.modified); });
    case EM_SETMODIFY:
        WithEdit(window, [&](Window&, EditState& state) { return state.modified = wParam != 0; });
        return 0;
    default:
        break;
    }
    const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_SETTEXT && result) {
        const bool multiline = WithEdit(window, [](Window& record, EditState& state) {
            state.selStart = state.selEnd = 0;
            state.modified = false;
            return (record.style & ES_MULTILINE) != 0;
        });
        if (!multiline) NotifyParent(window, EN_CHANGE);
    }
    return result;
}

}  // namespace tavl::platform
