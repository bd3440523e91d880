// Printer device contexts: an application's document printed through a printer's driver. CreateDCW
// on a printer loads its graphics DLL, and the document calls drive it as Windows GDI does; the
// drawing calls a document uses reach the driver's hooks through the graphics engine. Pens,
// brushes, the current position and colours are the memory GDI's (SelectObject, MoveToEx,
// CreatePen, CreateSolidBrush, CreateHatchBrush, CreatePatternBrush, CreateDIBPatternBrushPt);
// LineTo, Rectangle, FillRect, BitBlt, StretchBlt, PatBlt, MaskBlt, TransparentBlt and DeleteDC take
// printer contexts too.
// Text (TextOutW, ExtTextOutW) is drawn in the font selected by CreateFontIndirectW and SelectObject,
// with SetTextColor, SetBkColor and SetBkMode, placed by SetTextAlign (by default the cell's top left
// is at the given point).
// Coordinates are device dots, the origin at the printable area's top left.
#pragma once

#include "platform/gdi/wingdi.h"
#include "platform/spooler/devmode.h"

struct DOCINFOW {
    int cbSize;
    LPCWSTR lpszDocName;
    LPCWSTR lpszOutput;
    LPCWSTR lpszDatatype;
    DWORD fwType;
};

// GetDeviceCaps
#define HORZRES 8
#define VERTRES 10
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
// Escape
#define NEWFRAME 1
#define ABORTDOC 2
#define QUERYESCSUPPORT 8
#define SETCOPYCOUNT 17
#define PASSTHROUGH 19
// StretchDIBits
#define SP_ERROR (-1)

extern "C" {
// A printer's device context for a document: the device mode (null: the printer's) is merged with
// the printer's by its driver (DocumentPropertiesW) before the graphics DLL is enabled. Null when
// the printer, its driver or the device is refused. The driver argument is ignored, as in Windows.
WINAPI_EXPORT HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* devMode);
// The device mode changed between pages; the context itself answers (null on failure).
WINAPI_EXPORT HDC ResetDCW(HDC dc, const DEVMODEW* devMode);
// The job id (> 0), or SP_ERROR.
WINAPI_EXPORT int StartDocW(HDC dc, const DOCINFOW* info);
WINAPI_EXPORT int StartPage(HDC dc);
WINAPI_EXPORT int EndPage(HDC dc);
WINAPI_EXPORT int EndDoc(HDC dc);
WINAPI_EXPORT int AbortDoc(HDC dc);
// The driver's escape with its input and output sizes; Escape is the older call without an output
// size (its output goes to the driver as size 0; NEWFRAME and ABORTDOC are done by GDI itself).
WINAPI_EXPORT int ExtEscape(HDC dc, int escape, int inputSize, LPCSTR input, int outputSize, LPSTR output);
WINAPI_EXPORT int Escape(HDC dc, int escape, int inputSize, LPCSTR input, void* output);
WINAPI_EXPORT int GetDeviceCaps(HDC dc, int index);

// Drawing on a printer context with the selected pen and brush.
WINAPI_EXPORT BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
WINAPI_EXPORT BOOL PolyBezier(HDC dc, const POINT* points, DWORD count);
// A bitmap of 1, 4 or 8 bits with its colour table, 16 bits (BI_RGB 5-5-5, or BI_BITFIELDS with three
// contiguous masks after a 40-byte header), 24 or 32 bits (bottom-up for a positive height),
// stretched to the target; DIB_RGB_COLORS only, with any raster operation that reads the source. A
// bitmap of 1, 4 or 8 bits reaches the driver in its own format, its colour table the colour
// translation, as Windows' engine hands it. The header and colour table are read
// within their stated sizes, and a non-zero biSizeImage must hold the rows the header describes.
// The source rectangle's rows count from the image's top. The lines copied, or 0.
WINAPI_EXPORT int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY,
                                int sourceWidth, int sourceHeight, const void* bits, const BITMAPINFO* info,
                                UINT usage, DWORD rop);
// On printer contexts IntersectClipRect narrows each of the clip's rectangles to the rectangle (right
// and bottom excluded); SelectClipRgn and ExtSelectClipRgn select a copy of a region's rectangles
// (wingdi.h), which reach the driver as a complex clip. Both answer the clip's kind, or 0 (ERROR).

// Text alignment of TextOutW and ExtTextOutW (on printer, memory and window contexts): the point
// given (or the current position with TA_UPDATECP, which the text then moves on) is the text's
// left, right or centre and its cell's top, baseline or bottom. SetTextAlign answers the previous
// flags, GDI_ERROR for an unknown context; GetTextAlign answers the flags.
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define GDI_ERROR 0xFFFFFFFFu
WINAPI_EXPORT UINT SetTextAlign(HDC dc, UINT align);
WINAPI_EXPORT UINT GetTextAlign(HDC dc);
}  // extern "C"
