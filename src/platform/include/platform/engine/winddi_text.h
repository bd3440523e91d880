// The graphics engine's text objects: strings of positioned glyphs (STROBJ), realized fonts
// (FONTOBJ) with their metrics (IFIMETRICS), glyph bitmaps and outlines (FONTOBJ_cGetGlyphs),
// the font transform's application (XFORMOBJ_bApplyXform), the engine's own text drawing
// (EngTextOut) and the Unicode-to-multibyte conversion of drivers; and the device-font
// structures a driver answers the font queries with. Layouts follow the 64-bit Windows headers.
#pragma once

#include "platform/engine/winddi.h"
#include "platform/engine/winddi_path.h"

typedef SHORT FWORD;
typedef LONG PTRDIFF;

// ---- Strings ------------------------------------------------------------------------------
struct GLYPHBITS {
    POINTL ptlOrigin;   // the bitmap's top-left from the glyph's position
    SIZEL sizlBitmap;
    BYTE aj[1];         // rows of (cx + 7) / 8 bytes, most significant bit leftmost
};
union GLYPHDEF {
    GLYPHBITS* pgb;
    PATHOBJ* ppo;
};
struct GLYPHPOS {
    HGLYPH hg;
    GLYPHDEF* pgdf;
    POINTL ptl;         // the glyph's origin on the baseline, device coordinates
};
static_assert(sizeof(GLYPHPOS) == 24);

struct STROBJ {
    ULONG cGlyphs;
    FLONG flAccel;
    ULONG ulCharInc;
    RECTL rclBkGround;
    GLYPHPOS* pgp;
    LPWSTR pwszOrg;
};
static_assert(sizeof(STROBJ) == 48);
#define SO_FLAG_DEFAULT_PLACEMENT 0x00000001
#define SO_HORIZONTAL 0x00000002
#define SO_VERTICAL 0x00000004
#define SO_REVERSED 0x00000008
#define SO_ZERO_BEARINGS 0x00000010
#define SO_GLYPHINDEX_TEXTOUT 0x00000100

// ---- Fonts --------------------------------------------------------------------------------
struct FONTOBJ {
    ULONG iUniq;
    ULONG iFace;        // 0 for the engine's fonts, 1… for the driver's device fonts
    ULONG cxMax;
    FLONG flFontType;
    ULONG_PTR iTTUniq;
    ULONG_PTR iFile;
    SIZEL sizLogResPpi;
    ULONG ulStyleSize;
    LPVOID pvConsumer;
    LPVOID pvProducer;
};
static_assert(sizeof(FONTOBJ) == 64);
#define FO_TYPE_RASTER 0x00000001
#define FO_TYPE_DEVICE 0x00000002
#define FO_TYPE_TRUETYPE 0x00000004
#define FO_SIM_BOLD 0x00002000
#define FO_SIM_ITALIC 0x00004000
// FONTOBJ_cGetGlyphs and DrvGetGlyphMode.
#define FO_HGLYPHS 0L
#define FO_GLYPHBITS 1L
#define FO_PATHOBJ 2L

struct PANOSE {
    BYTE bFamilyType, bSerifStyle, bWeight, bProportion, bContrast, bStrokeVariation, bArmStyle, bLetterform,
        bMidline, bXHeight;
};
static_assert(sizeof(PANOSE) == 10);

struct IFIMETRICS {
    ULONG cjThis;
    ULONG cjIfiExtra;
    PTRDIFF dpwszFamilyName;   // byte offsets from the structure's start
    PTRDIFF dpwszStyleName;
    PTRDIFF dpwszFaceName;
    PTRDIFF dpwszUniqueName;
    PTRDIFF dpFontSim;
    LONG lEmbedId;
    LONG lItalicAngle;
    LONG lCharBias;
    PTRDIFF dpCharSets;
    BYTE jWinCharSet;
    BYTE jWinPitchAndFamily;
    USHORT usWinWeight;
    ULONG flInfo;
    USHORT fsSelection;
    USHORT fsType;
    FWORD fwdUnitsPerEm;
    FWORD fwdLowestPPEm;
    FWORD fwdWinAscender;
    FWORD fwdWinDescender;
    FWORD fwdMacAscender;
    FWORD fwdMacDescender;
    FWORD fwdMacLineGap;
    FWORD fwdTypoAscender;
    FWORD fwdTypoDescender;
    FWORD fwdTypoLineGap;
    FWORD fwdAveCharWidth;
    FWORD fwdMaxCharInc;
    FWORD fwdCapHeight;
    FWORD fwdXHeight;
    FWORD fwdSubscriptXSize;
    FWORD fwdSubscriptYSize;
    FWORD fwdSubscriptXOffset;
    FWORD fwdSubscriptYOffset;
    FWORD fwdSuperscriptXSize;
    FWORD fwdSuperscriptYSize;
    FWORD fwdSuperscriptXOffset;
    FWORD fwdSuperscriptYOffset;
    FWORD fwdUnderscoreSize;
    FWORD fwdUnderscorePosition;
    FWORD fwdStrikeoutSize;
    FWORD fwdStrikeoutPosition;
    BYTE chFirstChar;
    BYTE chLastChar;
    BYTE chDefaultChar;
    BYTE chBreakChar;
    WCHAR wcFirstChar;
    WCHAR wcLastChar;
    WCHAR wcDefaultChar;
    WCHAR wcBreakChar;
    POINTL ptlBaseline;
    POINTL ptlAspect;
    POINTL ptlCaret;
    RECTL rclFontBox;
    BYTE achVendId[4];
    ULONG cKerningPairs;
    ULONG ulPanoseCulture;
    PANOSE panose;
};
static_assert(offsetof(IFIMETRICS, fwdUnitsPerEm) == 56 && offsetof(IFIMETRICS, rclFontBox) == 144);
#define FM_INFO_TECH_TRUETYPE 0x00000001
#define FM_INFO_TECH_BITMAP 0x00000002
#define FM_INFO_TECH_STROKE 0x00000004
#define FM_INFO_TECH_OUTLINE_NOT_TRUETYPE 0x00000008
#define FM_INFO_CONSTANT_WIDTH 0x00001000

struct POINTQF {
    LONGLONG x;
    LONGLONG y;
};
struct GLYPHDATA {
    GLYPHDEF gdf;
    HGLYPH hg;
    FIX fxD;
    FIX fxA;
    FIX fxAB;
    FIX fxInkTop;
    FIX fxInkBottom;
    RECTL rclInk;
    POINTQF ptqD;
};
static_assert(sizeof(GLYPHDATA) == 64);

// ---- Device fonts -------------------------------------------------------------------------
struct WCRUN {
    WCHAR wcLow;
    USHORT cGlyphs;
    HGLYPH* phg;
};
static_assert(sizeof(WCRUN) == 16);
struct FD_GLYPHSET {
    ULONG cjThis;
    FLONG flAccel;
    ULONG cGlyphsSupported;
    ULONG cRuns;
    WCRUN awcrun[1];
};
struct FD_KERNINGPAIR {
    WCHAR wcFirst;
    WCHAR wcSecond;
    FWORD fwdKern;
};
static_assert(sizeof(FD_KERNINGPAIR) == 6);
struct POINTE {
    FLOATL x;
    FLOATL y;
};
struct FD_XFORM {
    FLOATL eXX, eXY, eYX, eYY;
};
struct FD_DEVICEMETRICS {
    FLONG flRealizedType;
    POINTE pteBase;
    POINTE pteSide;
    LONG lD;
    FIX fxMaxAscender;
    FIX fxMaxDescender;
    POINTL ptlUnderline1;
    POINTL ptlStrikeOut;
    POINTL ptlULThickness;
    POINTL ptlSOThickness;
    ULONG cxMax;
    ULONG cyMax;
    ULONG cjGlyphMax;
    FD_XFORM fdxQuantized;
    LONG lNonLinearExtLeading;
    LONG lNonLinearIntLeading;
    LONG lNonLinearMaxCharWidth;
    LONG lNonLinearAvgCharWidth;
    LONG lMinA;
    LONG lMinC;
    LONG lMinD;
    LONG alReserved[1];
};
static_assert(sizeof(FD_DEVICEMETRICS) == 124);
// DrvQueryFontData, DrvQueryFontTree and DrvQueryAdvanceWidths modes.
#define QFD_GLYPHANDBITMAP 1L
#define QFD_GLYPHANDOUTLINE 2L
#define QFD_MAXEXTENTS 3L
#define QFT_LIGATURES 1L
#define QFT_KERNPAIRS 2L
#define QFT_GLYPHSET 3L
#define QAW_GETWIDTHS 0
#define QAW_GETEASYWIDTHS 1

// XFORMOBJ_bApplyXform modes.
#define XF_LTOL 0L
#define XF_INV_LTOL 1L
#define XF_LTOFX 2L
#define XF_INV_FXTOL 3L

extern "C" {

// The glyphs of a string: STROBJ_vEnumStart starts over, each STROBJ_bEnum hands out a batch
// (count and positions) and answers TRUE while more follow.
WINAPI_EXPORT void STROBJ_vEnumStart(STROBJ* pstro);
WINAPI_EXPORT BOOL STROBJ_bEnum(STROBJ* pstro, ULONG* pc, GLYPHPOS** ppgpos);
// The font's metrics; null for a font the engine did not make.
WINAPI_EXPORT IFIMETRICS* FONTOBJ_pifi(FONTOBJ* pfo);
// The notional-to-device transform of the font (y down in both spaces).
WINAPI_EXPORT XFORMOBJ* FONTOBJ_pxoGetXform(FONTOBJ* pfo);
// The bits (FO_GLYPHBITS) or the outline (FO_PATHOBJ, 28.4 from the glyph's origin) of one glyph:
// 1 with *ppvGlyph the GLYPHDATA, valid until the next call for the font; 0 on failure.
WINAPI_EXPORT ULONG FONTOBJ_cGetGlyphs(FONTOBJ* pfo, ULONG iMode, ULONG cGlyph, HGLYPH* phg, LPVOID* ppvGlyph);
// Points through the transform (XF_LTOL, XF_INV_LTOL: POINTL to POINTL; XF_LTOFX: POINTL to
// POINTFIX; XF_INV_FXTOL: POINTFIX to POINTL through the inverse).
WINAPI_EXPORT BOOL XFORMOBJ_bApplyXform(XFORMOBJ* pxo, ULONG iMode, ULONG cPoints, LPVOID pvIn, LPVOID pvOut);
// The engine draws the string into a bitmap surface: the opaque rectangle in the opaque brush,
// the glyphs' set bits and the extra rectangles (until an empty one) in the foreground brush.
WINAPI_EXPORT BOOL EngTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                              RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix);
// The bytes and size of the resource of a numeric type and id (US English, else the module's
// order of languages) in a module loaded as a data file; null when there is none.
WINAPI_EXPORT LPVOID EngFindResource(HANDLE h, int iName, int iType, ULONG* pulSize);
// UTF-16 text (a byte count) in the machine's ANSI code page (GetACP), as Windows converts it, at
// most the given number of bytes; the count written.
WINAPI_EXPORT void EngUnicodeToMultiByteN(LPSTR MultiByteString, ULONG MaxBytesInMultiByteString,
                                          ULONG* BytesInMultiByteString, LPCWSTR UnicodeString,
                                          ULONG BytesInUnicodeString);

}  // extern "C"
