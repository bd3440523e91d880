// The process's FreeType faces for the files of this folder: the lock every use of a face holds,
// and the opened face of a role. A face's size and transform are set by each use under the lock.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

#include "fonts/font_faces.h"
#include "fonts/font_files.h"

namespace tavl::platform::fonts {

std::mutex& FaceLock();
// The face of the role (the regular Latin face for a missing bold one); null when not installed.
FT_Face OpenedFace(FaceRole role);
// Hands the outline to the sink in pixels (y down) from the origin: conic curves raised to cubics,
// each figure closed.
void DecomposeOutline(const FT_Outline& outline, double originX, double originY, OutlineSink& sink);

}  // namespace tavl::platform::fonts
