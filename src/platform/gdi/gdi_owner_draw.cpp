// The drawing side of owner-drawn controls: the focus rectangle (clipped, opaque text is in gdi_text.cpp).
#include "platform/windows/owner_draw.h"

namespace {

void InvertPixel(HDC dc, int x, int y) {
    const COLORREF colour = GetPixel(dc, x, y);
    if (colour != CLR_INVALID) SetPixel(dc, x, y, colour ^ 0x00FFFFFFu);
}

}  // namespace

extern "C" {

WINAPI_EXPORT BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    if (!dc || !rect || rect->right <= rect->left || rect->bottom <= rect->top) return FALSE;
    for (int x = rect->left; x < rect->right; ++x) {
        InvertPixel(dc, x, rect->top);
        if (rect->bottom - 1 > rect->top) InvertPixel(dc, x, rect->bottom - 1);
    }
    for (int y = rect->top + 1; y < rect->bottom - 1; ++y) {
        InvertPixel(dc, rect->left, y);
        if (rect->right - 1 > rect->left) InvertPixel(dc, rect->right - 1, y);
    }
    return TRUE;
}

}  // extern "C"
