// The 30 graphics hooks of the renderer, with the engine's signatures. The hook table
// (hook_table.cpp) hands them to the engine; each hook tests its device record first.
#pragma once

#include "platform/engine/winddi.h"
#include "platform/engine/winddi_text.h"

namespace tavl::gr {

// Device record (device_record_*.cpp).
DHPDEV DrvEnablePDEV(DEVMODEW* devMode, LPWSTR logicalAddress, ULONG patternCount, HSURF* patterns, ULONG gdiInfoSize,
                     ULONG* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo, HDEV engineDevice, LPWSTR deviceName,
                     HANDLE printer);
void DrvCompletePDEV(DHPDEV device, HDEV engineDevice);
void DrvDisablePDEV(DHPDEV device);
// Serves a device mode change inside a document, while both devices exist. For a job flagged
// kJobContinuedAfterReset, DrvStartDoc neither loads the plug-in again nor resets the page count
// and job name, and the next newly opened page sends the job header once more.
BOOL DrvResetPDEV(DHPDEV oldDevice, DHPDEV newDevice);

// Surfaces and banding (surface_*.cpp, banding.cpp).
HSURF DrvEnableSurface(DHPDEV device);
BOOL DrvDisableSurface(DHPDEV device);
BOOL DrvStartBanding(SURFOBJ* surface, POINTL* origin);
// Continues the loop DrvStartBanding opens: the engine replays the page's drawing for each band,
// so the origin must be right before every pass.
BOOL DrvNextBand(SURFOBJ* surface, POINTL* origin);

// Document and page sequence.
BOOL DrvStartDoc(SURFOBJ* surface, LPWSTR documentName, DWORD jobId);
// Frees the job name and clears the document flags even when the plug-in fails to close. The
// plug-in's last error is saved before that cleanup and set again afterwards, so the caller sees
// the real cause.
BOOL DrvEndDoc(SURFOBJ* surface, FLONG flags);
// The plug-in's start-page entry is called every time, but a page that is already open is not
// counted or framed again: two calls in a row on a new job leave the page count at 1. Returns
// FALSE once the output is aborted.
BOOL DrvStartPage(SURFOBJ* surface);
// The page-end record is flushed before the trailer packet is written, which keeps the trailer
// behind the page's data. The page stays marked open when one of these steps fails.
BOOL DrvSendPage(SURFOBJ* surface);

// Bitmaps, blits, brushes and colour transforms.
BOOL DrvBitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* translation,
               RECTL* targetRect, POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin,
               ROP4 rop4);
BOOL DrvStretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* translation,
                   COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* targetRect, RECTL* sourceRect,
                   POINTL* maskPoint, ULONG mode);
BOOL DrvStretchBltROP(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* translation,
                      COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* targetRect, RECTL* sourceRect,
                      POINTL* maskPoint, ULONG mode, BRUSHOBJ* brush, DWORD rop4);
BOOL DrvCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation, RECTL* targetRect,
                 POINTL* sourcePoint);
BOOL DrvRealizeBrush(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* translation,
                     ULONG hatch);
ULONG DrvDitherColor(DHPDEV device, ULONG mode, ULONG rgb, ULONG* dither);
HANDLE DrvIcmCreateColorTransform(DHPDEV device, LOGCOLORSPACEW* colourSpace, LPVOID sourceProfile,
                                  ULONG sourceProfileSize, LPVOID destinationProfile, ULONG destinationProfileSize,
                                  LPVOID targetProfile, ULONG targetProfileSize, DWORD reserved);
// Takes the handle that DrvIcmCreateColorTransform returned for the same device.
BOOL DrvIcmDeleteColorTransform(DHPDEV device, HANDLE transform);

// Paths.
BOOL DrvStrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform, BRUSHOBJ* brush,
                   POINTL* brushOrigin, LINEATTRS* lineAttributes, MIX mix);
BOOL DrvFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brushOrigin, MIX mix,
                 FLONG options);
BOOL DrvStrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform,
                          BRUSHOBJ* strokeBrush, LINEATTRS* lineAttributes, BRUSHOBJ* fillBrush,
                          POINTL* brushOrigin, MIX fillMix, FLONG options);

// Text and fonts.
BOOL DrvTextOut(SURFOBJ* surface, STROBJ* text, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra, RECTL* opaque,
                BRUSHOBJ* foreground, BRUSHOBJ* opaqueBrush, POINTL* origin, MIX mix);
// Answers 0 whether or not the device test passes; only the last error tells the two apart.
ULONG DrvGetGlyphMode(DHPDEV device, FONTOBJ* font);
IFIMETRICS* DrvQueryFont(DHPDEV device, ULONG_PTR file, ULONG face, ULONG_PTR* id);
LPVOID DrvQueryFontTree(DHPDEV device, ULONG_PTR file, ULONG face, ULONG mode, ULONG_PTR* id);
// The result is signed, so DDI_ERROR reaches the caller as -1, distinct from a size of 0.
LONG DrvQueryFontData(DHPDEV device, FONTOBJ* font, ULONG mode, HGLYPH glyph, GLYPHDATA* glyphData, LPVOID buffer,
                      ULONG bufferSize);
// On FALSE the widths buffer has not been written and must not be read.
BOOL DrvQueryAdvanceWidths(DHPDEV device, FONTOBJ* font, ULONG mode, HGLYPH* glyphs, LPVOID widths, ULONG count);

// Escapes.
ULONG DrvEscape(SURFOBJ* surface, ULONG escape, ULONG inputSize, LPVOID input, ULONG outputSize, LPVOID output);

}  // namespace tavl::gr
