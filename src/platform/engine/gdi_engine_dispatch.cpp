// The GDI-level drawing calls of a host program: the driver's hook when the target surface hooked
// the call, the engine's own drawing otherwise, and the simpler calls GDI makes when a driver
// declines a path.
#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

#include "engine/gdi_engine_common.h"
#include "engine/gdi_engine_objects.h"
#include "engine/gdi_engine_pixels.h"
#include "engine/gdi_engine_spans.h"
#include "engine/gdi_engine_text.h"
#include "engine/stroke_outline.h"
#include "engine/stroke_style.h"
#include "platform/base/kernel32.h"
#include "platform/engine/engine_host_control.h"

namespace tavl::platform {
namespace {

using BitBltHook = BOOL (*)(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*, POINTL*, BRUSHOBJ*,
                            POINTL*, ROP4);
using CopyBitsHook = BOOL (*)(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*);
using StretchBltHook = BOOL (*)(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*, RECTL*,
                                RECTL*, POINTL*, ULONG);
using StretchBltRopHook = BOOL (*)(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*,
                                   RECTL*, RECTL*, POINTL*, ULONG, BRUSHOBJ*, DWORD);
using StrokePathHook = BOOL (*)(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, POINTL*, LINEATTRS*, MIX);
using FillPathHook = BOOL (*)(SURFOBJ*, PATHOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, MIX, FLONG);
using StrokeAndFillPathHook = BOOL (*)(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, LINEATTRS*, BRUSHOBJ*,
                                       POINTL*, MIX, FLONG);
using LineToHook = BOOL (*)(SURFOBJ*, CLIPOBJ*, BRUSHOBJ*, LONG, LONG, LONG, LONG, RECTL*, MIX);
using TextOutHook = BOOL (*)(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*, POINTL*,
                             MIX);


// Both ROP3 bytes are 0xCC, so no mask is needed to choose between them, and neither byte reads a
// brush.
constexpr ROP4 kSourceCopy = 0xCCCC;

// A path hook's answer: TRUE drawn, FALSE declined (draw by simpler calls), anything else an error.
enum class PathAnswer { Drawn, Declined, Error };
// Only the path hooks go through here, where an error and a refusal lead to different outcomes.
// The other calls compare with TRUE and treat both alike.
PathAnswer AnswerOf(BOOL answer) {
    return answer == TRUE ? PathAnswer::Drawn : answer == FALSE ? PathAnswer::Declined : PathAnswer::Error;
}

// Declared early because a stroke turned into an outline ends as a fill.
BOOL FillByHookOrEngine(SURFOBJ* target, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* origin, MIX mix,
                        FLONG options);

// A stroke the driver declined: the engine draws it on a bitmap; on a device surface the pen's
// whole shape along the path (ends, joins and dashes) is filled.
BOOL StrokeBySimplerCalls(SURFOBJ* target, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform, BRUSHOBJ* brush,
                          POINTL* origin, LINEATTRS* line, MIX mix) {
    // The bitmap case comes first, so the outline below is built only for surfaces the engine
    // cannot draw on itself.
    if (IsDrawableBitmap(target)) return EngStrokePath(target, path, clip, transform, brush, origin, line, mix);
    // Both are needed from here on: the attributes are dereferenced for the style, and the path's
    // length feeds into it.
    if (!line || !PathOf(path)) return FALSE;
    const std::optional<StrokeStyle> style = ReadStrokeStyle(*line, transform, StyleUnit(target), PathLength(path));
    // The outline is a new path owned by this function. An unreadable style and a failed outline
    // both end as a null pointer and a FALSE result.
    PATHOBJ* outline = style ? StrokeOutline(path, *style) : nullptr;
    if (!outline) return FALSE;
    // An outline with no curves has nothing to fill and counts as drawn without calling the
    // driver. Winding mode matters because the parts of an outline can overlap at joins and
    // crossings, and alternate filling would leave holes wherever two parts cover the same spot.
    const BOOL drawn = outline->cCurves == 0 || FillByHookOrEngine(target, outline, clip, brush, origin, mix, FP_WINDINGMODE);
    // Freed after the fill whether or not it succeeded, so a failed fill does not leak the path.
    EngDeletePath(outline);
    return drawn;
}

BOOL FillByHookOrEngine(SURFOBJ* target, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* origin, MIX mix,
                        FLONG options) {
    // The hook is looked up under both its function index and its hook flag, so a driver's
    // function is called only for surfaces that hook the call.
    if (auto hook = HookAs<FillPathHook>(DriverHook(target, INDEX_DrvFillPath, HOOK_FILLPATH))) {
        const PathAnswer answer = AnswerOf(hook(target, path, clip, brush, origin, mix, options));
        // Only a plain FALSE moves on to the engine. An error ends the call with FALSE, so the
        // engine does not draw over what the driver may have half done.
        if (answer != PathAnswer::Declined) return answer == PathAnswer::Drawn;
    }
    // A device surface has no further way to be filled: once its driver declines or has no hook,
    // the result is FALSE.
    return IsDrawableBitmap(target) ? EngFillPath(target, path, clip, brush, origin, mix, options) : FALSE;
}

}  // namespace
}  // namespace tavl::platform

namespace tavl::engine {

using namespace tavl::platform;

BOOL DrawBitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* translation,
                RECTL* targetRect, POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin,
                ROP4 rop4) {
    if (auto hook = HookAs<BitBltHook>(DriverHook(target, INDEX_DrvBitBlt, HOOK_BITBLT))) {
        // The hook's answer is final here, with no engine blit after a refusal. Comparing with
        // TRUE turns an error value such as -1 into FALSE, where a plain conversion would pass it
        // on as nonzero.
        return hook(target, source, mask, clip, translation, targetRect, sourcePoint, maskPoint, brush, brushOrigin,
                    rop4) == TRUE;
    }
    return EngBitBlt(target, source, mask, clip, translation, targetRect, sourcePoint, maskPoint, brush, brushOrigin,
                     rop4);
}

BOOL DrawCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation, RECTL* targetRect,
                  POINTL* sourcePoint) {
    if (auto hook = HookAs<CopyBitsHook>(DriverHook(target, INDEX_DrvCopyBits, HOOK_COPYBITS))) {
        // Unlike the path calls, an error from this hook is followed by another attempt, just as a
        // refusal is.
        if (hook(target, source, clip, translation, targetRect, sourcePoint) == TRUE) return TRUE;
    }
    // Declined or not hooked: the copy goes the blit road, the driver's blit hook when the surface
    // hooks blits (as GDI sends it), else the engine's blit.
    return DrawBitBlt(target, source, nullptr, clip, translation, targetRect, sourcePoint, nullptr, nullptr, nullptr,
                      kSourceCopy);
}

BOOL DrawStretchBlt(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation, RECTL* targetRect,
                    RECTL* sourceRect, ULONG mode) {
    // This is the halftone origin the stretch calls take, not an offset into the source or the
    // target.
    POINTL origin{0, 0};
    if (auto hook = HookAs<StretchBltHook>(DriverHook(target, INDEX_DrvStretchBlt, HOOK_STRETCHBLT))) {
        // A refusal by this hook is final, so the engine's stretch runs only when the surface does
        // not hook the call.
        return hook(target, source, nullptr, clip, translation, nullptr, &origin, targetRect, sourceRect, nullptr,
                    mode) == TRUE;
    }
    return EngStretchBlt(target, source, nullptr, clip, translation, nullptr, &origin, targetRect, sourceRect, nullptr,
                         mode);
}

BOOL DrawStretchBltROP(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation, RECTL* targetRect,
                       RECTL* sourceRect, ULONG mode, BRUSHOBJ* brush, ROP4 rop4) {
    POINTL origin{0, 0};
    if (auto hook = HookAs<StretchBltRopHook>(DriverHook(target, INDEX_DrvStretchBltROP, HOOK_STRETCHBLTROP))) {
        // A refusal falls through to the steps below. They may still reach the driver through its
        // plain stretch hook or its blit hook.
        if (hook(target, source, nullptr, clip, translation, nullptr, &origin, targetRect, sourceRect, nullptr, mode,
                 brush, rop4) == TRUE) {
            return TRUE;
        }
    }
    // Declined or not hooked: the engine's own stretch.
    if ((rop4 & 0xFFFF) == kSourceCopy) return DrawStretchBlt(target, source, clip, translation, targetRect, sourceRect, mode);
    // The source stretched into a bitmap of the target's format first, then blitted with the ROP.
    if (!targetRect || !source) return FALSE;
    // Absolute values, because a mirrored target has its right edge left of its left edge, or its
    // bottom above its top.
    const LONG width = std::abs(targetRect->right - targetRect->left), height = std::abs(targetRect->bottom - targetRect->top);
    const ULONG bits = BitsPerPixel(target->iBitmapFormat);
    // A zero extent or an unknown format would give a bitmap with no pixels or no usable stride,
    // so the call fails before anything is created.
    if (width == 0 || height == 0 || bits == 0) return FALSE;
    // Rows are padded to whole 32-bit words. Ten pixels at 24 bits are 240 bits, (240 + 31) / 32
    // gives 8 words, and the stride is 32 bytes. The 64-bit product keeps wide rows from
    // overflowing.
    const LONG stride = static_cast<LONG>((int64_t{width} * bits + 31) / 32 * 4);
    HSURF temporary = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{width, height}, stride, target->iBitmapFormat, BMF_TOPDOWN, nullptr));
    // Creating and locking are separate steps with separate results, so each is undone on its own
    // at the end.
    SURFOBJ* bitmap = temporary ? EngLockSurface(temporary) : nullptr;
    RECTL whole{0, 0, width, height};
    // Mirroring happens inside the temporary bitmap. A target running from 50 to 20 has width 30,
    // so the stretch goes into a rectangle running from 30 to 0.
    if (targetRect->right < targetRect->left) std::swap(whole.left, whole.right);
    if (targetRect->bottom < targetRect->top) std::swap(whole.top, whole.bottom);
    // No clip is given, because the bitmap has its own coordinates and the clip belongs to the
    // target. The colours are translated in this step.
    BOOL drawn = bitmap && EngStretchBlt(bitmap, source, nullptr, nullptr, translation, nullptr, &origin, &whole,
                                          sourceRect, nullptr, mode);
    // Already mirrored in the bitmap, the picture is blitted into an ordered rectangle: 50 to 20
    // becomes 20 to 50. Passing the original order on would describe the flip twice.
    RECTL ordered{std::min(targetRect->left, targetRect->right), std::min(targetRect->top, targetRect->bottom),
                  std::max(targetRect->left, targetRect->right), std::max(targetRect->top, targetRect->bottom)};
    POINTL from{0, 0};
    // The translation is null because the bitmap already holds target colours, and a second
    // translation would change them again. The clip is applied here, and the driver's blit hook
    // may take the call.
    drawn = drawn && DrawBitBlt(target, bitmap, nullptr, clip, nullptr, &ordered, &from, nullptr, brush, &origin, rop4);
    // Unlocked before it is deleted. Both lines also run after a failed stretch or blit, so the
    // temporary surface does not outlive the call.
    if (bitmap) EngUnlockSurface(bitmap);
    if (temporary) EngDeleteSurface(temporary);
    return drawn;
}

BOOL DrawStrokePath(SURFOBJ* target, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform, BRUSHOBJ* brush,
                    POINTL* brushOrigin, LINEATTRS* line, MIX mix) {
    if (auto hook = HookAs<StrokePathHook>(DriverHook(target, INDEX_DrvStrokePath, HOOK_STROKEPATH))) {
        const PathAnswer answer = AnswerOf(hook(target, path, clip, transform, brush, brushOrigin, line, mix));
        // An error stops here, while a refusal goes on to the engine's stroke or to the filled
        // outline.
        if (answer != PathAnswer::Declined) return answer == PathAnswer::Drawn;
    }
    return StrokeBySimplerCalls(target, path, clip, transform, brush, brushOrigin, line, mix);
}

BOOL DrawFillPath(SURFOBJ* target, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brushOrigin, MIX mix,
                  FLONG options) {
    return FillByHookOrEngine(target, path, clip, brush, brushOrigin, mix, options);
}

BOOL DrawStrokeAndFillPath(SURFOBJ* target, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform, BRUSHOBJ* strokeBrush,
                           LINEATTRS* line, BRUSHOBJ* fillBrush, POINTL* brushOrigin, MIX mix, FLONG options) {
    if (auto hook = HookAs<StrokeAndFillPathHook>(DriverHook(target, INDEX_DrvStrokeAndFillPath, HOOK_STROKEANDFILLPATH))) {
        const PathAnswer answer =
            AnswerOf(hook(target, path, clip, transform, strokeBrush, line, fillBrush, brushOrigin, mix, options));
        // After an error neither the fill nor the stroke is repeated, since the driver may already
        // have drawn part of the figure.
        if (answer != PathAnswer::Declined) return answer == PathAnswer::Drawn;
    }
    // Declined: the fill and then the stroke by simpler calls, each once; the pen mixes as the brush
    // does (one raster operation for both, as the driver's own stroke and fill has it).
    const BOOL filled = DrawFillPath(target, path, clip, fillBrush, brushOrigin, mix, options);
    // The stroke comes second so that the pen lies over the fill's edge, and it runs even if the
    // fill failed. The result is TRUE only if both succeeded.
    const BOOL stroked = DrawStrokePath(target, path, clip, transform, strokeBrush, brushOrigin, line, mix);
    return filled && stroked ? TRUE : FALSE;
}

BOOL DrawLineTo(SURFOBJ* target, CLIPOBJ* clip, BRUSHOBJ* brush, LONG x1, LONG y1, LONG x2, LONG y2, MIX mix) {
    // The right and bottom edges are exclusive, hence the added one: a line from (3, 7) to (10, 7)
    // has bounds 3, 7, 11, 8. Without it a horizontal or vertical line would have empty bounds.
    RECTL bounds{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
    if (auto hook = HookAs<LineToHook>(DriverHook(target, INDEX_DrvLineTo, HOOK_LINETO))) {
        if (hook(target, clip, brush, x1, y1, x2, y2, &bounds, mix) == TRUE) return TRUE;
    }
    if (IsDrawableBitmap(target)) return EngLineTo(target, clip, brush, x1, y1, x2, y2, &bounds, mix);
    // A device surface that does not draw lines itself gets the line as a one-dot stroke.
    PATHOBJ* path = EngCreatePath();
    if (!path) return FALSE;
    // Path coordinates are 28.4 fixed point, so pixel 5 becomes 80.
    POINTFIX end{x2 * 16, y2 * 16};
    LINEATTRS cosmetic{};
    // The steps are chained, so a failed move or line skips the stroke. The path is still deleted
    // below.
    const BOOL drawn = PATHOBJ_bMoveTo(path, POINTFIX{x1 * 16, y1 * 16}) && PATHOBJ_bPolyLineTo(path, &end, 1) &&
                       DrawStrokePath(target, path, clip, nullptr, brush, nullptr, &cosmetic, mix);
    EngDeletePath(path);
    return drawn;
}

BOOL DrawText(SURFOBJ* target, STROBJ* text, FONTOBJ* font, CLIPOBJ* clip, RECTL* opaqueRect, BRUSHOBJ* foreground,
              BRUSHOBJ* opaqueBrush, POINTL* origin, MIX mix) {
    if (auto hook = HookAs<TextOutHook>(DriverHook(target, INDEX_DrvTextOut, HOOK_TEXTOUT))) {
        // The hook's answer is final, as for blits: text the driver refuses is not drawn by the
        // engine.
        return hook(target, text, font, clip, ExtraRectsOf(text), opaqueRect, foreground, opaqueBrush, origin, mix) ==
               TRUE;
    }
    // Without a hook, text can be drawn only on a bitmap the engine can write to.
    if (!IsDrawableBitmap(target)) return FALSE;
    return EngTextOut(target, text, font, clip, ExtraRectsOf(text), opaqueRect, foreground, opaqueBrush, origin, mix);
}

XLATEOBJ* CreateTranslation(const ULONG* sourceColours, ULONG count, ULONG targetFormat) {
    constexpr ULONG kMaxEntries = 256;
    // The table must have 1 to 256 entries and a known target format. Anything else yields null
    // rather than an empty or partial translation.
    if (!sourceColours || count == 0 || count > kMaxEntries || BitsPerPixel(targetFormat) == 0) return nullptr;
    auto* translation = new (std::nothrow) EngineXlate;
    if (!translation) return nullptr;
    translation->sourceColours.assign(sourceColours, sourceColours + count);
    // Entry i holds source colour i as a pixel of the target format, so a source pixel's index
    // leads straight to its target value.
    for (ULONG i = 0; i < count; ++i) translation->table.push_back(DeviceColour(targetFormat, sourceColours[i]));
    translation->object.flXlate = XO_TABLE;
    translation->object.iSrcType = PAL_INDEXED;
    translation->object.cEntries = count;
    // This points into the vector's own storage, so it is taken after the last entry is added.
    // Growing the table later could move the storage and leave the pointer dangling.
    translation->object.pulXlate = translation->table.data();
    RegisterObject(translation);
    // The caller gets a pointer to a member of the larger object, so it must be released through
    // DeleteTranslation and not deleted directly.
    return &translation->object;
}

void DeleteTranslation(XLATEOBJ* translation) {
    EngineXlate* found = XlateOf(translation);
    // A pointer that leads to no translation is ignored.
    if (!found) return;
    // Taken off the register before it is freed, so a lookup cannot return an object that is
    // already gone.
    UnregisterObject(found);
    delete found;
}

}  // namespace tavl::engine
