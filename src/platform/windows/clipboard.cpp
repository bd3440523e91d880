// The clipboard: one per process, opened by one thread at a time, holding moveable blocks by format;
// the two text formats are made from each other when asked for.
#include "platform/windows/clipboard.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

namespace tavl::platform {
namespace {

struct Clipboard {
    std::mutex lock;
    bool open = false;
    DWORD openThread = 0;
    HWND openWindow = nullptr;
    HWND owner = nullptr;
    std::map<UINT, HGLOBAL> formats;  // blocks the clipboard owns
};

Clipboard& TheClipboard() {
    static auto* clipboard = new Clipboard;
    return *clipboard;
}

bool OpenedHere(const Clipboard& clipboard) { return clipboard.open && clipboard.openThread == GetCurrentThreadId(); }

void FreeFormats(Clipboard& clipboard) {
    for (auto& [format, block] : clipboard.formats) GlobalFree(block);
    clipboard.formats.clear();
}

// The text of a block up to its first terminator or its end, whichever comes first.
template <typename Char>
std::basic_string_view<Char> TextIn(HGLOBAL block) {
    const auto* text = static_cast<const Char*>(block);
    const size_t units = GlobalSize(block) / sizeof(Char);
    size_t length = 0;
    while (length < units && text[length] != 0) ++length;
    return {text, length};
}

// CF_TEXT made from CF_UNICODETEXT, or the other way round; null when the conversion fails.
HGLOBAL ConvertText(UINT wanted, HGLOBAL source) {
    if (wanted == CF_TEXT) {
        const std::u16string_view wide = TextIn<char16_t>(source);
        const int bytes = wide.empty() ? 0
                                       : WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                                             nullptr, 0, nullptr, nullptr);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<size_t>(bytes) + 1);
        if (block && bytes > 0) {
            WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), static_cast<char*>(block),
                                bytes, nullptr, nullptr);
        }
        return block;
    }
    const std::string_view narrow = TextIn<char>(source);
    const int units = narrow.empty() ? 0
                                     : MultiByteToWideChar(CP_ACP, 0, narrow.data(), static_cast<int>(narrow.size()),
                                                           nullptr, 0);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (static_cast<size_t>(units) + 1) * sizeof(char16_t));
    if (block && units > 0) {
        MultiByteToWideChar(CP_ACP, 0, narrow.data(), static_cast<int>(narrow.size()), static_cast<char16_t*>(block),
                            units);
    }
    return block;
}

// The format another one can be made from (the other text format); 0 when none.
UINT SourceFormatOf(UINT format) {
    if (format == CF_TEXT) return CF_UNICODETEXT;
    if (format == CF_UNICODETEXT) return CF_TEXT;
    return 0;
}

}  // namespace
}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

BOOL OpenClipboard(HWND window) {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    if (clipboard.open && !OpenedHere(clipboard)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    clipboard.open = true;
    clipboard.openThread = GetCurrentThreadId();
    clipboard.openWindow = window;
    return TRUE;
}

BOOL CloseClipboard() {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    if (!OpenedHere(clipboard)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    clipboard.open = false;
    clipboard.openThread = 0;
    clipboard.openWindow = nullptr;
    return TRUE;
}

BOOL EmptyClipboard() {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    if (!OpenedHere(clipboard)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    FreeFormats(clipboard);
    clipboard.owner = clipboard.openWindow;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE block) {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    if (!OpenedHere(clipboard) || !clipboard.owner || clipboard.owner != clipboard.openWindow) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    const SIZE_T bytes = block ? GlobalSize(block) : 0;
    if (bytes == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (bytes > kMaxClipboardBytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // A new text replaces the form made of the old one.
    if (const UINT other = SourceFormatOf(format); other != 0) {
        if (auto made = clipboard.formats.find(other); made != clipboard.formats.end()) {
            GlobalFree(made->second);
            clipboard.formats.erase(made);
        }
    }
    HGLOBAL& slot = clipboard.formats[format];
    if (slot && slot != block) GlobalFree(slot);
    slot = block;
    return block;
}

HANDLE GetClipboardData(UINT format) {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    if (!OpenedHere(clipboard)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    if (auto found = clipboard.formats.find(format); found != clipboard.formats.end()) return found->second;
    const UINT source = SourceFormatOf(format);
    auto from = source ? clipboard.formats.find(source) : clipboard.formats.end();
    if (from == clipboard.formats.end()) return nullptr;
    HGLOBAL made = ConvertText(format, from->second);
    if (made) clipboard.formats[format] = made;
    return made;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    const UINT source = SourceFormatOf(format);
    return clipboard.formats.contains(format) || (source && clipboard.formats.contains(source));
}

HWND GetClipboardOwner() {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    return clipboard.owner;
}

}  // extern "C"
