// GetWindowLongPtrW and SetWindowLongPtrW: a window's fields by index and its extra bytes.
#include <cstring>

#include "platform/base/kernel32.h"
#include "windows/window_table.h"

namespace tavl::platform {
namespace {

// One readable and writable field of a window record per negative index.
struct WindowFieldRow {
    int index;
    // Plain function pointers suffice because the lambdas in the table capture nothing.
    LONG_PTR (*get)(const Window& window);
    void (*set)(Window& window, LONG_PTR value);
};
// Setters only store the value and send no message. The style getters pass through LONG, so a set
// top bit is sign-extended: where LONG_PTR has 64 bits, style 0x80000000 reads as
// 0xFFFFFFFF80000000.
const WindowFieldRow kWindowFields[] = {
    {GWLP_WNDPROC,
     [](const Window& w) { return reinterpret_cast<LONG_PTR>(w.procedure); },
     [](Window& w, LONG_PTR v) { w.procedure = reinterpret_cast<WNDPROC>(v); }},
    {GWLP_HINSTANCE,
     [](const Window& w) { return reinterpret_cast<LONG_PTR>(w.instance); },
     [](Window& w, LONG_PTR v) { w.instance = reinterpret_cast<HINSTANCE>(v); }},
    {GWLP_ID, [](const Window& w) { return w.id; }, [](Window& w, LONG_PTR v) { w.id = v; }},
    {GWL_STYLE,
     [](const Window& w) { return static_cast<LONG_PTR>(static_cast<LONG>(w.style)); },
     [](Window& w, LONG_PTR v) { w.style = static_cast<DWORD>(v); }},
    {GWL_EXSTYLE,
     [](const Window& w) { return static_cast<LONG_PTR>(static_cast<LONG>(w.exStyle)); },
     [](Window& w, LONG_PTR v) { w.exStyle = static_cast<DWORD>(v); }},
    {GWLP_USERDATA, [](const Window& w) { return w.userData; }, [](Window& w, LONG_PTR v) { w.userData = v; }},
};

// Null for an index without a row; Access then tries it as an offset into the extra bytes.
const WindowFieldRow* FieldOf(int index) {
    for (const WindowFieldRow& row : kWindowFields) {
        if (row.index == index) return &row;
    }
    return nullptr;
}

// The whole LONG_PTR must fit. With 16 extra bytes and an 8-byte LONG_PTR, index 8 passes (8 bytes
// left) and index 9 fails (7 left). The size comparison comes first because the unsigned
// subtraction would otherwise wrap round.
bool InExtraBytes(const Window& window, int index) {
    return index >= 0 && static_cast<size_t>(index) <= window.extra.size() &&
           window.extra.size() - static_cast<size_t>(index) >= sizeof(LONG_PTR);
}

// Reads (and with a new value, writes) the field; the value before. Lock held.
LONG_PTR Access(Window& window, int index, const LONG_PTR* newValue, bool* ok) {
    *ok = true;
    if (const WindowFieldRow* row = FieldOf(index)) {
        // Taken before the setter runs, since callers get the old value even when they write.
        LONG_PTR before = row->get(window);
        if (newValue) row->set(window, *newValue);
        return before;
    }
    if (InExtraBytes(window, index)) {
        LONG_PTR before = 0;
        // Copied bytewise because any offset is accepted, including one not aligned for LONG_PTR.
        std::memcpy(&before, window.extra.data() + index, sizeof before);
        if (newValue) std::memcpy(window.extra.data() + index, newValue, sizeof *newValue);
        return before;
    }
    *ok = false;
    return 0;
}

// Read and write happen in a single WithWindow call. An index that is neither a field nor inside
// the extra bytes gives 0 and sets ERROR_INVALID_INDEX; a stored 0 looks the same but leaves the
// last error alone.
LONG_PTR AccessWindow(HWND handle, int index, const LONG_PTR* newValue) {
    return WithWindow(handle, [&](Window& window) {
        bool ok = false;
        LONG_PTR before = Access(window, index, newValue, &ok);
        if (!ok) SetLastError(ERROR_INVALID_INDEX);
        return before;
    });
}

}  // namespace
}  // namespace tavl::platform

extern "C" {

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
    return tavl::platform::AccessWindow(window, index, nullptr);
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
    return tavl::platform::AccessWindow(window, index, &value);
}

}  // extern "C"
