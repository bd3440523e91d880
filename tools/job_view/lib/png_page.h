// Writing a drawn page as an 8-bit RGB PNG file (libpng).
#pragma once

#include <string>

#include "page_canvas.h"

namespace tavl::view {

// False when the file cannot be written.
bool WritePagePng(const PageCanvas& page, const std::string& path);

}  // namespace tavl::view
