// The work-area fields of the page layer's model side: the hint pop-up, the layout guard, the
// chapter buffer, and the cursors and brushes the controls share.
#pragma once

#include <cstdint>

#include "common/base/owned_handles.h"
#include "platform/base/win_types.h"
#include "platform/gdi/wingdi.h"

namespace tavl {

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
    // The hint pop-up: its window (0 when none), the control it belongs to, the pending show timer
    // (0 when none), its key (a combo entry, else the x coordinate it was made for).
    HWND hintWindow;
    uint16_t hintControlId;
    UINT_PTR hintTimer;
    int32_t hintIndex;
    HWND hintControlWindow;
    int32_t forceRedraw;           // the next layout repaints owner-drawn lists
    int32_t layoutBusy;            // a layout is running
    MemoryBlock<BYTE[]> chapterBuffer;  // (wdmChapterMax + 1) entries of 6 bytes, once per context
    COLORREF btnFaceColour;
    HCURSOR handCursor;
    HCURSOR pressedHandCursor;
    HCURSOR savedCursor;
    OwnedBrush greyedBrush;        // solid COLOR_BTNFACE
    OwnedBrush whiteBrush;         // solid white
};

}  // namespace tavl
