// The graphics engine's driver interface: the types a printer graphics DLL and the engine exchange
// (DRVENABLEDATA, GDIINFO, DEVINFO, SURFOBJ, ...), the hook indexes and flags, and the engine
// services this layer provides (surfaces, banding surfaces, palettes, code pages). Layouts follow
// the 64-bit Windows headers: handles and pointers are 8 bytes.
#pragma once

#include <cstddef>

#include "platform/spooler/devmode.h"
#include "platform/gdi/logfont.h"
#include "platform/base/win_types.h"

typedef ULONG FLONG;
typedef ULONG ROP4;
typedef ULONG MIX;
typedef ULONG HGLYPH;
typedef LONG FIX;
typedef LONG LDECI4;
typedef ULONG_PTR (*PFN)();

struct DHPDEV__;
typedef DHPDEV__* DHPDEV;
struct DHSURF__;
typedef DHSURF__* DHSURF;
struct HSURF__;
typedef HSURF__* HSURF;
struct HDEV__;
typedef HDEV__* HDEV;
struct HPALETTE__;
typedef HPALETTE__* HPALETTE;
struct HBITMAP__;
typedef HBITMAP__* HBITMAP;

struct POINTL {
    LONG x;
    LONG y;
};
struct SIZEL {
    LONG cx;
    LONG cy;
};
struct RECTL {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
static_assert(sizeof(POINTL) == 8 && sizeof(SIZEL) == 8 && sizeof(RECTL) == 16);

// ---- Enabling the driver ------------------------------------------------------------------
struct DRVFN {
    ULONG iFunc;
    PFN pfn;
};
static_assert(sizeof(DRVFN) == 16);

struct DRVENABLEDATA {
    ULONG iDriverVersion;
    ULONG c;
    DRVFN* pdrvfn;
};
static_assert(sizeof(DRVENABLEDATA) == 16);

#define DDI_DRIVER_VERSION_NT5 0x00020000
#define DDI_ERROR 0xFFFFFFFF
#define DRVQUERY_USERMODE 1
#define ERROR_BAD_DRIVER_LEVEL 119L

// Hook indexes of DRVFN.iFunc.
#define INDEX_DrvEnablePDEV 0L
#define INDEX_DrvCompletePDEV 1L
#define INDEX_DrvDisablePDEV 2L
#define INDEX_DrvEnableSurface 3L
#define INDEX_DrvDisableSurface 4L
#define INDEX_DrvAssertMode 5L
#define INDEX_DrvOffset 6L
#define INDEX_DrvResetPDEV 7L
#define INDEX_DrvDisableDriver 8L
#define INDEX_DrvCreateDeviceBitmap 10L
#define INDEX_DrvDeleteDeviceBitmap 11L
#define INDEX_DrvRealizeBrush 12L
#define INDEX_DrvDitherColor 13L
#define INDEX_DrvStrokePath 14L
#define INDEX_DrvFillPath 15L
#define INDEX_DrvStrokeAndFillPath 16L
#define INDEX_DrvPaint 17L
#define INDEX_DrvBitBlt 18L
#define INDEX_DrvCopyBits 19L
#define INDEX_DrvStretchBlt 20L
#define INDEX_DrvSetPalette 22L
#define INDEX_DrvTextOut 23L
#define INDEX_DrvEscape 24L
#define INDEX_DrvDrawEscape 25L
#define INDEX_DrvQueryFont 26L
#define INDEX_DrvQueryFontTree 27L
#define INDEX_DrvQueryFontData 28L
#define INDEX_DrvSetPointerShape 29L
#define INDEX_DrvMovePointer 30L
#define INDEX_DrvLineTo 31L
#define INDEX_DrvSendPage 32L
#define INDEX_DrvStartPage 33L
#define INDEX_DrvEndDoc 34L
#define INDEX_DrvStartDoc 35L
#define INDEX_DrvGetGlyphMode 37L
#define INDEX_DrvSynchronize 38L
#define INDEX_DrvSaveScreenBits 40L
#define INDEX_DrvGetModes 41L
#define INDEX_DrvFree 42L
#define INDEX_DrvDestroyFont 43L
#define INDEX_DrvQueryFontCaps 44L
#define INDEX_DrvLoadFontFile 45L
#define INDEX_DrvUnloadFontFile 46L
#define INDEX_DrvFontManagement 47L
#define INDEX_DrvQueryTrueTypeTable 48L
#define INDEX_DrvQueryTrueTypeOutline 49L
#define INDEX_DrvGetTrueTypeFile 50L
#define INDEX_DrvQueryFontFile 51L
#define INDEX_DrvMovePanning 52L
#define INDEX_DrvQueryAdvanceWidths 53L
#define INDEX_DrvSetPixelFormat 54L
#define INDEX_DrvDescribePixelFormat 55L
#define INDEX_DrvSwapBuffers 56L
#define INDEX_DrvStartBanding 57L
#define INDEX_DrvNextBand 58L
#define INDEX_DrvGetDirectDrawInfo 59L
#define INDEX_DrvEnableDirectDraw 60L
#define INDEX_DrvDisableDirectDraw 61L
#define INDEX_DrvQuerySpoolType 62L
#define INDEX_DrvIcmCreateColorTransform 64L
#define INDEX_DrvIcmDeleteColorTransform 65L
#define INDEX_DrvIcmCheckBitmapBits 66L
#define INDEX_DrvIcmSetDeviceGammaRamp 67L
#define INDEX_DrvGradientFill 68L
#define INDEX_DrvStretchBltROP 69L
#define INDEX_DrvPlgBlt 70L
#define INDEX_DrvAlphaBlend 71L
#define INDEX_DrvTransparentBlt 74L
#define INDEX_LAST 89L

// ---- Device capabilities ------------------------------------------------------------------
struct CIECHROMA {
    LDECI4 x;
    LDECI4 y;
    LDECI4 Y;
};

struct COLORINFO {
    CIECHROMA Red;
    CIECHROMA Green;
    CIECHROMA Blue;
    CIECHROMA Cyan;
    CIECHROMA Magenta;
    CIECHROMA Yellow;
    CIECHROMA AlignmentWhite;
    LDECI4 RedGamma;
    LDECI4 GreenGamma;
    LDECI4 BlueGamma;
    LDECI4 MagentaInCyanDye;
    LDECI4 YellowInCyanDye;
    LDECI4 CyanInMagentaDye;
    LDECI4 YellowInMagentaDye;
    LDECI4 CyanInYellowDye;
    LDECI4 MagentaInYellowDye;
};
static_assert(sizeof(COLORINFO) == 120);

struct GDIINFO {
    ULONG ulVersion;
    ULONG ulTechnology;
    ULONG ulHorzSize;
    ULONG ulVertSize;
    ULONG ulHorzRes;
    ULONG ulVertRes;
    ULONG cBitsPixel;
    ULONG cPlanes;
    ULONG ulNumColors;
    ULONG flRaster;
    ULONG ulLogPixelsX;
    ULONG ulLogPixelsY;
    ULONG flTextCaps;
    ULONG ulDACRed;
    ULONG ulDACGreen;
    ULONG ulDACBlue;
    ULONG ulAspectX;
    ULONG ulAspectY;
    ULONG ulAspectXY;
    LONG xStyleStep;
    LONG yStyleStep;
    LONG denStyleStep;
    POINTL ptlPhysOffset;
    SIZEL szlPhysSize;
    ULONG ulNumPalReg;
    COLORINFO ciDevice;
    ULONG ulDevicePelsDPI;
    ULONG ulPrimaryOrder;
    ULONG ulHTPatternSize;
    ULONG ulHTOutputFormat;
    ULONG flHTFlags;
    ULONG ulVRefresh;
    ULONG ulBltAlignment;
    ULONG ulPanningHorzRes;
    ULONG ulPanningVertRes;
    ULONG xPanningAlignment;
    ULONG yPanningAlignment;
    ULONG cxHTPat;
    ULONG cyHTPat;
    LPBYTE pHTPatA;
    LPBYTE pHTPatB;
    LPBYTE pHTPatC;
    ULONG flShadeBlend;
    ULONG ulPhysicalPixelCharacteristics;
    ULONG ulPhysicalPixelGamma;
};
static_assert(offsetof(GDIINFO, ciDevice) == 108 && offsetof(GDIINFO, pHTPatA) == 280);
static_assert(sizeof(GDIINFO) == 320);

#define GDI_DRIVER_VERSION 0x4000
#define DT_RASPRINTER 2
#define PRIMARY_ORDER_CBA 4
#define HT_FORMAT_1BPP 0
#define HT_FORMAT_24BPP 6
#define HT_FLAG_HAS_BLACK_DYE 0x00000002

struct DEVINFO {
    FLONG flGraphicsCaps;
    LOGFONTW lfDefaultFont;
    LOGFONTW lfAnsiVarFont;
    LOGFONTW lfAnsiFixFont;
    ULONG cFonts;
    ULONG iDitherFormat;
    USHORT cxDither;
    USHORT cyDither;
    HPALETTE hpalDefault;
    FLONG flGraphicsCaps2;
};
static_assert(offsetof(DEVINFO, hpalDefault) == 296 && sizeof(DEVINFO) == 312);

#define GCAPS_BEZIERS 0x00000001
#define GCAPS_GEOMETRICWIDE 0x00000002
#define GCAPS_ALTERNATEFILL 0x00000004
#define GCAPS_WINDINGFILL 0x00000008
#define GCAPS_HALFTONE 0x00000010
#define GCAPS_COLOR_DITHER 0x00000020
#define GCAPS_MONO_DITHER 0x00000400
#define GCAPS_DONTJOURNAL 0x00002000
#define GCAPS_FORCEDITHER 0x00800000
#define GCAPS_ICM 0x02000000

// ---- Surfaces -----------------------------------------------------------------------------
struct SURFOBJ {
    DHSURF dhsurf;
    HSURF hsurf;
    DHPDEV dhpdev;
    HDEV hdev;
    SIZEL sizlBitmap;
    ULONG cjBits;
    LPVOID pvBits;
    LPVOID pvScan0;
    LONG lDelta;
    ULONG iUniq;
    ULONG iBitmapFormat;
    USHORT iType;
    USHORT fjBitmap;
};
static_assert(sizeof(SURFOBJ) == 80);

#define BMF_1BPP 1L
#define BMF_4BPP 2L
#define BMF_8BPP 3L
#define BMF_16BPP 4L
#define BMF_24BPP 5L
#define BMF_32BPP 6L

#define BMF_TOPDOWN 0x0001
#define BMF_NOZEROINIT 0x0002
#define BMF_DONTCACHE 0x0004
#define BMF_USERMEM 0x0008

#define STYPE_BITMAP 0
#define STYPE_DEVICE 1
#define STYPE_DEVBITMAP 3

#define HOOK_BITBLT 0x00000001
#define HOOK_STRETCHBLT 0x00000002
#define HOOK_PLGBLT 0x00000004
#define HOOK_TEXTOUT 0x00000008
#define HOOK_PAINT 0x00000010
#define HOOK_STROKEPATH 0x00000020
#define HOOK_FILLPATH 0x00000040
#define HOOK_STROKEANDFILLPATH 0x00000080
#define HOOK_LINETO 0x00000100
#define HOOK_COPYBITS 0x00000400
#define HOOK_STRETCHBLTROP 0x00002000

// ---- Palettes -----------------------------------------------------------------------------
#define PAL_INDEXED 0x00000001
#define PAL_BITFIELDS 0x00000002
#define PAL_RGB 0x00000004
#define PAL_BGR 0x00000008

// ---- Objects the drawing hooks receive ----------------------------------------------------
struct CLIPOBJ {
    ULONG iUniq;
    RECTL rclBounds;
    BYTE iDComplexity;
    BYTE iFComplexity;
    BYTE iMode;
    BYTE fjOptions;
};

struct BRUSHOBJ {
    ULONG iSolidColor;
    LPVOID pvRbrush;
    FLONG flColorType;
};

// Clip complexity (CLIPOBJ.iDComplexity).
#define DC_TRIVIAL 0
#define DC_RECT 1
#define DC_COMPLEX 3
#define FC_RECT 1
#define FC_RECT4 2
#define FC_COMPLEX 3

// Translation hints (XLATEOBJ.flXlate).
#define XO_TRIVIAL 0x00000001
#define XO_TABLE 0x00000002
#define XO_TO_MONO 0x00000004
#define XO_FROM_CMYK 0x00000008
#define XO_DEVICE_ICM 0x00000010
#define XO_HOST_ICM 0x00000020

struct XLATEOBJ {
    ULONG iUniq;
    FLONG flXlate;
    USHORT iSrcType;
    USHORT iDstType;
    ULONG cEntries;
    ULONG* pulXlate;
};

// Clip enumeration (CLIPOBJ_cEnumStart): rectangles in one of these orders.
#define CT_RECTANGLES 0L
#define CD_RIGHTDOWN 0x00000000
#define CD_LEFTDOWN 0x00000001
#define CD_RIGHTUP 0x00000002
#define CD_LEFTUP 0x00000003
#define CD_ANY 0x00000004

// A batch of rectangles written by CLIPOBJ_bEnum: c rectangles from arcl (the caller's buffer
// holds as many as fit).
struct ENUMRECTS {
    ULONG c;
    RECTL arcl[1];
};

// Brush colour types (BRUSHOBJ.flColorType) and the standard hatches.
#define BR_DEVICE_ICM 0x01
#define BR_HOST_ICM 0x02
#define BR_CMYKCOLOR 0x04
#define BR_ORIGCOLOR 0x08
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5
#define HS_DDI_MAX 6

// DrvDitherColor answers.
#define DCR_SOLID 0
#define DCR_DRIVER 1
#define DCR_HALFTONE 2

// Fill modes of the path calls.
#define FP_ALTERNATEMODE 1L
#define FP_WINDINGMODE 2L

// A world-to-device transform (XFORMOBJ_iGetXform).
typedef float FLOATL;
struct XFORML {
    FLOATL eM11;
    FLOATL eM12;
    FLOATL eM21;
    FLOATL eM22;
    FLOATL eDx;
    FLOATL eDy;
};
struct XFORMOBJ {
    ULONG ulReserved;
};
#define GX_IDENTITY 0L
#define GX_OFFSET 1L
#define GX_SCALE 2L
#define GX_GENERAL 3L

// Line attributes of a stroke: a width in world units (geometric) or device units (cosmetic),
// joins, end caps and a style array of dash and gap lengths.
union FLOAT_LONG {
    FLOATL e;
    LONG l;
};
static_assert(sizeof(FLOAT_LONG) == 4);
struct LINEATTRS {
    FLONG fl;
    ULONG iJoin;
    ULONG iEndCap;
    FLOAT_LONG elWidth;
    FLOATL eMiterLimit;
    ULONG cstyle;
    FLOAT_LONG* pstyle;
    FLOAT_LONG elStyleState;
};
static_assert(sizeof(LINEATTRS) == 40);
#define LA_GEOMETRIC 0x00000001
#define LA_ALTERNATE 0x00000002
#define LA_STARTGAP 0x00000004
#define LA_STYLED 0x00000008
#define JOIN_ROUND 0L
#define JOIN_BEVEL 1L
#define JOIN_MITER 2L
#define ENDCAP_ROUND 0L
#define ENDCAP_SQUARE 1L
#define ENDCAP_BUTT 2L

struct FONTOBJ;
struct STROBJ;
struct PATHOBJ;
struct COLORADJUSTMENT;
struct IFIMETRICS;
struct GLYPHDATA;
struct LOGCOLORSPACEW;

// Stretching modes of EngStretchBlt.
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4

// Mixes (R2_ codes, foreground in the low byte, background in the second byte).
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

// ---- Engine services ----------------------------------------------------------------------
extern "C" {

// A bitmap of sizl.cx × sizl.cy pixels in format iFormat (BMF_*), rows of |lWidth| bytes, top-down
// with BMF_TOPDOWN. With pvBits null the engine allocates the bits (zero-filled unless
// BMF_NOZEROINIT); otherwise the caller's memory is used. Fails (null) for a format other than
// BMF_1BPP..BMF_32BPP, a non-positive size or a row length too short for the width.
WINAPI_EXPORT HBITMAP EngCreateBitmap(SIZEL sizl, LONG lWidth, ULONG iFormat, FLONG fl, LPVOID pvBits);
// A device-managed surface: the engine keeps dhsurf for the driver and holds no bits.
WINAPI_EXPORT HSURF EngCreateDeviceSurface(DHSURF dhsurf, SIZEL sizl, ULONG iFormatCompat);
// Ties a surface to a device: the surface's SURFOBJ then carries the device's DHPDEV, and the
// engine calls the hooks named by flHooks (HOOK_*) for drawing on it.
WINAPI_EXPORT BOOL EngAssociateSurface(HSURF hsurf, HDEV hdev, FLONG flHooks);
// Marks a surface as a banding surface: the engine draws each page in bands through
// DrvStartBanding and DrvNextBand.
WINAPI_EXPORT BOOL EngMarkBandingSurface(HSURF hsurf);
// The SURFOBJ of a surface (null for an unknown handle); each lock is ended by EngUnlockSurface.
WINAPI_EXPORT SURFOBJ* EngLockSurface(HSURF hsurf);
WINAPI_EXPORT void EngUnlockSurface(SURFOBJ* pso);
// Deletes a bitmap or device surface; FALSE for an unknown handle.
WINAPI_EXPORT BOOL EngDeleteSurface(HSURF hsurf);
// Fills the rectangle (clipped to the bitmap) of a bitmap surface with the colour index iColor.
WINAPI_EXPORT BOOL EngEraseSurface(SURFOBJ* pso, RECTL* prcl, ULONG iColor);

// Drawing into bitmap surfaces (gdi_engine_draw*.cpp). Pixels are colour indexes for 1, 4 and 8
// bits and 0x00RRGGBB values for 24 and 32 bits; the translation's table maps source indexes or
// colours to target ones. Every call is bounded to the target surface and to the clip's bounds.
// EngBitBlt draws the ROP4s 0x0000 (black), 0xFFFF (white), 0xF0F0 (a solid brush), 0xCCCC (copy
// of the source) and 0xAACC (the source where the mask's bit is 1); FALSE for others.
WINAPI_EXPORT BOOL EngBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                             RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush,
                             ROP4 rop4);
// The source's pixels at pptlSrc into the target rectangle, through the translation.
WINAPI_EXPORT BOOL EngCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                               POINTL* pptlSrc);
// The source rectangle stretched (nearest pixel) to the target rectangle; an inverted target or
// source rectangle mirrors along that axis. No mask.
WINAPI_EXPORT BOOL EngStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                 COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc,
                                 POINTL* pptlMask, ULONG iMode);
// A one-pixel line from (x1, y1) up to but not including (x2, y2) in the brush's solid colour;
// the mix's foreground R2_COPYPEN, R2_BLACK or R2_WHITE.
WINAPI_EXPORT BOOL EngLineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2,
                             RECTL* prclBounds, MIX mix);

// A palette: PAL_INDEXED with cColors colours from pulColors, PAL_BITFIELDS with the three masks,
// PAL_RGB or PAL_BGR (no colours). Null for another mode or an indexed palette without colours.
WINAPI_EXPORT HPALETTE EngCreatePalette(ULONG iMode, ULONG cColors, ULONG* pulColors, FLONG flRed, FLONG flGreen,
                                        FLONG flBlue);
WINAPI_EXPORT BOOL EngDeletePalette(HPALETTE hpal);

// Brushes: the driver's realization of a brush lives in memory the engine allocates for the
// brush (and frees with it). BRUSHOBJ_pvGetRbrush realizes a brush through the driver's
// DrvRealizeBrush when it has no realization yet; null when that fails or the brush is solid.
WINAPI_EXPORT LPVOID BRUSHOBJ_pvAllocRbrush(BRUSHOBJ* pbo, ULONG cj);
WINAPI_EXPORT LPVOID BRUSHOBJ_pvGetRbrush(BRUSHOBJ* pbo);
WINAPI_EXPORT ULONG BRUSHOBJ_ulGetBrushColor(BRUSHOBJ* pbo);

// Clip regions: the rectangles of a clip in the order asked for (at most cLimit counted; the count,
// or 0xFFFFFFFF when there are more), then batches of them into the caller's ENUMRECTS buffer of
// cj bytes (TRUE while more follow). CLIPOBJ_ppoGetPath gives the region as a path the caller
// deletes with EngDeletePath.
WINAPI_EXPORT ULONG CLIPOBJ_cEnumStart(CLIPOBJ* pco, BOOL bAll, ULONG iType, ULONG iDirection, ULONG cLimit);
WINAPI_EXPORT BOOL CLIPOBJ_bEnum(CLIPOBJ* pco, ULONG cj, ULONG* pul);
WINAPI_EXPORT PATHOBJ* CLIPOBJ_ppoGetPath(CLIPOBJ* pco);

// The transform's matrix; GX_IDENTITY, GX_SCALE or GX_GENERAL, DDI_ERROR without a transform.
WINAPI_EXPORT ULONG XFORMOBJ_iGetXform(XFORMOBJ* pxo, XFORML* pxform);

// Paths drawn by the engine into bitmap surfaces: the path filled with the brush (FP_ALTERNATEMODE
// or FP_WINDINGMODE), stroked with the line attributes (a geometric width scaled by the
// transform), or both; bounded to the surface and the clip.
WINAPI_EXPORT BOOL EngFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                               MIX mix, FLONG flOptions);
WINAPI_EXPORT BOOL EngStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                                 POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix);
WINAPI_EXPORT BOOL EngStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                                        BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                                        POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions);

// The machine's OEM and ANSI code pages.
WINAPI_EXPORT void EngGetCurrentCodePage(USHORT* OemCodePage, USHORT* AnsiCodePage);

}  // extern "C"
