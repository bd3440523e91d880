// The engine's strings of positioned glyphs, its own text drawing into bitmap surfaces, the
// application of transforms to points, and the drivers' Unicode-to-multibyte conversion.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <numbers>
#include <set>

#include "engine/gdi_engine_common.h"
#include "engine/gdi_engine_pixels.h"
#include "engine/gdi_engine_text.h"
#include "fonts/font_glyphs.h"
#include "platform/base/kernel32.h"
#include "platform/engine/engine_host_control.h"
#include "platform/resources/resources.h"

namespace tavl::platform {
namespace {

// Checked before glyphs are looked up as well as in CreateString, so an overlong text is refused
// before any work is done for it.
constexpr size_t kMaxStringUnits = 4096;
// EngFindResource tries this language first and then the neutral one.
constexpr WORD kUsEnglish = 1033;

// The mutex and the set below are allocated once and never freed, so they stay usable while other
// static objects are being destroyed.
std::mutex& StringsLock() {
    static auto* lock = new std::mutex;
    return *lock;
}
// The addresses of the live strings, entered by CreateString and taken out by DeleteTextString.
// Hold StringsLock() for every access.
std::set<const void*>& Strings() {
    static auto* strings = new std::set<const void*>;
    return *strings;
}

// Whether the point lies inside the clip's region (no clip or a trivial one: everywhere).
bool InsideClip(CLIPOBJ* clip, LONG x, LONG y) {
    if (!clip || clip->iDComplexity == DC_TRIVIAL) return true;
    const RECTL& bounds = clip->rclBounds;
    // Right and bottom are exclusive. This cheap test comes first and spares the walk over the
    // rectangles for points outside the bounds.
    if (x < bounds.left || x >= bounds.right || y < bounds.top || y >= bounds.bottom) return false;
    EngineClip* engineClip = ClipOf(clip);
    // With no list of rectangles to consult, or with a clip that is one rectangle, the bounds
    // already tested are the whole answer.
    if (!engineClip || engineClip->rects.empty() || clip->iDComplexity == DC_RECT) return true;
    return std::any_of(engineClip->rects.begin(), engineClip->rects.end(), [&](const RECTL& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    });
}

// Paints the rectangle's pixels inside the surface and clip with the brush.
void PaintRect(SURFOBJ* surface, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL origin, const RECTL& rect) {
    const ULONG bits = BitsPerPixel(surface->iBitmapFormat);
    // The cut is made against the bounds only, so each pixel still goes through InsideClip for a
    // clip of several rectangles.
    const RECTL cut = ClipToSurface(surface, clip, rect);
    if (IsEmpty(cut)) return;
    EngineBrush* engineBrush = BrushOf(brush);
    for (LONG y = cut.top; y < cut.bottom; ++y) {
        uint8_t* row = ScanLine(surface, y);
        for (LONG x = cut.left; x < cut.right; ++x) {
            if (!InsideClip(clip, x, y)) continue;
            // A brush BrushOf does not know is painted with its iSolidColor, so the brush pointer
            // itself must not be null.
            const ULONG colour = engineBrush ? BrushPixel(*engineBrush, x, y, origin) : brush->iSolidColor;
            SetPixel(row, x, bits, colour);
        }
    }
}

}  // namespace

EngineString* StringOf(STROBJ* text) {
    std::lock_guard<std::mutex> guard(StringsLock());
    // The pointer is only compared with the registered addresses, never read, so a stale or
    // foreign one gives null. The cast relies on object being the first member of EngineString.
    // The lock ends with this call, so the caller must keep the string from being deleted while
    // using the result.
    return Strings().count(text) ? reinterpret_cast<EngineString*>(text) : nullptr;
}

RECTL* ExtraRectsOf(STROBJ* text) {
    EngineString* string = StringOf(text);
    // An empty first rectangle is the mark of a string without lines, as AddLines leaves it.
    return string && !IsEmpty(string->lines[0]) ? string->lines : nullptr;
}

}  // namespace tavl::platform

using namespace tavl::platform;

void STROBJ_vEnumStart(STROBJ* pstro) {
    // Makes the next STROBJ_bEnum hand out the whole string again.
    if (EngineString* text = StringOf(pstro)) text->enumerated = false;
}

BOOL STROBJ_bEnum(STROBJ* pstro, ULONG* pc, GLYPHPOS** ppgpos) {
    EngineString* text = StringOf(pstro);
    if (!text || !pc || !ppgpos) return FALSE;
    // One batch holds the whole string.
    *pc = text->enumerated ? 0 : static_cast<ULONG>(text->positions.size());
    *ppgpos = text->positions.data();
    // FALSE says that no further batch follows, not that the call failed. Another call without
    // STROBJ_vEnumStart gets a count of zero.
    text->enumerated = true;
    return FALSE;
}

BOOL XFORMOBJ_bApplyXform(XFORMOBJ* pxo, ULONG iMode, ULONG cPoints, LPVOID pvIn, LPVOID pvOut) {
    EngineXform* transform = XformOf(pxo);
    // The comparison refuses modes above XF_INV_FXTOL, the highest one handled here.
    if (!transform || !pvIn || !pvOut || iMode > XF_INV_FXTOL) return FALSE;
    const XFORML& m = transform->matrix;
    const bool inverse = iMode == XF_INV_LTOL || iMode == XF_INV_FXTOL;
    // Computed in double so that the products of the float elements are not rounded before the
    // subtraction. A zero determinant has no inverse, but the forward modes still work with it.
    const double determinant = static_cast<double>(m.eM11) * m.eM22 - static_cast<double>(m.eM12) * m.eM21;
    if (inverse && determinant == 0) return FALSE;
    for (ULONG i = 0; i < cPoints; ++i) {
        double x;
        double y;
        if (iMode == XF_INV_FXTOL) {
            // The point is copied before its output slot is written, so pvIn and pvOut may be the
            // same array.
            const POINTFIX in = static_cast<const POINTFIX*>(pvIn)[i];
            x = in.x / kFixUnit;
            y = in.y / kFixUnit;
        } else {
            const POINTL in = static_cast<const POINTL*>(pvIn)[i];
            x = in.x;
            y = in.y;
        }
        double ox;
        double oy;
        if (inverse) {
            // The inverse takes the offset off before undoing the matrix. With eM11 = 2, eM22 = 4,
            // eDx = 10 and the rest 0, (30, 8) becomes (20, 8) and then (20 * 4 / 8, 8 * 2 / 8) =
            // (10, 2), which the forward branch maps back to (30, 8).
            x -= m.eDx;
            y -= m.eDy;
            ox = (x * m.eM22 - y * m.eM21) / determinant;
            oy = (y * m.eM11 - x * m.eM12) / determinant;
        } else {
            ox = x * m.eM11 + y * m.eM21 + m.eDx;
            oy = x * m.eM12 + y * m.eM22 + m.eDy;
        }
        // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives
        // -3.
        auto whole = [](double v) { return static_cast<LONG>(std::clamp(std::lround(v), -0x7FFFFFFFL, 0x7FFFFFFFL)); };
        if (iMode == XF_LTOFX) {
            static_cast<POINTFIX*>(pvOut)[i] = {whole(ox * kFixUnit), whole(oy * kFixUnit)};
        } else {
            static_cast<POINTL*>(pvOut)[i] = {whole(ox), whole(oy)};
        }
    }
    return TRUE;
}

BOOL EngTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra, RECTL* prclOpaque,
                BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX) {
    EngineFont* font = FontOf(pfo);
    EngineString* text = StringOf(pstro);
    if (!IsDrawableBitmap(pso) || !font || !text) return FailInvalid();
    const POINTL origin = pptlOrg ? *pptlOrg : POINTL{0, 0};
    // The background goes first, then the glyphs, then the extra rectangles, as each paints over
    // what lies beneath it.
    if (prclOpaque && pboOpaque) PaintRect(pso, pco, pboOpaque, origin, *prclOpaque);
    // Without a foreground brush the call succeeds with the background alone; the extra rectangles
    // are not drawn either.
    if (!pboFore) return TRUE;
    const ULONG bits = BitsPerPixel(pso->iBitmapFormat);
    EngineBrush* foreground = BrushOf(pboFore);
    for (const GLYPHPOS& position : text->positions) {
        // The glyph stays valid only until the next GlyphBitsOf for this font, so it is used up
        // within this turn of the loop. One that cannot be rendered is skipped and the rest of the
        // string is still drawn.
        EngineGlyph* glyph = GlyphBitsOf(*font, position.hg);
        if (!glyph) continue;
        const auto* image = reinterpret_cast<const GLYPHBITS*>(glyph->bits.data());
        // Glyph rows are one bit per pixel and padded to whole bytes only: a glyph 10 pixels wide
        // takes 2 bytes a row.
        const LONG rowBytes = (image->sizlBitmap.cx + 7) / 8;
        const LONG left = position.ptl.x + image->ptlOrigin.x;
        const LONG top = position.ptl.y + image->ptlOrigin.y;
        // Only the box is clipped; left and top keep the glyph's unclipped corner, so the source
        // row and column stay right when part of the glyph is cut off.
        const RECTL box = ClipToSurface(pso, pco, {left, top, left + image->sizlBitmap.cx, top + image->sizlBitmap.cy});
        for (LONG y = box.top; y < box.bottom; ++y) {
            const uint8_t* source = image->aj + static_cast<ptrdiff_t>(y - top) * rowBytes;
            uint8_t* row = ScanLine(pso, y);
            for (LONG x = box.left; x < box.right; ++x) {
                const LONG column = x - left;
                // The leftmost pixel is the highest bit: column 10 is in byte 1 under the mask
                // 0x80 >> 2 = 0x20. The bit is tested first, so clear pixels skip the clip test.
                if ((source[column >> 3] & (0x80 >> (column & 7))) == 0 || !InsideClip(pco, x, y)) continue;
                SetPixel(row, x, bits, foreground ? BrushPixel(*foreground, x, y, origin) : pboFore->iSolidColor);
            }
        }
    }
    // The array has no count: it ends at the first rectangle without width or height, which
    // AddLines provides.
    for (RECTL* extra = prclExtra; extra && extra->left != extra->right && extra->top != extra->bottom; ++extra) {
        PaintRect(pso, pco, pboFore, origin, *extra);
    }
    return TRUE;
}

LPVOID EngFindResource(HANDLE h, int iName, int iType, ULONG* pulSize) {
    // Cleared first, so a resource that is not found or cannot be loaded leaves a size of zero.
    if (pulSize) *pulSize = 0;
    const auto module = static_cast<HMODULE>(h);
    HRSRC found = FindResourceExW(module, MAKEINTRESOURCEW(iType), MAKEINTRESOURCEW(iName), kUsEnglish);
    if (!found) found = FindResourceExW(module, MAKEINTRESOURCEW(iType), MAKEINTRESOURCEW(iName), 0);
    if (!found) return nullptr;
    LPVOID bytes = LockResource(LoadResource(module, found));
    if (bytes && pulSize) *pulSize = SizeofResource(module, found);
    return bytes;
}

void EngUnicodeToMultiByteN(LPSTR MultiByteString, ULONG MaxBytesInMultiByteString, ULONG* BytesInMultiByteString,
                            LPCWSTR UnicodeString, ULONG BytesInUnicodeString) {
    ULONG written = 0;
    if (MultiByteString && UnicodeString) {
        // In the machine's ANSI code page, unit by unit, so a short output ends before a whole
        // character (no error, as documented).
        for (ULONG unit = 0; unit < BytesInUnicodeString / 2; ++unit) {
            char bytes[4];
            const int length = WideCharToMultiByte(CP_ACP, 0, UnicodeString + unit, 1, bytes,
                                                   sizeof bytes, nullptr, nullptr);
            // A character is written whole or not at all: with room for 3 bytes, the second of two
            // double-byte characters does not fit and written stays 2. No terminating zero is
            // added.
            if (length <= 0 || written + static_cast<ULONG>(length) > MaxBytesInMultiByteString) break;
            std::memcpy(MultiByteString + written, bytes, static_cast<size_t>(length));
            written += static_cast<ULONG>(length);
        }
    }
    // Set on every path, to zero when either string pointer is null.
    if (BytesInMultiByteString) *BytesInMultiByteString = written;
}

namespace tavl::engine {

namespace {

// The string's glyphs placed from the baseline's start: by each glyph's advance (a device font's from
// its driver); in a fixed-pitch font by one whole step. A vertical face's line runs along its
// escapement like any other. Answers the string's end along its baseline (1/64 pixels) and, for a
// fixed-pitch font, the step as its increment.
struct Layout {
    long endX = 0, endY = 0;
    // Zero unless the fixed step was used, which tells the reader of ulCharInc that the glyphs
    // have no common increment.
    ULONG increment = 0;
};
// The string must hold at least one position, as front() is read; CreateString refuses empty codes
// for that. deviceSteps is either empty or has an entry for each position.
Layout PlaceGlyphs(EngineFont& font, EngineString& string, POINTL baseline, const std::vector<GlyphStep>& deviceSteps) {
    Layout layout;
    const bool horizontal = font.escapementTenths == 0;
    const bool fromFace = deviceSteps.empty();  // a device font's driver gives its own advances
    long step = 0;
    if (fromFace && horizontal && font.fixedPitch) {
        EngineGlyph* glyph = GlyphBitsOf(font, string.positions.front().hg);
        // The first glyph's advance stands for all of them, rounded to whole pixels: 615 / 64
        // gives (615 + 32) >> 6 = 10. A step of zero, from a missing glyph or a tiny or negative
        // advance, falls back to placing by each glyph's own advance.
        step = glyph ? std::max(0L, (glyph->advanceX + 32) >> 6) : 0;
    }
    for (size_t i = 0; i < string.positions.size(); ++i) {
        GLYPHPOS& position = string.positions[i];
        if (step != 0) {
            const auto along = static_cast<LONG>(static_cast<long>(i) * step);
            position.ptl = POINTL{baseline.x + along, baseline.y};
            continue;
        }
        // Only the place is rounded; the running end keeps its 1/64 fractions so that errors do
        // not add up. Advances of 608 (9.5 pixels) put the first glyphs at 0, 10 and 19.
        position.ptl = {baseline.x + static_cast<LONG>((layout.endX + 32) >> 6),
                        baseline.y + static_cast<LONG>((layout.endY + 32) >> 6)};
        if (!deviceSteps.empty()) {
            layout.endX += deviceSteps[i].advanceX;
            layout.endY += deviceSteps[i].advanceY;
        } else if (EngineGlyph* glyph = GlyphBitsOf(font, position.hg)) {
            // A glyph that cannot be rendered adds no advance, so the next one takes the same
            // place.
            layout.endX += glyph->advanceX;
            layout.endY += glyph->advanceY;
        }
    }
    if (step != 0) {
        // Back to 1/64 pixels, the unit the readers of Layout expect: 3 glyphs with a step of 10
        // give 30 << 6 = 1920.
        const long along = (static_cast<long>(string.positions.size()) * step) << 6;
        layout.endX = along;
        layout.increment = static_cast<ULONG>(step);
    }
    return layout;
}

// The background: the string's cell from the baseline's start to its end, ascent to descent,
// turned with the text.
RECTL Background(const EngineFont& font, POINTL baseline, const Layout& layout) {
    const double a = font.ascentPixels;
    const double d = font.descentPixels;
    const double radians = font.escapementTenths / 10.0 * std::numbers::pi / 180.0;
    // The unit vector from the baseline towards the ascent, with device y down: (0, -1) for level
    // text and (-1, 0) at 900 tenths, where the line runs upwards.
    const double upX = -std::sin(radians);
    const double upY = -std::cos(radians);
    const double endX = layout.endX / 64.0;
    const double endY = layout.endY / 64.0;
    // The cell's four corners relative to the baseline's start. Level text with ascent 12, descent
    // 3 and endX 1920 spans x from 0 to 30 and y from -12 to 3.
    const double xs[4] = {upX * a, endX + upX * a, -upX * d, endX - upX * d};
    const double ys[4] = {upY * a, endY + upY * a, -upY * d, endY - upY * d};
    const auto [minX, maxX] = std::minmax_element(std::begin(xs), std::end(xs));
    const auto [minY, maxY] = std::minmax_element(std::begin(ys), std::end(ys));
    // Rounded outwards, so that the rectangle covers the turned cell entirely.
    return {baseline.x + static_cast<LONG>(std::floor(*minX)), baseline.y + static_cast<LONG>(std::floor(*minY)),
            baseline.x + static_cast<LONG>(std::ceil(*maxX)), baseline.y + static_cast<LONG>(std::ceil(*maxY))};
}

// The underline and strike-out of a horizontal string, from the baseline's start to its end.
void AddLines(const EngineFont& font, POINTL baseline, const Layout& layout, EngineString& string) {
    // For turned text the rectangles stay as they were, which in a new string means empty.
    if (font.escapementTenths != 0) return;
    const LONG right = baseline.x + static_cast<LONG>((layout.endX + 32) >> 6);
    size_t count = 0;
    if (font.underline) {
        const LONG top = baseline.y + font.underlineTop;
        string.lines[count++] = {baseline.x, top, right, top + font.lineThickness};
    }
    if (font.strikeOut) {
        const LONG top = baseline.y + font.strikeOutTop;
        string.lines[count++] = {baseline.x, top, right, top + font.strikeOutThickness};
    }
    // At most two of the three slots are filled, so there is room for the ending rectangle. It
    // also ends the list properly when PlaceTextString calls this again on the same string.
    string.lines[count] = {};
}

// A string of the glyphs with the codes (characters, or the indices themselves) the driver reads.
STROBJ* CreateString(FONTOBJ* font, std::u16string_view codes, const std::vector<HGLYPH>& glyphs, POINTL baseline,
                     FLONG kind, const std::vector<GlyphStep>& deviceSteps = {}) {
    EngineFont* engineFont = FontOf(font);
    if (!engineFont || codes.empty() || codes.size() > kMaxStringUnits) return nullptr;
    auto* string = new (std::nothrow) EngineString;
    if (!string) return nullptr;
    string->text.assign(codes);
    string->positions.resize(codes.size());
    // The glyphs must be at least as many as the codes; both callers build one for each code.
    for (size_t i = 0; i < codes.size(); ++i) string->positions[i].hg = glyphs[i];
    // Placing comes before the background and the lines, as both are measured from the end it
    // finds.
    const Layout layout = PlaceGlyphs(*engineFont, *string, baseline, deviceSteps);
    string->object.rclBkGround = Background(*engineFont, baseline, layout);
    AddLines(*engineFont, baseline, layout, *string);
    string->object.cGlyphs = static_cast<ULONG>(codes.size());
    string->object.flAccel = kind | SO_FLAG_DEFAULT_PLACEMENT;
    if (engineFont->escapementTenths == 0) string->object.flAccel |= SO_HORIZONTAL;
    string->object.ulCharInc = layout.increment;
    // This pointer and pwszOrg lead into the string's own vector and text, so neither may be
    // resized or replaced while the string lives.
    string->object.pgp = string->positions.data();
    string->object.pwszOrg = reinterpret_cast<LPWSTR>(string->text.data());
    std::lock_guard<std::mutex> guard(StringsLock());
    // Entered only when complete, so that StringOf cannot hand out a half-built string to another
    // thread.
    Strings().insert(string);
    return &string->object;
}

}  // namespace

STROBJ* CreateTextString(FONTOBJ* font, std::u16string_view text, POINTL baseline) {
    EngineFont* engineFont = FontOf(font);
    if (!engineFont || text.size() > kMaxStringUnits) return nullptr;
    // A device font's glyphs and advances come from its driver, the others' from the face.
    std::vector<GlyphStep> steps;
    // When the driver refuses, no string is made; the face's glyphs are not used in its place.
    if (engineFont->device && !DeviceGlyphSteps(*engineFont, text, &steps)) return nullptr;
    std::vector<HGLYPH> glyphs;
    for (size_t i = 0; i < text.size(); ++i) {
        // One glyph for each UTF-16 unit, which keeps glyphs, steps and codes matched by index.
        glyphs.push_back(engineFont->device ? steps[i].handle : fonts::GlyphIndexOf(engineFont->role, text[i]));
    }
    return CreateString(font, text, glyphs, baseline, 0, steps);
}

std::u16string GlyphIndicesOf(FONTOBJ* font, std::u16string_view text) {
    EngineFont* engineFont = FontOf(font);
    std::u16string indices;
    if (!engineFont) return indices;
    for (size_t at = 0; at < text.size(); ++at) {
        char32_t character = text[at];
        // A surrogate pair is one character beyond the basic plane, one glyph.
        if (character >= 0xD800 && character <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
            text[at + 1] <= 0xDFFF) {
            // 0xD83D with 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The ++at consumes the
            // second half, so the result can be shorter than the text. A half without its partner
            // is looked up as it stands.
            character = 0x10000 + ((character - 0xD800) << 10) + (text[++at] - 0xDC00);
        }
        indices.push_back(static_cast<char16_t>(fonts::GlyphIndexOf(engineFont->role, character)));
    }
    return indices;
}

STROBJ* CreateGlyphIndexString(FONTOBJ* font, std::u16string_view glyphIndices, POINTL baseline) {
    if (glyphIndices.size() > kMaxStringUnits) return nullptr;
    const std::vector<HGLYPH> glyphs(glyphIndices.begin(), glyphIndices.end());
    // The flag tells the driver that the codes are glyph indices. No device steps are passed, so
    // PlaceGlyphs takes the advances from GlyphBitsOf.
    return CreateString(font, glyphIndices, glyphs, baseline, SO_GLYPHINDEX_TEXTOUT);
}

// Moves the glyphs of an existing string to the caller's spacing. The advances are whole pixels
// along the baseline, and the array must have one for each position, as its length is not known
// here.
BOOL PlaceTextString(FONTOBJ* font, STROBJ* text, POINTL baseline, const INT* advances) {
    EngineFont* engineFont = FontOf(font);
    EngineString* string = StringOf(text);
    if (!engineFont || !string || !advances) return FALSE;
    const double radians = engineFont->escapementTenths / 10.0 * std::numbers::pi / 180.0;
    const double cosine = std::cos(radians), sine = std::sin(radians);
    double along = 0;
    for (size_t i = 0; i < string->positions.size(); ++i) {
        // Each place is rounded from the running total, not from the place before it. The y part
        // is subtracted because device y grows downwards: at 900 tenths an advance of 10 puts the
        // next glyph 10 pixels above.
        string->positions[i].ptl = {baseline.x + static_cast<LONG>(std::lround(along * cosine)),
                                    baseline.y - static_cast<LONG>(std::lround(along * sine))};
        along += advances[i];
    }
    // Neither the font's default places nor one increment hold any more.
    string->object.flAccel &= ~SO_FLAG_DEFAULT_PLACEMENT;
    string->object.ulCharInc = 0;
    Layout layout;
    // Scaled to the 1/64 pixels of Layout, so that the background and the lines follow the new
    // length.
    layout.endX = std::lround(along * cosine * 64);
    layout.endY = -std::lround(along * sine * 64);
    string->object.rclBkGround = Background(*engineFont, baseline, layout);
    AddLines(*engineFont, baseline, layout, *string);
    return TRUE;
}

void DeleteTextString(STROBJ* text) {
    // StringOf takes the same mutex, which is not recursive, so it must finish before the guard
    // below is taken. An unknown or already deleted string is ignored.
    EngineString* found = StringOf(text);
    if (!found) return;
    {
        std::lock_guard<std::mutex> guard(StringsLock());
        Strings().erase(found);
    }
    // Deleted after leaving the set, so a later lookup of this address fails instead of reaching
    // freed memory.
    delete found;
}

}  // namespace tavl::engine
