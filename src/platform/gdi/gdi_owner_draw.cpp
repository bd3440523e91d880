// The drawing side of owner-drawn controls: the focus rectangle and clipped, opaque text.
#include "platform/windows/owner_draw.h"
#include "printing/printer_dc.h"

using namespace tavl::platform;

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

WINAPI_EXPORT BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                               const INT* advances) {
    if (printing::IsPrinterDc(dc)) return printing::PrinterExtTextOut(dc, x, y, options, rect, text, count, advances);
    if (!dc || (count > 0 && !text)) return FALSE;
    if ((options & ETO_OPAQUE) && rect) {
        const COLORREF background = SetBkColor(dc, 0);
        SetBkColor(dc, background);
        HBRUSH brush = CreateSolidBrush(background);
        FillRect(dc, rect, brush);
        DeleteObject(brush);
    }
    if (count == 0) return TRUE;
    if ((options & ETO_CLIPPED) && rect) {
        RECT clip{x, y, rect->right, rect->bottom};
        if (clip.right > clip.left && clip.bottom > clip.top)
            DrawTextW(dc, text, static_cast<int>(count), &clip, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        return TRUE;
    }
    return TextOutW(dc, x, y, text, static_cast<int>(count));
}

}  // extern "C"
