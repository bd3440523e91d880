// A small software GDI: memory device contexts over 32-bit bitmaps, pens, solid brushes, lines,
// rectangles, block transfers and text in one built-in bitmap font (printable ASCII; any other
// character is drawn as a box). There is no screen: every device context is a memory one, and every
// bitmap holds 32 bits per pixel (blue, green, red, unused).
#pragma once

#include "platform/windows/user32.h"
#include "platform/base/win_types.h"

typedef DWORD COLORREF;
typedef HANDLE HGDIOBJ;
struct HBITMAP__;
typedef HBITMAP__* HBITMAP;
struct HPEN__;
typedef HPEN__* HPEN;
struct HFONT__;
typedef HFONT__* HFONT;

#define RGB(r, g, b) \
    (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | \
                           (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(color) (static_cast<BYTE>(color))
#define GetGValue(color) (static_cast<BYTE>((color) >> 8))
#define GetBValue(color) (static_cast<BYTE>((color) >> 16))
#define CLR_INVALID 0xFFFFFFFFu
#define HGDI_ERROR (reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(-1)))

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // positive: rows stored bottom-up; negative: top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
static_assert(sizeof(BITMAPINFOHEADER) == 40 && sizeof(RGBQUAD) == 4 && sizeof(BITMAPINFO) == 44);
#define BI_RGB 0u
#define DIB_RGB_COLORS 0u

// GetStockObject
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

// CreatePen
#define PS_SOLID 0
#define PS_NULL 5

// SetBkMode
#define TRANSPARENT 1
#define OPAQUE 2

// BitBlt
#define SRCCOPY 0x00CC0020u

// DrawTextW
#define DT_TOP 0x0000u
#define DT_LEFT 0x0000u
#define DT_CENTER 0x0001u
#define DT_RIGHT 0x0002u
#define DT_VCENTER 0x0004u
#define DT_BOTTOM 0x0008u
#define DT_SINGLELINE 0x0020u
#define DT_CALCRECT 0x0400u
#define DT_NOPREFIX 0x0800u
#define DT_EXPANDTABS 0x0040u  // accepted; tabs are drawn as boxes
#define DT_NOCLIP 0x0100u      // accepted; text is always clipped to the bitmap

extern "C" {

// A memory device context with a 1x1 bitmap selected; null when out of handles.
WINAPI_EXPORT HDC CreateCompatibleDC(HDC dc);
WINAPI_EXPORT BOOL DeleteDC(HDC dc);
// A 32-bit bitmap, all black (CreateCompatibleBitmap, top-down) or given by a BITMAPINFO of 32 bits
// per pixel and BI_RGB whose pixels the caller reaches through *bits (CreateDIBSection; sections of
// file mappings are not supported). Null for other formats, an empty or oversized bitmap.
WINAPI_EXPORT HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
WINAPI_EXPORT HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                       DWORD offset);
WINAPI_EXPORT HPEN CreatePen(int style, int width, COLORREF color);
WINAPI_EXPORT HBRUSH CreateSolidBrush(COLORREF color);
WINAPI_EXPORT HGDIOBJ GetStockObject(int which);
// Selects a bitmap, pen, brush or font into a memory device context; the object it replaces, null
// (or HGDI_ERROR for a bitmap already selected elsewhere) on failure.
WINAPI_EXPORT HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Frees a pen, brush, bitmap or font; FALSE while it is selected into a device context. Stock
// objects stay.
WINAPI_EXPORT BOOL DeleteObject(HGDIOBJ object);

WINAPI_EXPORT COLORREF SetTextColor(HDC dc, COLORREF color);
WINAPI_EXPORT COLORREF SetBkColor(HDC dc, COLORREF color);
WINAPI_EXPORT int SetBkMode(HDC dc, int mode);

// Lines with the selected pen, from the current position up to (not including) the end point.
WINAPI_EXPORT BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
WINAPI_EXPORT BOOL LineTo(HDC dc, int x, int y);
// Outline with the selected pen and inside with the selected brush, right and bottom excluded.
WINAPI_EXPORT BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// Fills, or frames one pixel wide, a rectangle (right and bottom excluded) with a brush.
WINAPI_EXPORT int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
WINAPI_EXPORT int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
WINAPI_EXPORT COLORREF GetPixel(HDC dc, int x, int y);
WINAPI_EXPORT COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
// Copies pixels between device contexts (SRCCOPY only), clipped to both bitmaps.
WINAPI_EXPORT BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                          DWORD operation);

// Text in the built-in font (cells of 6x9 pixels), its top-left at (x, y); count -1 for a
// NUL-terminated string in DrawTextW. DrawTextW places one line (line breaks end it) in the
// rectangle by DT_LEFT/CENTER/RIGHT and DT_TOP/VCENTER/BOTTOM, clipped to it, and returns the text's
// height; DT_CALCRECT only measures, setting the rectangle's right and bottom.
WINAPI_EXPORT BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
WINAPI_EXPORT int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);
WINAPI_EXPORT BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);

}  // extern "C"
