// The clipboard helpers of the tests, through the calls an application makes.
#include "support/clipboard_text.h"

#include <cstring>

#include "platform/base/kernel32.h"
#include "platform/windows/clipboard.h"

namespace tavl::test {

bool PutTextOnClipboard(const std::u16string& text) {
    HWND owner = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!owner || !OpenClipboard(owner)) return false;
    bool put = false;
    if (EmptyClipboard()) {
        const size_t bytes = (text.size() + 1) * sizeof(char16_t);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (block) {
            std::memcpy(GlobalLock(block), text.c_str(), bytes);
            GlobalUnlock(block);
            put = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
            if (!put) GlobalFree(block);
        }
    }
    CloseClipboard();
    DestroyWindow(owner);
    return put;
}

std::u16string ClipboardText() {
    if (!OpenClipboard(nullptr)) return u"<not open>";
    HANDLE block = GetClipboardData(CF_UNICODETEXT);
    std::u16string text = block ? std::u16string(static_cast<const char16_t*>(GlobalLock(block))) : u"<none>";
    if (block) GlobalUnlock(block);
    CloseClipboard();
    return text;
}

}  // namespace tavl::test
