// A small software GDI: memory device contexts over 32-bit bitmaps, window device contexts over each
// window's retained surface, pens, solid brushes, lines, rectangles, polygons, arcs and paths (drawn
// by cairo), block transfers with any ternary raster operation (stretched by pixman), device-
// independent bitmaps of 1 to 32 bits, and text in the platform's faces at any size and angle
// (FreeType). There is no screen: every bitmap holds 32 bits per pixel (blue, green, red, unused) and
// the display is a true-colour one (no palettes take effect).
#pragma once

#include "platform/windows/user32.h"
#include "platform/base/win_types.h"
#include "platform/gdi/logfont.h"

typedef DWORD COLORREF;
typedef HANDLE HGDIOBJ;
struct HBITMAP__;
typedef HBITMAP__* HBITMAP;
struct HPEN__;
typedef HPEN__* HPEN;
struct HFONT__;
typedef HFONT__* HFONT;
struct HPALETTE__;
typedef HPALETTE__* HPALETTE;
struct HRGN__;
typedef HRGN__* HRGN;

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
#define BI_RLE8 1u
#define BI_RLE4 2u
#define BI_BITFIELDS 3u
#define DIB_RGB_COLORS 0u
#define CBM_INIT 4u

// GetObjectW of a bitmap.
struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
};
struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
struct ABC {
    int abcA;
    UINT abcB;
    int abcC;
};
struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
#define FW_NORMAL 400
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SHIFTJIS_CHARSET 128
// Font enumeration: the font types, the pitch and family bits of a LOGFONTW and TEXTMETRICW.
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_MODERN 0x30
#define FF_SWISS 0x20
#define FF_ROMAN 0x10
#define FF_DONTCARE 0x00
#define TMPF_FIXED_PITCH 0x01  // set for a variable-pitch face, as Windows has it
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08
#define NTM_REGULAR 0x00000040
#define NTM_BOLD 0x00000020
#define NTM_ITALIC 0x00000001
#define LF_FULLFACESIZE 64
// What an enumeration hands its callback: the LOGFONTW of a face with its full name, style and script.
struct ENUMLOGFONTEXW {
    LOGFONTW elfLogFont;
    WCHAR elfFullName[LF_FULLFACESIZE];
    WCHAR elfStyle[LF_FACESIZE];
    WCHAR elfScript[LF_FACESIZE];
};
// The metrics of a TrueType face: TEXTMETRICW's fields, then the em and its flags, then the
// Unicode and code-page ranges of its signature.
struct NEWTEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};
struct FONTSIGNATURE {
    DWORD fsUsb[4];
    DWORD fsCsb[2];
};
struct NEWTEXTMETRICEXW {
    NEWTEXTMETRICW ntmTm;
    FONTSIGNATURE ntmFontSig;
};
// The callback of EnumFontFamiliesW and EnumFontFamiliesExW: the LOGFONTW is the start of an
// ENUMLOGFONTEXW and the TEXTMETRICW the start of a NEWTEXTMETRICEXW (for a device face too). Zero stops.
typedef int (*FONTENUMPROCW)(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType, LPARAM lParam);
// Clip regions.
#define NULLREGION 1
#define SIMPLEREGION 2
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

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

// Pens (CreatePen, ExtCreatePen): a style, and for a geometric pen its end cap and join, with its
// type. Round ends and round joins are the default (both 0).
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_USERSTYLE 7
#define PS_ALTERNATE 8
#define PS_STYLE_MASK 0x0000000F
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_ENDCAP_MASK 0x00000F00
#define PS_JOIN_ROUND 0x00000000
#define PS_JOIN_BEVEL 0x00001000
#define PS_JOIN_MITER 0x00002000
#define PS_JOIN_MASK 0x0000F000
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000
#define PS_TYPE_MASK 0x000F0000
// The brush of ExtCreatePen: a solid colour (BS_SOLID), none (BS_NULL, BS_HOLLOW), a hatch in the
// colour (BS_HATCHED, lbHatch an HS_ value), a pattern bitmap (BS_PATTERN, lbHatch its HBITMAP) or a
// packed device-independent bitmap (BS_DIBPATTERNPT, lbHatch its address, the low word of lbColor
// DIB_RGB_COLORS).
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_DIBPATTERNPT 6
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};

// Mixes of SetROP2: how the pen and the interiors of filled shapes combine with the page.
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// SetBkMode
#define TRANSPARENT 1
#define OPAQUE 2

// Ternary raster operations: bits 16-23 are the result for each combination of pattern (brush),
// source and destination bits.
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define MERGEPAINT 0x00BB0226u
#define NOTSRCCOPY 0x00330008u
#define PATCOPY 0x00F00021u
#define PATINVERT 0x005A0049u
#define PATPAINT 0x00FB0A09u
#define MERGECOPY 0x00C000CAu
#define NOTSRCERASE 0x001100A6u
#define SRCERASE 0x00440328u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u
// MaskBlt's operation: the foreground operation where the mask is 1, the background one where it is 0.
#define MAKEROP4(fore, back) ((((back) << 8) & 0xFF000000u) | (fore))

// CreateHatchBrush: the standard hatches.
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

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
#define DT_EXPANDTABS 0x0040u  // a tab moves to the next stop, every eight average character widths
#define DT_NOCLIP 0x0100u      // the text is not clipped to the rectangle
#define DT_WORDBREAK 0x0010u   // lines are broken between words to fit the rectangle

// ExtTextOutW
#define ETO_OPAQUE 0x0002u       // the rectangle is filled with the background colour first
#define ETO_CLIPPED 0x0004u      // the text is clipped to the rectangle
#define ETO_GLYPH_INDEX 0x0010u  // the string holds glyph indices of the font's face, not characters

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
// A pen of the style (PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL; any other draws
// solid) in logical units: width 0 or 1 a cosmetic one-dot pen, wider a geometric pen (at most 32,767; wider draws that wide)
// with round ends and round joins; a dashed or dotted style asked of a wider pen is solid, as
// Windows makes it.
WINAPI_EXPORT HPEN CreatePen(int style, int width, COLORREF color);
// A cosmetic pen (width 1; PS_ALTERNATE or a style above; PS_USERSTYLE with its dashes and gaps in
// the device's style units) or a geometric pen (any width to 32,767; the styles above or PS_USERSTYLE
// in logical units; PS_ENDCAP_ROUND, _SQUARE or _FLAT; PS_JOIN_ROUND, _BEVEL or _MITER). A cosmetic
// pen draws in a solid brush's colour (BS_SOLID); a geometric one with any brush (BS_SOLID,
// BS_HATCHED, BS_PATTERN, BS_DIBPATTERNPT as CreateHatchBrush, CreatePatternBrush and
// CreateDIBPatternBrushPt take them); BS_NULL draws nothing. styleCount (1 to 16) and style are
// given for PS_USERSTYLE only, and not all of its entries may be 0. Null with
// ERROR_INVALID_PARAMETER for anything else (another brush style among them), ERROR_INVALID_HANDLE
// for a pattern that is no bitmap.
WINAPI_EXPORT HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount,
                                const DWORD* styles);
WINAPI_EXPORT HBRUSH CreateSolidBrush(COLORREF color);
// A hatch brush: the hatch's lines (8 x 8 pixels a tile) in the colour, its gaps in the background
// colour of the device context it fills (SetBkColor) under the background mode OPAQUE, left as they
// were under TRANSPARENT (SetBkMode); null (ERROR_INVALID_PARAMETER) for another hatch.
WINAPI_EXPORT HBRUSH CreateHatchBrush(int hatch, COLORREF color);
// A pattern brush of a bitmap's pixels (a copy, at most 256 pixels each way from its top left),
// tiled from the device context's origin.
WINAPI_EXPORT HBRUSH CreatePatternBrush(HBITMAP bitmap);
// A pattern brush of a packed device-independent bitmap (BITMAPINFO, colour table, bits; BI_RGB of 1,
// 4, 8, 16, 24 or 32 bits, at most 256 pixels each way) with DIB_RGB_COLORS; a paletted one keeps its
// format and colour table, and so reaches a printer's driver. Null (ERROR_INVALID_PARAMETER) otherwise.
WINAPI_EXPORT HBRUSH CreateDIBPatternBrushPt(const void* packed, UINT usage);
WINAPI_EXPORT HGDIOBJ GetStockObject(int which);
// Selects a bitmap, pen, brush or font into a memory device context; the object it replaces, null
// (or HGDI_ERROR for a bitmap already selected elsewhere) on failure.
WINAPI_EXPORT HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Frees a pen, brush, bitmap or font; FALSE while it is selected into a device context. Stock
// objects stay.
WINAPI_EXPORT BOOL DeleteObject(HGDIOBJ object);

WINAPI_EXPORT COLORREF SetTextColor(HDC dc, COLORREF color);
// The mix of the pen and of filled interiors (R2_BLACK .. R2_WHITE; R2_COPYPEN to start with):
// SetROP2 answers the previous one, 0 (ERROR_INVALID_PARAMETER) for another value, GetROP2 the
// current one; both 0 for an unknown context.
WINAPI_EXPORT int SetROP2(HDC dc, int mix);
WINAPI_EXPORT int GetROP2(HDC dc);
// How polygons and paths are filled: ALTERNATE (to start with) or WINDING. SetPolyFillMode answers
// the previous mode, 0 for another value or an unknown context.
WINAPI_EXPORT int SetPolyFillMode(HDC dc, int mode);
WINAPI_EXPORT int GetPolyFillMode(HDC dc);
WINAPI_EXPORT COLORREF SetBkColor(HDC dc, COLORREF color);
WINAPI_EXPORT int SetBkMode(HDC dc, int mode);

// Lines with the selected pen, from the current position up to (not including) the end point.
WINAPI_EXPORT BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
WINAPI_EXPORT BOOL LineTo(HDC dc, int x, int y);
// Outline with the selected pen and inside with the selected brush, right and bottom excluded.
WINAPI_EXPORT BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// Fills, or frames one pixel wide, a rectangle (right and bottom excluded) with a brush (any kind);
// on a printer context FillRect prints as PatBlt PATCOPY with that brush.
WINAPI_EXPORT int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
WINAPI_EXPORT int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
WINAPI_EXPORT COLORREF GetPixel(HDC dc, int x, int y);
WINAPI_EXPORT COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
// Transfers a block between device contexts with any ternary raster operation (see "Block
// transfers"), clipped to the target; outside its bitmap the source reads black (white on a printer
// context).
WINAPI_EXPORT BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                          DWORD operation);

// Text in the selected font, realised in a face of the machine (see CreateFontIndirectW; the built-in
// font of 6x9-pixel cells only where the face files are missing), placed at (x, y) by SetTextAlign
// (by default the cell's top-left); count -1 for a NUL-terminated string in DrawTextW. DrawTextW
// places each line (line breaks end one) in the rectangle by DT_LEFT/CENTER/RIGHT and
// DT_TOP/VCENTER/BOTTOM, clipped to it, writing it through ExtTextOutW (so on a printer context it
// prints, a line of any length whole), and returns the text's height (with DT_VCENTER or DT_BOTTOM,
// from the rectangle's top to the text's bottom), 0 when a line is not written; DT_CALCRECT only
// measures, setting the rectangle's right and bottom. A count of 0 (or a null text) answers 0 and
// leaves the rectangle; an empty NUL-terminated text is one empty line, which DT_CALCRECT makes an
// empty rectangle (right = left, bottom = top), answering its height. A surrogate pair is one
// character, measured and drawn once (as its face's missing glyph where no face of the machine has it).
// Without DT_NOPREFIX an '&' is taken out and the character after it is underlined ("&&" is one
// '&'), in the text colour where the font's underline lies.
// A font's lfUnderline and lfStrikeOut print on a printer context (lines placed by the face's
// metrics, spanning the string's advances); memory and window contexts draw neither.
WINAPI_EXPORT BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
// TextOutW with options: ETO_OPAQUE fills the rectangle with the background colour first,
// ETO_CLIPPED keeps the text inside it; dx, when given, holds each character's advance (count of
// them; a printer context places the characters by them, memory and window contexts by the face's
// advances). With ETO_GLYPH_INDEX the string holds glyph indices of the selected font's face: a printer
// context hands them to its driver as glyph indices (SO_GLYPHINDEX_TEXTOUT), memory and window
// contexts draw the character each glyph stands for; a face of the printer has no glyph indices, and
// its string is taken as characters, as Windows takes it for a font that is not TrueType.
WINAPI_EXPORT BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                               const INT* dx);
WINAPI_EXPORT int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);
WINAPI_EXPORT BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);

// ---- Fonts ------------------------------------------------------------------------------------
// A font realised in a face the machine has (fonts/font_realization.h): the face its name names, else
// the font mapper's choice by character set, pitch and family; a character the face lacks comes
// from the Japanese Gothic face where the machine has it. The name is read within its field (the
// first 31 units kept). lfHeight < 0 the em height, > 0 the cell height, 0 the dialog size; weight
// 600 and above bold; lfItalic in the family's italic design where it has one (Arial, Times New
// Roman, Courier New: its glyphs and advances), else slanted; lfEscapement turns the text
// counter-clockwise in tenths of a degree about its top-left. The dialog font's names ("MS Shell
// Dlg") draw in the dialog face on memory and window contexts.
WINAPI_EXPORT HFONT CreateFontIndirectW(const LOGFONTW* font);
// The box of each character first..last of the selected font; FALSE on a printer context whose
// selected font names one of the printer's faces, which only GetCharWidth32W measures.
WINAPI_EXPORT BOOL GetCharABCWidthsW(HDC dc, UINT first, UINT last, ABC* widths);
WINAPI_EXPORT BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
// The advance of each character first..last of the selected font, in logical units. On a printer
// context whose selected font names one of the printer's faces, these (and GetTextExtentPoint32W and
// GetTextMetricsW) are the driver's answers. FALSE with ERROR_INVALID_PARAMETER for no buffer or a
// range that runs backwards.
WINAPI_EXPORT BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, INT* widths);
// The font families this machine has (fonts/font_families.h: Arial, Times New Roman and Courier New
// in their four styles; the Japanese Gothic and Mincho faces as the machine's language and Windows
// version give them, under their Japanese names on a Japanese machine, each followed by its vertical
// "@" form; a face whose file is missing is left out), all TrueType; on a printer context whose
// driver offers device fonts, its faces after them (DEVICE_FONTTYPE, described at 10 points of the
// device). With a null or empty family, one face of each family; with a family name (compared
// without case; a Japanese family also by its other language's name, and then so named), each face
// of that family; none for an unknown name. Each face is described at the dialog size: the
// LOGFONTW's lfHeight is minus its em height, so CreateFontIndirectW of it draws at the size the
// metrics give. Returns the last value the callback returned (0 when it was not called); a null
// device context or callback: 0.
WINAPI_EXPORT int EnumFontFamiliesW(HDC dc, LPCWSTR family, FONTENUMPROCW proc, LPARAM lParam);
// As EnumFontFamiliesW, the family taken from font->lfFaceName and the faces limited to
// font->lfCharSet unless it is DEFAULT_CHARSET; flags must be 0.
WINAPI_EXPORT int EnumFontFamiliesExW(HDC dc, const LOGFONTW* font, FONTENUMPROCW proc, LPARAM lParam, DWORD flags);
// BITMAP of a bitmap, LOGFONTW of a font; the bytes written, 0 for an unknown object or a short buffer.
WINAPI_EXPORT int GetObjectW(HGDIOBJ object, int size, void* buffer);

// ---- Block transfers ------------------------------------------------------------------------------
// BitBlt and StretchBlt take any ternary raster operation; a source is needed only when the
// operation reads it, and the selected brush (solid, hatch or pattern) is read pixel by pixel.
// StretchBlt scales by nearest pixel (pixman); mirrored sizes are refused. PatBlt takes operations
// that read no source (FALSE, ERROR_INVALID_PARAMETER otherwise), negative extents reaching back
// from (x, y). On a printer context each reaches the driver's blit hooks as Windows' engine sends
// it (docs/platform.md, "EMF spooling and spool files").
WINAPI_EXPORT BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD operation);
WINAPI_EXPORT BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
                              int sourceY, int sourceWidth, int sourceHeight, DWORD operation);
// BitBlt through a mask bitmap: where the mask's pixel is not black (1 in a monochrome bitmap) the
// foreground operation of MAKEROP4, elsewhere its background one; outside the mask bitmap 0. A null
// mask is BitBlt with the foreground operation.
WINAPI_EXPORT BOOL MaskBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                           HBITMAP mask, int maskX, int maskY, DWORD operation);
// The source block stretched (nearest pixel) to the target, leaving the target where the source has
// the transparent colour; negative extents are refused.
WINAPI_EXPORT BOOL TransparentBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
                                  int sourceY, int sourceWidth, int sourceHeight, UINT transparent);

// ---- Device-independent bitmaps ----------------------------------------------------------------
// A bitmap from a BITMAPINFO (1, 4, 8, 16, 24 or 32 bits; BI_RGB, BI_RLE8 or BI_RLE4) and its pixels
// (the header's image size bytes for run-length ones), filled when CBM_INIT is given; null for
// anything the reader refuses.
WINAPI_EXPORT HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                                     const BITMAPINFO* info, UINT usage);
// Draws rows startLine .. startLine + lines of a DIB into the device context with its top-left at
// (x, y) (width x height of its pixels from (sourceX, sourceY), bottom-up rows as Windows counts
// them); the lines drawn, 0 on failure. On a printer context the bitmap is given whole (startLine 0)
// and recorded unstretched as StretchDIBits records it (wingdi_printing.h).
WINAPI_EXPORT int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY,
                                    UINT startLine, UINT lines, const void* bits, const BITMAPINFO* info,
                                    UINT usage);
// Draws an icon of LoadIconW at its own size, its mask keeping what lies beneath.
WINAPI_EXPORT BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// ---- Palettes (a true-colour display: palettes are kept, never change a colour) -------------------
WINAPI_EXPORT COLORREF GetNearestColor(HDC dc, COLORREF color);
WINAPI_EXPORT HPALETTE CreatePalette(const LOGPALETTE* palette);
WINAPI_EXPORT HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
WINAPI_EXPORT UINT RealizePalette(HDC dc);

// ---- Shapes and paths (cairo) -----------------------------------------------------------------
// Polygon: outlined with the pen, filled with the brush by the poly-fill mode. PolyPolygon: the
// polygons (counts[i] points each, at least 2; at most 65,536 points in all) as one shape filled
// together by the mode. Polyline: lines with the pen through the points (at least 2), the current
// position unused and unchanged. Arc: the part of the ellipse in the rectangle (right and bottom
// excluded, as Ellipse's; its sides in either order) counter-clockwise from where the radial from
// its centre through (startX, startY) meets it to where the radial through (endX, endY) does (the
// whole ellipse when both are the same point or lie on one radial), stroked with the pen, unfilled,
// the current position unused and unchanged; FALSE (ERROR_INVALID_PARAMETER) for a rectangle
// without width or height. Its arc is the same Bézier curves on every context and in a path
// (SetArcDirection is not provided). Pens draw with their style, ends and joins and the mix, on
// memory, window and printer contexts alike.
WINAPI_EXPORT BOOL Polygon(HDC dc, const POINT* points, int count);
WINAPI_EXPORT BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons);
WINAPI_EXPORT BOOL Polyline(HDC dc, const POINT* points, int count);
WINAPI_EXPORT BOOL Arc(HDC dc, int left, int top, int right, int bottom, int startX, int startY, int endX,
                       int endY);
// Between BeginPath and EndPath, lines, polylines, polygons, arcs (an open figure), ellipses and
// Béziers add their outlines to the device context's path instead of drawing. A path holds at most
// 2^20 steps: an arc, ellipse or Bézier, or any line or shape a printer context adds, that would pass it
// fails (ERROR_NOT_ENOUGH_MEMORY) and adds nothing. Each of the calls
// below uses the path up and empties it; FALSE (ERROR_INVALID_PARAMETER) while the path is open or
// when the context has none. StrokePath draws it with the pen; FillPath closes its open figures
// and fills it with the brush by the poly-fill mode; StrokeAndFillPath does both in one call.
// SelectClipPath combines the clip with the path's inside (filled by the poly-fill mode) by the
// mode (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY) as ExtSelectClipRgn does.
WINAPI_EXPORT BOOL BeginPath(HDC dc);
WINAPI_EXPORT BOOL EndPath(HDC dc);
WINAPI_EXPORT BOOL StrokePath(HDC dc);
WINAPI_EXPORT BOOL FillPath(HDC dc);
WINAPI_EXPORT BOOL StrokeAndFillPath(HDC dc);
WINAPI_EXPORT BOOL SelectClipPath(HDC dc, int mode);

// ---- Clipping ----------------------------------------------------------------------------------
// One clip rectangle per device context (in its coordinates) less any excluded rectangles:
// IntersectClipRect narrows the rectangle, ExcludeClipRect takes a rectangle out (at most 256),
// SelectClipRgn with a region clips to its rectangles, and SelectClipRgn(dc, null) removes the clip. Fills, lines, shapes, text and block transfers honour them;
// GetClipBox answers the rectangle.
#define COMPLEXREGION 3
WINAPI_EXPORT int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
WINAPI_EXPORT int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
WINAPI_EXPORT int SelectClipRgn(HDC dc, HRGN region);
WINAPI_EXPORT int GetClipBox(HDC dc, RECT* rect);

// ---- Regions -------------------------------------------------------------------------------------
// A region is a GDI object holding a list of rectangles (right and bottom excluded), at most 1,024;
// DeleteObject frees it. CombineRgn sets the target (which may be one of the sources) to the sources
// combined by RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF or RGN_COPY (the first source only) and answers the
// result's kind (NULLREGION, SIMPLEREGION, COMPLEXREGION) or 0 (ERROR). SelectClipRgn with a region
// selects a copy of it as the context's clip (SelectObject of a region does the same), on printer,
// memory and window contexts alike; the null region removes the clip. ExtSelectClipRgn combines the
// context's clip (the whole surface when it has none) with the region by the mode and selects the
// result; RGN_COPY with the null region removes the clip; on failure the clip stays as it was.
WINAPI_EXPORT HRGN CreateRectRgn(int left, int top, int right, int bottom);
WINAPI_EXPORT HRGN CreateRectRgnIndirect(const RECT* rect);
WINAPI_EXPORT int CombineRgn(HRGN target, HRGN first, HRGN second, int mode);
WINAPI_EXPORT int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
// Regions of shapes, in rows of spans: a pixel belongs to the region when its centre lies inside the
// shape (right and bottom sides excluded). An ellipse in the rectangle; a rectangle whose corners are
// quarters of a width x height ellipse; a polygon (closed from its last point to its first, at most
// 65,536 points) filled by ALTERNATE (even-odd) or WINDING (non-zero) rule. A shape whose region
// would pass 1,024 rectangles, or whose rows times edges pass 2^24, is refused (null,
// ERROR_NOT_ENOUGH_MEMORY).
#define ALTERNATE 1
#define WINDING 2
WINAPI_EXPORT HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
WINAPI_EXPORT HRGN CreateEllipticRgnIndirect(const RECT* rect);
WINAPI_EXPORT HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
WINAPI_EXPORT HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// Whether the point lies in one of the region's rectangles.
WINAPI_EXPORT BOOL PtInRegion(HRGN region, int x, int y);
// The smallest rectangle holding the region (all zero when empty); answers the region's kind, 0 for
// a bad handle.
WINAPI_EXPORT int GetRgnBox(HRGN region, RECT* box);
// Moves the region by (x, y); answers its kind, 0 (the region unchanged) when a side would leave the
// coordinates' range.
WINAPI_EXPORT int OffsetRgn(HRGN region, int x, int y);

// ---- Window device contexts ----------------------------------------------------------------------
// A device context over the window's retained surface (the size of its client area, kept until the
// window is destroyed or resized), clipped to its client rectangle; window pictures show what was
// drawn there over the window's own painting. ReleaseDC frees it. BeginPaint gives one such device
// context and validates the window; EndPaint releases it.
WINAPI_EXPORT HDC GetDC(HWND window);
WINAPI_EXPORT int ReleaseDC(HWND window, HDC dc);
WINAPI_EXPORT HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
WINAPI_EXPORT BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

}  // extern "C"
