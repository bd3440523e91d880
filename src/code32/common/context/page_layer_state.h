// The work-area fields of the property-sheet page layer: the open sheet's first page, the hint
// pop-up, the layout and apply guards, the item whose sub-dialog the change path opened, and the
// cursors, brushes and text buffer the controls share.
#pragma once

#include <cstdint>

#include "common/base/owned_handles.h"
#include "platform/win_types.h"
#include "platform/wingdi.h"

namespace tavl {

constexpr size_t kWorkTextChars = 1025;
// Id of the hint pop-up's show timer on the page window.
constexpr UINT_PTR kHintTimerId = 1;

struct GdiObjectTraits {
    using Handle = HBRUSH;
    static HBRUSH Invalid() { return nullptr; }
    static void Release(HBRUSH brush) { DeleteObject(brush); }
};
// A brush the context owns; deleted with the context.
using OwnedBrush = OwnedHandle<GdiObjectTraits>;

struct PageLayerState {
    uint16_t firstPageId;          // the first page of the open sheet to get WM_INITDIALOG
    // The hint pop-up: its window (0 when none), the control it belongs to, the pending show timer
    // (0 when none), its key (a combo entry, else the x coordinate it was made for).
    HWND hintWindow;
    uint16_t hintControlId;
    UINT_PTR hintTimer;
    int32_t hintIndex;
    HWND hintControlWindow;
    int32_t forceRedraw;           // the next layout repaints owner-drawn lists
    int32_t layoutBusy;            // a layout is running
    int32_t pageInitialising;      // from WM_INITDIALOG until the page is fitted to its window
    int32_t applyInProgress;       // PSN_APPLY is running
    int32_t itemDialogOpen;        // the change path opened the sub-dialog of itemDialogItem
    uint32_t itemDialogItem;       // image offset of that item
    int32_t presetRefreshDialog;   // the preset refresh shows the OPTION page as a dialog
    MemoryBlock<BYTE[]> chapterBuffer;  // (wdmChapterMax + 1) entries of 6 bytes, once per context
    COLORREF btnFaceColour;
    HDC paintDc;
    HCURSOR handCursor;
    HCURSOR pressedHandCursor;
    HCURSOR savedCursor;
    OwnedBrush greyedBrush;        // solid COLOR_BTNFACE
    OwnedBrush whiteBrush;         // solid white
    uint16_t buttonCaptionId;
    WCHAR workText[kWorkTextChars];
};

}  // namespace tavl
