// DefWindowProcW and the window-text calls built on WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH.
#include <algorithm>

#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "windows/window_table.h"

namespace tavl::platform {
namespace {

// Stores window text in the record and gives the default answers to a handful of messages. The
// public text calls check the handle and then send a message, so a window's own procedure can
// answer first; what it passes to DefWindowProcW reaches a handler through kDefaultHandlers. The
// handlers touch the record only under the table's lock. Null text is stored as an empty string.
LRESULT SetText(HWND window, LPCWSTR text) {
    std::u16string value = text ? std::u16string(text, WideLength(text)) : std::u16string();
    return WithWindow(window, [&](Window& record) {
        record.text = std::move(value);
        return LRESULT{TRUE};
    });
}

LRESULT OnNcCreate(HWND window, WPARAM, LPARAM lParam) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    // A resource ordinal in place of a name (0xFFFF-prefixed in templates) is no text.
    if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName)) SetText(window, create->lpszName);
    // TRUE whether or not there was a name, because a zero answer to WM_NCCREATE would stop the
    // window's creation.
    return TRUE;
}
LRESULT OnSetText(HWND window, WPARAM, LPARAM lParam) {
    return SetText(window, reinterpret_cast<LPCWSTR>(lParam));
}
LRESULT OnGetText(HWND window, WPARAM wParam, LPARAM lParam) {
    auto* buffer = reinterpret_cast<LPWSTR>(lParam);
    if (!buffer || wParam == 0) return 0;
    return WithWindow(window, [&](Window& record) {
        // wParam counts the terminator, so wParam 4 on "abcdef" copies "abc" plus a zero and
        // returns 3. The zero check above keeps wParam - 1 from wrapping to a huge count.
        const size_t count = std::min<size_t>(record.text.size(), wParam - 1);
        std::copy_n(record.text.data(), count, buffer);
        buffer[count] = 0;
        return static_cast<LRESULT>(count);
    });
}
LRESULT OnGetTextLength(HWND window, WPARAM, LPARAM) {
    // The terminator is not counted; a buffer for the whole text needs one more character.
    return WithWindow(window, [](Window& record) { return static_cast<LRESULT>(record.text.size()); });
}
// Runs only if the window's procedure passes WM_CLOSE on, so a procedure that keeps the message to
// itself keeps the window open.
LRESULT OnClose(HWND window, WPARAM, LPARAM) {
    DestroyWindow(window);
    return 0;
}

// To give another message a default answer, add a row here. Messages without a row get 0 from
// DefWindowProcW.
constexpr MessageHandlerRow kDefaultHandlers[] = {
    {WM_SETTEXT, OnSetText},
    {WM_GETTEXT, OnGetText},
    {WM_GETTEXTLENGTH, OnGetTextLength},
    {WM_CLOSE, OnClose},
    {WM_NCCREATE, OnNcCreate},
};

// Lets the text calls fail with an error before sending. No lock is held afterwards, so the window
// can still vanish before the message arrives; the handlers look it up again.
bool CheckWindow(HWND window) {
    if (IsWindow(window)) return true;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

}  // namespace
}  // namespace tavl::platform

extern "C" {

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace tavl::platform;
    const MessageHandlerRow* row = FindMessageHandler(kDefaultHandlers, message);
    return row ? row->handler(window, wParam, lParam) : 0;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
    if (!tavl::platform::CheckWindow(window)) return FALSE;
    return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND window, LPWSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    // Done before the window check, so the caller has a terminated empty string even when the
    // window is unknown or its procedure writes nothing.
    buffer[0] = 0;
    if (!tavl::platform::CheckWindow(window)) return 0;
    return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND window) {
    if (!tavl::platform::CheckWindow(window)) return 0;
    return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
}

}  // extern "C"
