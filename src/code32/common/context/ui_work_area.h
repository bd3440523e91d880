// The property-sheet fields of a context's work area that the page controls share while drawing.
#pragma once

#include <cstdint>

#include "platform/windows/user32.h"
#include "platform/gdi/wingdi.h"

namespace tavl {

constexpr size_t kWorkTextChars = 1025;

// A neutral colour adjustment of the picture layer.
constexpr int32_t kNeutralAdjustment = 50;

struct UiWorkArea {
    HDC paintDc = nullptr;         // the device context of the paint in progress, null otherwise
    COLORREF keyFillColour = 0;    // the colour the picture layer fills a picture's key colour with
    WCHAR workText[kWorkTextChars] = {};  // texts loaded for a message or a drawn row
    // The off-screen picture buffer, from BeginPictureBuffer to FlushPictureBuffer.
    uint32_t bufferActive = 0;
    HDC bufferDc = nullptr;
    HGDIOBJ bufferOldBitmap = nullptr;
    // A colour-adjusted picture drawn into the buffer at its natural size.
    uint32_t adjustedDrawn = 0;
    int32_t adjustedWidth = 0;
    int32_t adjustedHeight = 0;
    HBITMAP pendingBitmap = nullptr;  // drawn (and freed) by the next picture 0
    // Brightness, contrast, saturation, red, green and blue balance, 0..100 with 50 neutral.
    int32_t previewAdjust[6] = {kNeutralAdjustment, kNeutralAdjustment, kNeutralAdjustment,
                                kNeutralAdjustment, kNeutralAdjustment, kNeutralAdjustment};
};

}  // namespace tavl
