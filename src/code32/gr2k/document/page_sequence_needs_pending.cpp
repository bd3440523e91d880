// Stand-ins for the job settings and the device text encoder until their areas are built.
#include "gr2k/document/page_sequence_needs.h"

namespace tavl::gr {

// The stored settings stand as they are.
BOOL JobSettingsAtStartDoc(PrinterContext*, void*, DWORD, HANDLE, DWORD) { return TRUE; }

// ASCII passes; every other unit becomes '?'.
int UnicodeToMultiByte(char* out, const WCHAR* text, DWORD byteLength, DWORD) {
    const DWORD units = byteLength / 2;
    for (DWORD i = 0; i < units; ++i) out[i] = text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    return static_cast<int>(units);
}

}  // namespace tavl::gr
