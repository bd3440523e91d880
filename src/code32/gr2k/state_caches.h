// The drawing-state caches of a device record: a state record is written only when its value
// differs from the one last written on the page. Every page starts with all caches invalid.
#pragma once

#include <cstdint>

#include "gr2k/records/drawing_state.h"

namespace tavl::gr {

struct StateCaches {
    uint32_t lineValid;
    uint32_t ropValid;
    uint32_t paintModeValid;
    uint32_t brushValid;
    uint32_t colourValid;
    uint32_t pageStateValid;  // the further page-state flag cleared by DrvStartPage
    uint8_t rop;              // the raster operation byte last written
    uint8_t paintMode;        // the paint mode last written
    uint16_t brushKind;       // the pattern kind last written
    uint16_t brushOrigin[2];  // the brush origin last seen (stored, never sent)
    LineState line;           // the line attributes last written
    ColourState colour;       // the colour state last written
};

// Marks every cache invalid (the start of a page).
inline void InvalidateStateCaches(StateCaches& caches) {
    caches.lineValid = 0;
    caches.ropValid = 0;
    caches.paintModeValid = 0;
    caches.brushValid = 0;
    caches.colourValid = 0;
    caches.pageStateValid = 0;
}

}  // namespace tavl::gr
