// Design metrics, glyph bitmaps and outlines of the real faces for the graphics engine. Each call
// sets the face's size and transform under the faces' lock and puts the plain transform back, so
// the GDI's text through the same faces is unchanged.
#include "fonts/font_glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <unordered_map>

#include "fonts/font_library.h"

namespace tavl::platform::fonts {
namespace {

constexpr int kMaxEmPixels = 4096;
// A glyph bitmap larger than this many bytes is not rendered (an em of 4096 pixels needs 2 MB).
constexpr size_t kMaxBitmapBytes = size_t{1} << 22;

std::u16string Utf16(const char* text) {
    std::u16string out;
    for (const char* at = text ? text : ""; *at; ++at) out.push_back(static_cast<unsigned char>(*at));
    return out;
}

FT_Fixed Fixed(double value) { return static_cast<FT_Fixed>(std::lround(value * 65536.0)); }
FT_Pos Pos(double pixels) { return static_cast<FT_Pos>(std::lround(pixels * 64.0)); }

// The face sized and turned for the placement; null when it cannot be. FreeType's frame has y up:
// the escapement turns by (cos, -sin; sin, cos). A turned glyph is first moved by its shift, turned a
// quarter counter-clockwise about its cell's middle m, then turned by the escapement: the point p
// goes to R(e) (Q (p + shift - m) + m), Q being (0, -1; 1, 0).
FT_Face Placed(FaceRole role, const GlyphPlacement& placement) {
    FT_Face face = OpenedFace(role);
    if (!face || placement.emPixels <= 0 || placement.emPixels > kMaxEmPixels || face->units_per_EM == 0) return nullptr;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(placement.emPixels)) != 0) return nullptr;
    const double radians = placement.escapementTenths / 10.0 * std::numbers::pi / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    // The line's frame A: a sheared italic slants x by k y before the escapement turns it, A = R(e) (1, k; 0, 1).
    const double k = placement.sheared ? kItalicShear : 0.0;
    const double a11 = c, a12 = c * k - s, a21 = s, a22 = s * k + c;
    if (!placement.vertical.turned) {
        FT_Matrix matrix{Fixed(a11), Fixed(a12), Fixed(a21), Fixed(a22)};
        FT_Set_Transform(face, &matrix, nullptr);
        return face;
    }
    // The cell's middle: half an em along, half way between the face's ascender and descender
    // (its typographic line, as text layout measures it).
    const double em = placement.emPixels;
    const double mx = em / 2, my = (face->ascender + face->descender) / 2.0 * em / face->units_per_EM;
    // m - Q m + Q shift, then taken into the line's frame: A Q and A d.
    const double dx = mx + my - placement.vertical.shiftUp * em, dy = my - mx + placement.vertical.shiftRight * em;
    FT_Matrix matrix{Fixed(a12), Fixed(-a11), Fixed(a22), Fixed(-a21)};
    FT_Vector delta{Pos(a11 * dx + a12 * dy), Pos(a21 * dx + a22 * dy)};
    FT_Set_Transform(face, &matrix, &delta);
    return face;
}

void Unplaced(FT_Face face) { FT_Set_Transform(face, nullptr, nullptr); }

// Thickens the loaded outline of an emboldened placement by a 24th of the em (FreeType's own
// measure of a simulated bold); the advance stays as the face gives it. True unless it failed.
bool Embolden(FT_Face face, const GlyphPlacement& placement) {
    if (!placement.emboldened) return true;
    const FT_Pos strength = static_cast<FT_Pos>(placement.emPixels) * 64 / 24;
    return FT_Outline_Embolden(&face->glyph->outline, strength) == 0;
}

}  // namespace

bool DesignOf(FaceRole role, FaceDesign* design) {
    std::lock_guard<std::mutex> guard(FaceLock());
    FT_Face face = OpenedFace(role);
    if (!face || !design || face->units_per_EM == 0) return false;
    design->family = Utf16(face->family_name);
    design->style = Utf16(face->style_name);
    design->unitsPerEm = face->units_per_EM;
    design->ascender = face->ascender;
    design->descender = -face->descender;
    design->maxAdvance = face->max_advance_width;
    design->underlineSize = face->underline_thickness;
    design->underlinePosition = face->underline_position;
    design->fixedPitch = FT_IS_FIXED_WIDTH(face) != 0;
    design->boxLeft = static_cast<int>(face->bbox.xMin);
    design->boxTop = static_cast<int>(face->bbox.yMax);
    design->boxRight = static_cast<int>(face->bbox.xMax);
    design->boxBottom = static_cast<int>(face->bbox.yMin);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    design->averageWidth = os2 ? os2->xAvgCharWidth : face->max_advance_width / 2;
    // The strike-out as the face's OS/2 table places it; a face without one strikes a third of its
    // ascender up, as thick as its underline.
    design->strikeoutSize = os2 && os2->yStrikeoutSize > 0 ? os2->yStrikeoutSize : design->underlineSize;
    design->strikeoutPosition = os2 && os2->yStrikeoutSize > 0 ? os2->yStrikeoutPosition
                                                               : face->ascender / 3 + design->strikeoutSize / 2;
    if (os2 && os2->usWinAscent != 0) {
        design->ascender = os2->usWinAscent;
        design->descender = os2->usWinDescent;
    }
    return true;
}

LineSpan UnderlineSpan(int middle, int size, int unitsPerEm, int emPixels) {
    const double scale = static_cast<double>(emPixels) / std::max(unitsPerEm, 1);
    LineSpan span;
    span.thickness = std::max(1, static_cast<int>(std::lround(size * scale)));
    span.top = static_cast<int>(std::lround(-middle * scale)) - span.thickness / 2;
    return span;
}

LineSpan StrikeOutSpan(int top, int size, int unitsPerEm, int emPixels) {
    const double scale = static_cast<double>(emPixels) / std::max(unitsPerEm, 1);
    return {-static_cast<int>(std::lround(top * scale)), std::max(1, static_cast<int>(std::lround(size * scale)))};
}

bool IsItalicDesign(FaceRole role) {
    switch (role) {
        case FaceRole::LatinItalic:
        case FaceRole::LatinBoldItalic:
        case FaceRole::SerifItalic:
        case FaceRole::SerifBoldItalic:
        case FaceRole::FixedPitchItalic:
        case FaceRole::FixedPitchBoldItalic:
            return true;
        default:
            return false;
    }
}

uint32_t GlyphIndexOf(FaceRole role, char32_t character) {
    std::lock_guard<std::mutex> guard(FaceLock());
    FT_Face face = OpenedFace(role);
    return face ? FT_Get_Char_Index(face, character) : 0;
}

char32_t CharacterOfGlyph(FaceRole role, uint32_t glyph) {
    std::lock_guard<std::mutex> guard(FaceLock());
    // Each face's map from glyphs to their lowest characters, read from its character map once.
    static auto* maps = new std::map<FaceRole, std::unordered_map<uint32_t, char32_t>>;
    auto found = maps->find(role);
    if (found == maps->end()) {
        std::unordered_map<uint32_t, char32_t> characters;
        if (FT_Face face = OpenedFace(role)) {
            FT_UInt index = 0;
            for (FT_ULong c = FT_Get_First_Char(face, &index); index != 0; c = FT_Get_Next_Char(face, c, &index)) {
                characters.emplace(index, static_cast<char32_t>(c));
            }
        }
        found = maps->emplace(role, std::move(characters)).first;
    }
    const auto character = found->second.find(glyph);
    return character != found->second.end() ? character->second : 0;
}

bool RenderGlyphBitmap(FaceRole role, uint32_t glyph, const GlyphPlacement& placement, GlyphBitmapImage* image) {
    std::lock_guard<std::mutex> guard(FaceLock());
    FT_Face face = Placed(role, placement);
    if (!face || !image) return false;
    const bool loaded = FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) == 0 &&
                        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && Embolden(face, placement) &&
                        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0;
    if (loaded) {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        *image = {};
        image->left = slot->bitmap_left;
        image->top = -slot->bitmap_top;
        const size_t rowBytes = (bitmap.width + 7) / 8;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO && bitmap.buffer && rowBytes * bitmap.rows <= kMaxBitmapBytes) {
            image->width = static_cast<int>(bitmap.width);
            image->rows = static_cast<int>(bitmap.rows);
            image->bits.resize(rowBytes * bitmap.rows);
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
                std::copy(source, source + rowBytes, image->bits.begin() + static_cast<ptrdiff_t>(row * rowBytes));
            }
        }
    }
    Unplaced(face);
    if (loaded) {
        // The glyph advances along the escapement by its line advance (a turned one's too), as text
        // is measured: a whole number of pixels along the baseline.
        const double along = static_cast<double>(LineAdvance(role, glyph, placement.emPixels));
        const double radians = placement.escapementTenths / 10.0 * std::numbers::pi / 180.0;
        image->advanceX = std::lround(along * std::cos(radians));
        image->advanceY = -std::lround(along * std::sin(radians));
    }
    return loaded;
}

bool WalkGlyphOutline(FaceRole role, uint32_t glyph, const GlyphPlacement& placement, OutlineSink& sink) {
    std::lock_guard<std::mutex> guard(FaceLock());
    FT_Face face = Placed(role, placement);
    if (!face) return false;
    const bool walked = FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0 &&
                        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && Embolden(face, placement);
    if (walked) DecomposeOutline(face->glyph->outline, 0, 0, sink);
    Unplaced(face);
    return walked;
}

}  // namespace tavl::platform::fonts
