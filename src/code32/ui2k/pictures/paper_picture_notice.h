// What the feature modules receive when a paper picture is painted (notification 7) and after the
// lower part of the setup page's preview was drawn (notification 29).
#pragma once

#include <cstdint>

#include "platform/gdi/wingdi.h"

namespace tavl {

struct ControlRecord;

inline constexpr uint32_t kNotifyPaperPicture = 7;
inline constexpr uint32_t kNotifyPreviewSource = 29;

struct PaperPictureNotice {
    ControlRecord* control;
    int32_t pageWidth;   // the page inside the picture, in pixels
    int32_t pageHeight;
    HDC target;          // the device context given to PaintPictureControl, else null
    RECT* area;          // the control's client rectangle, or the target rectangle moved to the origin
    int32_t layoutRow;   // index of the picture's row in the PictureLayoutTable, 0 when none
};

struct PreviewSourceNotice {
    ControlRecord* control;
    RECT* area;
    int32_t reserved;  // 0
};

}  // namespace tavl
