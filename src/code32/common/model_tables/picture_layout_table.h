// The PictureLayoutTable: where each picture of the common-bitmap resource DLL goes in its control.
#pragma once

#include <cstdint>

namespace tavl {

// One picture's placement; the table ends with a row whose picture id is 0.
struct PictureLayoutRow {
    uint16_t pictureId;
    uint16_t secondPictureId;  // 0 in every row
    int16_t x;
    int16_t y;
    uint32_t placementFlags;   // the anchor and mode bits of DrawPicture (0 top left, 0x50 centred)
    int16_t width;
    int16_t height;
    uint32_t backgroundMode;   // 3: keyFillColour fills the picture's key-coloured parts
    uint32_t keyFillColour;    // COLORREF
};
static_assert(sizeof(PictureLayoutRow) == 24);

// Background mode whose row names the colour of the key-coloured parts.
inline constexpr uint32_t kPictureBackgroundFill = 3;

// The address of the static table (rows in picture id order, then the end row).
const PictureLayoutRow* GetPictureLayoutTable();

}  // namespace tavl
