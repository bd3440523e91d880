// A small graphics-engine host for tools and tests: loads a printer graphics DLL, enables it and
// drives its hooks in the order the Windows engine does (enable the device and its surface, start
// the document, per page start, draw (band by band on a banding surface), send, end the document,
// disable). Also the engine's object counts for leak checks. The system's own code never calls these.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/winddi.h"
#include "platform/engine/winddi_path.h"
#include "platform/engine/winddi_text.h"

namespace tavl::engine {

// Engine objects alive in the process.
WINAPI_EXPORT size_t LiveSurfaceCount();
WINAPI_EXPORT size_t LivePaletteCount();
// The hooks (HOOK_*) recorded for a surface by EngAssociateSurface; 0 for an unknown surface.
WINAPI_EXPORT FLONG SurfaceHooks(HSURF surface);
// How many times in this process the GDI-level drawing calls below went to a driver's hook of the
// index (INDEX_Drv*), whichever device context or print processor drew.
WINAPI_EXPORT uint64_t HookCallCount(ULONG index);
// Whether EngMarkBandingSurface marked the surface.
WINAPI_EXPORT bool IsBandingSurface(HSURF surface);

// ---- GDI-level drawing -------------------------------------------------------------------
// The calls a host program draws with, as an application's drawing reaches a printer through GDI:
// each goes to the driver's hook when the target surface hooked it (the flags the driver gave
// EngAssociateSurface), and to the engine's own Eng* function otherwise. A path call the driver
// declines (FALSE) is drawn by simpler calls: on a bitmap surface by the engine, on a device
// surface a stroke becomes a fill of its outline. Colours of brushes are RGB (0x00RRGGBB) and take
// the target's format when the brush is made.
WINAPI_EXPORT BOOL DrawBitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* translation,
                              RECTL* targetRect, POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush,
                              POINTL* brushOrigin, ROP4 rop4);
// A copy between surfaces: DrvCopyBits when hooked; when the driver declines (or does not hook
// copies), a SRCCOPY blit (DrvBitBlt when hooked, else the engine's).
WINAPI_EXPORT BOOL DrawCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation,
                                RECTL* targetRect, POINTL* sourcePoint);
WINAPI_EXPORT BOOL DrawStretchBlt(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation,
                                  RECTL* targetRect, RECTL* sourceRect, ULONG mode);
// A stretch with a ROP4 and brush: DrvStretchBltROP when hooked; when the driver declines (or does
// not hook it), the plain stretch (SRCCOPY only) or a stretch into a temporary bitmap blitted with
// the ROP.
WINAPI_EXPORT BOOL DrawStretchBltROP(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation,
                                     RECTL* targetRect, RECTL* sourceRect, ULONG mode, BRUSHOBJ* brush, ROP4 rop4);
WINAPI_EXPORT BOOL DrawStrokePath(SURFOBJ* target, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform,
                                  BRUSHOBJ* brush, POINTL* brushOrigin, LINEATTRS* line, MIX mix);
WINAPI_EXPORT BOOL DrawFillPath(SURFOBJ* target, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brushOrigin,
                                MIX mix, FLONG options);
WINAPI_EXPORT BOOL DrawStrokeAndFillPath(SURFOBJ* target, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform,
                                         BRUSHOBJ* strokeBrush, LINEATTRS* line, BRUSHOBJ* fillBrush,
                                         POINTL* brushOrigin, MIX mix, FLONG options);
WINAPI_EXPORT BOOL DrawLineTo(SURFOBJ* target, CLIPOBJ* clip, BRUSHOBJ* brush, LONG x1, LONG y1, LONG x2, LONG y2,
                              MIX mix);
// Text: DrvTextOut when hooked, else EngTextOut on a bitmap surface (FALSE on a device surface);
// the string's underline and strike-out rectangles go with it as the extra rectangles.
WINAPI_EXPORT BOOL DrawText(SURFOBJ* target, STROBJ* text, FONTOBJ* font, CLIPOBJ* clip, RECTL* opaqueRect,
                            BRUSHOBJ* foreground, BRUSHOBJ* opaqueBrush, POINTL* origin, MIX mix);

// Objects the drawing calls take. Each Create has its Delete; null on failure.
WINAPI_EXPORT BRUSHOBJ* CreateSolidBrush(SURFOBJ* target, ULONG rgb);
// A standard hatch (HS_*) in the foreground colour over the background colour.
WINAPI_EXPORT BRUSHOBJ* CreateHatchBrush(SURFOBJ* target, ULONG hatch, ULONG foreground, ULONG background);
// A pattern bitmap (copied) with its palette of RGB colours (1, 4 and 8 bits).
WINAPI_EXPORT BRUSHOBJ* CreatePatternBrush(SURFOBJ* target, SURFOBJ* pattern, const ULONG* palette,
                                           ULONG paletteCount);
WINAPI_EXPORT void DeleteBrush(BRUSHOBJ* brush);
// A clip of rectangles: none gives a trivial clip, one a rectangle clip, more a complex one. Each
// clip has its own id (iUniq).
WINAPI_EXPORT CLIPOBJ* CreateClip(const RECTL* rects, ULONG count);
// The same region moved by (dx, dy), as a new clip.
WINAPI_EXPORT CLIPOBJ* OffsetClip(CLIPOBJ* clip, LONG dx, LONG dy);
WINAPI_EXPORT void DeleteClip(CLIPOBJ* clip);
// A realized font: the named face as fonts/font_realization.h realises it (a family the machine has
// by either of its names, a substitute name such as "Courier", else the font mapper's choice; bold in
// the family's bold design, or emboldened where it has none) with an em of emPixels device pixels,
// turned counter-clockwise by tenths of a degree. A name that starts with "@" is the face's
// vertical form (platform/engine/vertical_faces.h): its double-byte characters are turned a quarter
// counter-clockwise, so that its strings written at escapement 2700 run down the page with those
// characters upright. The name given is the font's family and face name in its IFIMETRICS (a printer
// context gives the name of the face it realised its font in; tools and tests may name any); each font has
// the id (iUniq) of the realisation: the same request realised in the same face keeps its id across
// fonts, as Windows keeps a realised font's. A simulated italic (a face without an italic design) is
// sheared in its glyph bits and outlines (FO_SIM_ITALIC). Underline and strike-out give horizontal
// strings their extra rectangles, placed by the face's metrics (the underline's position and
// thickness, the strike-out's of its OS/2 table) and spanning the string's advances.
struct TextFontRequest {
    std::u16string faceName;
    int emPixels = 0;
    int escapementTenths = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};
WINAPI_EXPORT FONTOBJ* CreateTextFont(const TextFontRequest& request);
// Deletes a font CreateTextFont made; a device's font (device_font_control.h) is left to its device.
WINAPI_EXPORT void DeleteTextFont(FONTOBJ* font);
// A string in the font whose baseline starts at the point: each character's glyph placed by the
// advances of the one before (a device font's from its driver; at most 4,096 UTF-16 units). Its
// glyphs take their default places (SO_FLAG_DEFAULT_PLACEMENT); in a fixed-pitch font a horizontal
// or vertical string also gives the one increment (ulCharInc) they are placed by.
WINAPI_EXPORT STROBJ* CreateTextString(FONTOBJ* font, std::u16string_view text, POINTL baseline);
// The font's glyph indices of the characters, as GetGlyphIndicesW gives them (0 where the font
// has no glyph), one for each character (a surrogate pair is one); empty for an unknown font.
WINAPI_EXPORT std::u16string GlyphIndicesOf(FONTOBJ* font, std::u16string_view text);
// A string of glyph indices (SO_GLYPHINDEX_TEXTOUT: pwszOrg holds the indices), placed as
// CreateTextString places characters.
WINAPI_EXPORT STROBJ* CreateGlyphIndexString(FONTOBJ* font, std::u16string_view glyphIndices, POINTL baseline);
// Places the string's glyphs by the caller's advances (one for each glyph, pixels along the font's
// escapement) from the baseline's start, as ExtTextOutW's lpDx places them: its background, underline
// and strike-out span the advances, and its glyphs no longer take their default places.
WINAPI_EXPORT BOOL PlaceTextString(FONTOBJ* font, STROBJ* text, POINTL baseline, const INT* advances);
WINAPI_EXPORT void DeleteTextString(STROBJ* text);
WINAPI_EXPORT XFORMOBJ* CreateTransform(const XFORML& matrix);
WINAPI_EXPORT void DeleteTransform(XFORMOBJ* transform);
// The translation of a source's palette (RGB colours) into a target format.
WINAPI_EXPORT XLATEOBJ* CreateTranslation(const ULONG* sourceColours, ULONG count, ULONG targetFormat);
WINAPI_EXPORT void DeleteTranslation(XLATEOBJ* translation);

// Called for each band (or once for a whole page of a device surface) with the surface to draw
// on and the band's origin on the page.
using DrawBand = std::function<void(SURFOBJ* surface, POINTL origin)>;

class WINAPI_EXPORT EngineHost {
public:
    EngineHost() = default;
    // Disables whatever is still enabled and frees the library.
    ~EngineHost();
    EngineHost(const EngineHost&) = delete;
    EngineHost& operator=(const EngineHost&) = delete;

    // LoadLibraryW of the driver and its DrvEnableDriver for the engine version 0x20000. False
    // (last error set) when the library, the entry point or the enabling fails.
    bool Load(const std::u16string& driverPath);
    // The hook of an index; null when the driver does not hook it.
    PFN Hook(ULONG index) const;
    const DRVENABLEDATA& EnableData() const { return enableData_; }

    // DrvEnablePDEV for the printer and device mode (null: the driver's defaults), then
    // DrvCompletePDEV. False when the driver gives no device.
    bool EnablePDEV(const DEVMODEW* devMode, HANDLE printer, const std::u16string& deviceName);
    DHPDEV Device() const { return device_; }
    HDEV EngineDevice() const { return engineDevice_; }
    const GDIINFO& GdiInfo() const { return gdiInfo_; }
    const DEVINFO& DevInfo() const { return devInfo_; }

    // DrvEnableSurface; the surface stays locked until DisableSurface.
    bool EnableSurface();
    SURFOBJ* Surface() const { return surfaceObject_; }
    HSURF SurfaceHandle() const { return surface_; }
    bool IsBanding() const;

    bool StartDoc(const std::u16string& documentName, DWORD jobId);
    bool StartPage();
    // The band loop of a banding surface: DrvStartBanding, then draw and DrvNextBand until the
    // driver answers the origin (-1, -1) (at most maxBands bands). Fills the origins the driver gave.
    bool BandLoop(const DrawBand& draw, std::vector<POINTL>* origins = nullptr, size_t maxBands = 100000);
    bool SendPage();
    // One page as the engine prints it: DrvStartPage, then the band loop on a banding surface, or
    // one draw and DrvSendPage on a device surface.
    bool PrintPage(const DrawBand& draw);
    bool EndDoc();

    // DrvDisableSurface (after unlocking the surface); DrvDisablePDEV; FreeLibrary.
    void DisableSurface();
    void DisablePDEV();
    void Unload();

private:
    HMODULE module_ = nullptr;
    DRVENABLEDATA enableData_{};
    HDEV engineDevice_ = nullptr;
    DHPDEV device_ = nullptr;
    GDIINFO gdiInfo_{};
    DEVINFO devInfo_{};
    HSURF surface_ = nullptr;
    SURFOBJ* surfaceObject_ = nullptr;
};

}  // namespace tavl::engine
