// The one picture-drawing routine of the pictures, previews and dialogs: placement by the layout
// table, the key colour drawn transparent or filled, raster-operation modes, colour-adjusted natural
// size, and the off-screen picture buffer.
#pragma once

#include <cstdint>

#include "platform/gdi/wingdi.h"

namespace tavl {

struct PrinterContext;

// Flags of DrawPicture and DrawLayoutPicture (the low 16 bits are the drawing mode).
inline constexpr uint32_t kPictureKeyedOverBackground = 0x0001;
inline constexpr uint32_t kPictureNaturalSize = 0x0002;
inline constexpr uint32_t kPicturePlainCopy = 0x0004;
inline constexpr uint32_t kPictureCentreX = 0x0010;
inline constexpr uint32_t kPictureRightX = 0x0020;
inline constexpr uint32_t kPictureCentreY = 0x0040;
inline constexpr uint32_t kPictureBottomY = 0x0080;
inline constexpr uint32_t kPictureOr = 0x1000;
inline constexpr uint32_t kPictureAnd = 0x2000;
inline constexpr uint32_t kPictureMergePaint = 0x4000;

// Draws one picture into the rectangle with its anchor at (x, y) (relative to the rectangle):
// picture 0 is the work area's pending bitmap (taken and freed), any other a resource id.
void DrawPicture(PrinterContext* context, HDC dc, const RECT* rectangle, int x, int y, uint16_t picture,
                 uint32_t flags);
// As DrawPicture for a ".bmp" file (a path whose second character is ':') or a resource name.
void DrawPictureNamed(PrinterContext* context, HDC dc, const RECT* rectangle, int x, int y, const WCHAR* picture,
                      uint32_t flags);
// Places the picture by its layout row in the window's client area, or in the rectangle (centred)
// when the window is null, and draws it through the control device context.
void DrawLayoutPicture(PrinterContext* context, HWND window, const RECT* rectangle, uint16_t picture,
                       uint32_t flags);

// The picture buffer: pictures drawn between these go to one off-screen bitmap, copied to the window
// (or the rectangle of the paint device context) by FlushPictureBuffer, stretched from a colour-
// adjusted picture's natural size when one was drawn.
void BeginPictureBuffer(PrinterContext* context);
void FlushPictureBuffer(PrinterContext* context, HWND window, const RECT* rectangle);

}  // namespace tavl
