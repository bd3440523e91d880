// The renderer's multibyte encoder over the printer's encoding, unit by unit.
#include "gr2k/text/multibyte_text.h"

namespace tavl::gr {

int UnicodeToMultiByte(char* out, const WCHAR* text, DWORD byteLength, DWORD) {
    if (!out || !text) return 0;
    int written = 0;
    for (DWORD unit = 0; unit < byteLength / 2; ++unit) {
        char bytes[2] = {};
        const int length = EncodePrinterUnit(text[unit], bytes);
        for (int i = 0; i < length; ++i) out[written++] = bytes[i];
    }
    return written;
}

size_t WideLength(const WCHAR* text) {
    size_t length = 0;
    while (text && text[length] != 0) ++length;
    return length;
}

}  // namespace tavl::gr
