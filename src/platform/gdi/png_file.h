// Writing a 32-bit bitmap as an 8-bit RGB PNG file (libpng).
#pragma once

#include <string>

#include "gdi/gdi_objects.h"

namespace tavl::platform {

// Writes the bitmap to a PNG file at a host path; false when the file cannot be written.
bool WritePngFile(const std::string& path, GdiBitmap& bitmap);

}  // namespace tavl::platform
