// Test and host control: a picture of a window and its visible children, each control drawn simply
// (frame, text, check state, combo box text, tab captions) by the software GDI, saved as a PNG file.
// The system's own code never calls these.
#pragma once

#include <string>

#include "platform/gdi/wingdi.h"

namespace tavl::machine {

// Paints a window and its visible children into a new 32-bit bitmap the size of the window (in
// pixels); null for an unknown window or one too large for a bitmap. Delete it with DeleteObject.
WINAPI_EXPORT HBITMAP PaintWindowPicture(HWND window);
// Writes a bitmap as an 8-bit RGB PNG file at a host path; false for an unknown bitmap, one
// selected into a device context, or a file that cannot be written.
WINAPI_EXPORT bool SaveBitmapPicture(HBITMAP bitmap, const std::string& path);

}  // namespace tavl::machine
