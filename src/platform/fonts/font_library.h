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

// Lock held: the advance of the role's glyph on a line at the em, in 1/64 pixels: its design advance
// scaled and rounded to whole pixels, as GDI advances a TrueType face's glyphs at a printer's sizes
// (and the engine's glyphs, and the text a context measures); 0 when the face is missing.
long LineAdvance(FaceRole role, FT_UInt glyph, int emPixels);
// Lock held: the face's line in font units: the Windows ascender and descender of its OS/2 table
// (its own where it has none) and the gap a Windows line adds.
struct DesignLine {
    int unitsPerEm = 0;
    int ascender = 0;
    int descender = 0;  // below the baseline, positive
    int externalGap = 0;
};
bool DesignLineOf(FT_Face face, DesignLine* line);

}  // namespace tavl::platform::fonts
