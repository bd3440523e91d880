// A font request realised once for every caller: the face of the machine a LOGFONT is drawn in
// (its family by the font mapper), its em, weight and slant, the name the driver sees, and the
// metrics and advances of text in it. The memory GDI's measuring and drawing, the printer context's
// measuring and the engine's fonts all take it, so a line measured is the line printed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fonts/font_faces.h"
#include "fonts/font_families.h"
#include "platform/gdi/logfont.h"

namespace tavl::platform::fonts {

// What a LOGFONT asks (wingdi.h's values).
struct FontRequest {
    std::u16string_view faceName;  // "@" before a vertical face's name
    int height = 0;                // lfHeight: < 0 the em, > 0 the cell (ascent + descent), 0 the default
    int weight = 0;
    bool italic = false;
    uint8_t charSet = 1;  // DEFAULT_CHARSET
    uint8_t pitchAndFamily = 0;
};
// The request of a LOGFONT, its face name read within its field; valid while the LOGFONT is.
FontRequest RequestOf(const LOGFONTW& logfont);

// The largest em the GDI realises (the engine's own fonts go to 4,096).
constexpr int kMaxRealisedEm = 1024;

struct RealizedFont {
    const FaceFamily* family = nullptr;
    FaceRole role = FaceRole::LatinRegular;
    int emPixels = 0;
    bool bold = false;        // the weight asked is bold
    bool emboldened = false;  // bold asked of a family without a bold design: simulated
    bool italic = false;
    bool italicDesign = false;  // italic in the family's italic design (its role); else slanted by the engine
    bool vertical = false;    // an "@" face: asked so, of a family with a vertical form (a Japanese one)
    uint8_t charSet = 0;      // the character set realised: Shift-JIS for a Japanese face unless ANSI was asked
    std::u16string faceName;  // the realised face's name on this machine, "@" before a vertical one
};
// The request realised at an em no larger than maxEm.
RealizedFont Realize(const FontRequest& request, int maxEm = kMaxRealisedEm);

// Whether the machine links its faces to a Japanese one, as Windows' font linking does on every
// device context: it has the Japanese Gothic face (a Latin machine before Windows 6.0 has none).
bool MachineLinksFaces();
// The font characters the realised font's face lacks are drawn in where the machine links faces: the
// machine's Japanese Gothic face (its name on this machine, "@" before a vertical one) at the same
// em, weight and slant, bold simulated as it has no bold design.
RealizedFont LinkedFontOf(const RealizedFont& font);

// The FontSpec the GDI's text draws the realised font with (an italic slanted only where its face is no
// italic design); linked: characters the face lacks are drawn from the Japanese face (font linking),
// else with the face's missing glyph.
FontSpec SpecOf(const RealizedFont& font, bool linked);

// The realised font's metrics in pixels, from its face's design scaled to the em, as GDI reports a
// TrueType face: the line from the Windows ascender and descender, the average width of the
// lower-case letters and the space weighted as the first OS/2 tables define it.
struct RealizedMetrics {
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int averageWidth = 0;
    int maxWidth = 0;
    char16_t firstChar = 0x20, lastChar = 0xFFFC, defaultChar = 0x1F, breakChar = 0x20;
};
RealizedMetrics MetricsOf(const RealizedFont& font);
// Lock held (fonts/font_library.h): the metrics of the role's face at an em.
RealizedMetrics FaceMetricsAt(FaceRole role, int em);
// Lock held: the weighted average width of the face's lower-case letters and space, in font units (0
// when the face is missing).
int WeightedAverageWidth(FaceRole role);

}  // namespace tavl::platform::fonts
