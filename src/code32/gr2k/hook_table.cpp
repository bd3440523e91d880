// The hook table: one row per hook the renderer implements. Indexes not listed are never hooked.
#include "gr2k/hook_table.h"

#include "gr2k/driver_hooks.h"

namespace tavl::gr {
namespace {

// Hooks pass through void (*)(), the type that converts to any other without a warning.
template <typename Hook>
PFN AsPfn(Hook hook) {
    // The cast changes only the pointer's type, so the hook must be called through its real
    // signature. The compiler can no longer compare that signature with the index in the same row.
    return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(hook));
}

// The engine identifies a hook by the index in its row, so index and function must be paired
// correctly here: a mismatched row still compiles. The array is not const because GetDdiHookTable
// returns it as a plain DRVFN pointer.
DRVFN ddiHookTable[] = {
    {INDEX_DrvEnablePDEV, AsPfn(&DrvEnablePDEV)},
    {INDEX_DrvDisablePDEV, AsPfn(&DrvDisablePDEV)},
    {INDEX_DrvCompletePDEV, AsPfn(&DrvCompletePDEV)},
    {INDEX_DrvResetPDEV, AsPfn(&DrvResetPDEV)},
    {INDEX_DrvEnableSurface, AsPfn(&DrvEnableSurface)},
    {INDEX_DrvDisableSurface, AsPfn(&DrvDisableSurface)},
    {INDEX_DrvStartPage, AsPfn(&DrvStartPage)},
    {INDEX_DrvSendPage, AsPfn(&DrvSendPage)},
    {INDEX_DrvStartDoc, AsPfn(&DrvStartDoc)},
    {INDEX_DrvEndDoc, AsPfn(&DrvEndDoc)},
    {INDEX_DrvStartBanding, AsPfn(&DrvStartBanding)},
    {INDEX_DrvNextBand, AsPfn(&DrvNextBand)},
    {INDEX_DrvBitBlt, AsPfn(&DrvBitBlt)},
    {INDEX_DrvStretchBlt, AsPfn(&DrvStretchBlt)},
    {INDEX_DrvStrokePath, AsPfn(&DrvStrokePath)},
    {INDEX_DrvFillPath, AsPfn(&DrvFillPath)},
    {INDEX_DrvStrokeAndFillPath, AsPfn(&DrvStrokeAndFillPath)},
    {INDEX_DrvRealizeBrush, AsPfn(&DrvRealizeBrush)},
    {INDEX_DrvEscape, AsPfn(&DrvEscape)},
    {INDEX_DrvGetGlyphMode, AsPfn(&DrvGetGlyphMode)},
    {INDEX_DrvDitherColor, AsPfn(&DrvDitherColor)},
    {INDEX_DrvCopyBits, AsPfn(&DrvCopyBits)},
    {INDEX_DrvQueryFont, AsPfn(&DrvQueryFont)},
    {INDEX_DrvQueryFontData, AsPfn(&DrvQueryFontData)},
    {INDEX_DrvQueryFontTree, AsPfn(&DrvQueryFontTree)},
    {INDEX_DrvIcmCreateColorTransform, AsPfn(&DrvIcmCreateColorTransform)},
    {INDEX_DrvIcmDeleteColorTransform, AsPfn(&DrvIcmDeleteColorTransform)},
    {INDEX_DrvStretchBltROP, AsPfn(&DrvStretchBltROP)},
    {INDEX_DrvQueryAdvanceWidths, AsPfn(&DrvQueryAdvanceWidths)},
    {INDEX_DrvTextOut, AsPfn(&DrvTextOut)},
};
// Keeps the count in the header equal to the rows here. A row added or removed without changing
// kHookCount stops the build, instead of giving users of the count a wrong table length.
static_assert(sizeof ddiHookTable / sizeof ddiHookTable[0] == kHookCount);

}  // namespace

// The table has static storage: each call returns the same rows, and the caller must not free
// them.
DRVFN* GetDdiHookTable() { return ddiHookTable; }

}  // namespace tavl::gr
