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

constexpr size_t kMaxStringUnits = 4096;
constexpr WORD kUsEnglish = 1033;

std::mutex& StringsLock() {
    static auto* lock = new std::mutex;
    return *lock;
}
std::set<const void*>& Strings() {
    static auto* strings = new std::set<const void*>;
    return *strings;
}

// Whether the point lies inside the clip's region (no clip or a trivial one: everywhere).
bool InsideClip(CLIPOBJ* clip, LONG x, LONG y) {
    if (!clip || clip->iDComplexity == DC_TRIVIAL) return true;
    const RECTL& bounds = clip->rclBounds;
    if (x < bounds.left || x >= bounds.right || y < bounds.top || y >= bounds.bottom) return false;
    EngineClip* engineClip = ClipOf(clip);
    if (!engineClip || engineClip->rects.empty() || clip->iDComplexity == DC_RECT) return true;
    return std::any_of(engineClip->rects.begin(), engineClip->rects.end(), [&](const RECTL& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    });
}

// Paints the rectangle's pixels inside the surface and clip with the brush.
void PaintRect(SURFOBJ* surface, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL origin, const RECTL& rect) {
    const ULONG bits = BitsPerPixel(surface->iBitmapFormat);
    const RECTL cut = ClipToSurface(surface, clip, rect);
    if (IsEmpty(cut)) return;
    EngineBrush* engineBrush = BrushOf(brush);
    for (LONG y = cut.top; y < cut.bottom; ++y) {
        uint8_t* row = ScanLine(surface, y);
        for (LONG x = cut.left; x < cut.right; ++x) {
            if (!InsideClip(clip, x, y)) continue;
            const ULONG colour = engineBrush ? BrushPixel(*engineBrush, x, y, origin) : brush->iSolidColor;
            SetPixel(row, x, bits, colour);
        }
    }
}

}  // namespace

EngineString* StringOf(STROBJ* text) {
    std::lock_guard<std::mutex> guard(StringsLock());
    return Strings().count(text) ? reinterpret_cast<EngineString*>(text) : nullptr;
}

}  // namespace tavl::platform

using namespace tavl::platform;

void STROBJ_vEnumStart(STROBJ* pstro) {
    if (EngineString* text = StringOf(pstro)) text->enumerated = false;
}

BOOL STROBJ_bEnum(STROBJ* pstro, ULONG* pc, GLYPHPOS** ppgpos) {
    EngineString* text = StringOf(pstro);
    if (!text || !pc || !ppgpos) return FALSE;
    // One batch holds the whole string.
    *pc = text->enumerated ? 0 : static_cast<ULONG>(text->positions.size());
    *ppgpos = text->positions.data();
    text->enumerated = true;
    return FALSE;
}

BOOL XFORMOBJ_bApplyXform(XFORMOBJ* pxo, ULONG iMode, ULONG cPoints, LPVOID pvIn, LPVOID pvOut) {
    EngineXform* transform = XformOf(pxo);
    if (!transform || !pvIn || !pvOut || iMode > XF_INV_FXTOL) return FALSE;
    const XFORML& m = transform->matrix;
    const bool inverse = iMode == XF_INV_LTOL || iMode == XF_INV_FXTOL;
    const double determinant = static_cast<double>(m.eM11) * m.eM22 - static_cast<double>(m.eM12) * m.eM21;
    if (inverse && determinant == 0) return FALSE;
    for (ULONG i = 0; i < cPoints; ++i) {
        double x;
        double y;
        if (iMode == XF_INV_FXTOL) {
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
            x -= m.eDx;
            y -= m.eDy;
            ox = (x * m.eM22 - y * m.eM21) / determinant;
            oy = (y * m.eM11 - x * m.eM12) / determinant;
        } else {
            ox = x * m.eM11 + y * m.eM21 + m.eDx;
            oy = x * m.eM12 + y * m.eM22 + m.eDy;
        }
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
    if (prclOpaque && pboOpaque) PaintRect(pso, pco, pboOpaque, origin, *prclOpaque);
    if (!pboFore) return TRUE;
    const ULONG bits = BitsPerPixel(pso->iBitmapFormat);
    EngineBrush* foreground = BrushOf(pboFore);
    for (const GLYPHPOS& position : text->positions) {
        EngineGlyph* glyph = GlyphBitsOf(*font, position.hg);
        if (!glyph) continue;
        const auto* image = reinterpret_cast<const GLYPHBITS*>(glyph->bits.data());
        const LONG rowBytes = (image->sizlBitmap.cx + 7) / 8;
        const LONG left = position.ptl.x + image->ptlOrigin.x;
        const LONG top = position.ptl.y + image->ptlOrigin.y;
        const RECTL box = ClipToSurface(pso, pco, {left, top, left + image->sizlBitmap.cx, top + image->sizlBitmap.cy});
        for (LONG y = box.top; y < box.bottom; ++y) {
            const uint8_t* source = image->aj + static_cast<ptrdiff_t>(y - top) * rowBytes;
            uint8_t* row = ScanLine(pso, y);
            for (LONG x = box.left; x < box.right; ++x) {
                const LONG column = x - left;
                if ((source[column >> 3] & (0x80 >> (column & 7))) == 0 || !InsideClip(pco, x, y)) continue;
                SetPixel(row, x, bits, foreground ? BrushPixel(*foreground, x, y, origin) : pboFore->iSolidColor);
            }
        }
    }
    for (RECTL* extra = prclExtra; extra && extra->left != extra->right && extra->top != extra->bottom; ++extra) {
        PaintRect(pso, pco, pboFore, origin, *extra);
    }
    return TRUE;
}

LPVOID EngFindResource(HANDLE h, int iName, int iType, ULONG* pulSize) {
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
            if (length <= 0 || written + static_cast<ULONG>(length) > MaxBytesInMultiByteString) break;
            std::memcpy(MultiByteString + written, bytes, static_cast<size_t>(length));
            written += static_cast<ULONG>(length);
        }
    }
    if (BytesInMultiByteString) *BytesInMultiByteString = written;
}

namespace tavl::engine {

STROBJ* CreateTextString(FONTOBJ* font, std::u16string_view text, POINTL baseline) {
    EngineFont* engineFont = FontOf(font);
    if (!engineFont || text.empty() || text.size() > kMaxStringUnits) return nullptr;
    // A device font's glyphs and advances come from its driver, the others' from the face.
    std::vector<GlyphStep> steps;
    if (engineFont->device && !DeviceGlyphSteps(*engineFont, text, &steps)) return nullptr;
    auto* string = new (std::nothrow) EngineString;
    if (!string) return nullptr;
    string->text.assign(text);
    string->positions.resize(text.size());
    long penX = 0;  // 1/64 pixels from the baseline origin
    long penY = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const HGLYPH handle = engineFont->device ? steps[i].handle : fonts::GlyphIndexOf(engineFont->role, text[i]);
        GLYPHPOS& position = string->positions[i];
        position.hg = handle;
        position.ptl = {baseline.x + static_cast<LONG>((penX + 32) >> 6), baseline.y + static_cast<LONG>((penY + 32) >> 6)};
        if (engineFont->device) {
            penX += steps[i].advanceX;
            penY += steps[i].advanceY;
        } else if (EngineGlyph* glyph = GlyphBitsOf(*engineFont, handle)) {
            penX += glyph->advanceX;
            penY += glyph->advanceY;
        }
    }
    // The background: the string's cell from the baseline's start to its end, ascent to descent,
    // turned with the text.
    const double radians = engineFont->escapementTenths / 10.0 * std::numbers::pi / 180.0;
    const double upX = -std::sin(radians);
    const double upY = -std::cos(radians);
    const double endX = penX / 64.0;
    const double endY = penY / 64.0;
    const double a = engineFont->ascentPixels;
    const double d = engineFont->descentPixels;
    const double xs[4] = {upX * a, endX + upX * a, -upX * d, endX - upX * d};
    const double ys[4] = {upY * a, endY + upY * a, -upY * d, endY - upY * d};
    const auto [minX, maxX] = std::minmax_element(std::begin(xs), std::end(xs));
    const auto [minY, maxY] = std::minmax_element(std::begin(ys), std::end(ys));
    string->object.rclBkGround = {baseline.x + static_cast<LONG>(std::floor(*minX)),
                                  baseline.y + static_cast<LONG>(std::floor(*minY)),
                                  baseline.x + static_cast<LONG>(std::ceil(*maxX)),
                                  baseline.y + static_cast<LONG>(std::ceil(*maxY))};
    string->object.cGlyphs = static_cast<ULONG>(text.size());
    string->object.flAccel = engineFont->escapementTenths == 0 ? SO_HORIZONTAL : 0;
    string->object.pgp = string->positions.data();
    string->object.pwszOrg = reinterpret_cast<LPWSTR>(string->text.data());
    std::lock_guard<std::mutex> guard(StringsLock());
    Strings().insert(string);
    return &string->object;
}

void DeleteTextString(STROBJ* text) {
    EngineString* found = StringOf(text);
    if (!found) return;
    {
        std::lock_guard<std::mutex> guard(StringsLock());
        Strings().erase(found);
    }
    delete found;
}

}  // namespace tavl::engine
