// Text: TextOutW, DrawTextW and measuring, in the dialog face (fonts/font_faces.h) when the faces
// are installed, else in the built-in 5x8 glyphs. Measuring and drawing take the same glyphs.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "fonts/font_faces.h"
#include "gdi/gdi_font.h"
#include "gdi/gdi_objects.h"

using namespace tavl::platform;

namespace {

// Longest text drawn or measured in one call, in characters.
constexpr size_t kMaxTextLength = 1u << 16;

constexpr RECT kNoClip = {INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};

bool RealFaces() {
    static const bool available = fonts::Available();
    return available;
}

int LineHeight() { return RealFaces() ? fonts::Metrics(fonts::kDialogFont).height : kCellHeight; }

int WidthOf(std::u16string_view line) {
    if (RealFaces()) return fonts::TextWidth(fonts::kDialogFont, line);
    return static_cast<int>(line.size()) * kCellWidth;
}

// The pixel under ink of this coverage (0-255) over what is there.
uint32_t Blend(uint32_t under, uint32_t ink, uint8_t coverage) {
    uint32_t blended = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t a = under >> shift & 0xFF, b = ink >> shift & 0xFF;
        blended |= ((a * (255u - coverage) + b * coverage + 127u) / 255u) << shift;
    }
    return blended;
}

RECT Bounds(const GdiBitmap& surface, RECT clip) {
    return {std::max<LONG>(clip.left, 0), std::max<LONG>(clip.top, 0), std::min<LONG>(clip.right, surface.width),
            std::min<LONG>(clip.bottom, surface.height)};
}

// Draws a line of text with its line's top-left at (x, y), inside clip, in the dialog face.
void DrawFaceGlyphs(GdiBitmap& surface, const DeviceContext& context, int x, int y, std::u16string_view text,
                    RECT clip) {
    const uint32_t ink = PixelOf(context.textColor);
    const RECT bounds = Bounds(surface, clip);
    if (context.backMode == OPAQUE) {
        const long long right = x + static_cast<long long>(WidthOf(text));
        FillPixels(surface,
                   {std::max<LONG>(x, bounds.left), std::max<LONG>(y, bounds.top),
                    static_cast<LONG>(std::min<long long>(right, bounds.right)),
                    std::min<LONG>(y + LineHeight(), bounds.bottom)},
                   PixelOf(context.backColor));
    }
    fonts::DrawLine(fonts::kDialogFont, text, x, y, [&](int px, int py, uint8_t coverage) {
        if (px < bounds.left || px >= bounds.right || py < bounds.top || py >= bounds.bottom) return;
        uint32_t& pixel = surface.Row(py)[px];
        pixel = Blend(pixel, ink, coverage);
    });
}

// Draws text with its first cell's top-left at (x, y), inside clip.
void DrawGlyphs(GdiBitmap& surface, const DeviceContext& context, int x, int y, std::u16string_view text,
                RECT clip) {
    if (RealFaces()) return DrawFaceGlyphs(surface, context, x, y, text, clip);
    const uint32_t ink = PixelOf(context.textColor);
    const RECT bounds = Bounds(surface, clip);
    if (context.backMode == OPAQUE) {
        const long long right = x + static_cast<long long>(text.size()) * kCellWidth;
        FillPixels(surface,
                   {std::max<LONG>(x, bounds.left), std::max<LONG>(y, bounds.top),
                    static_cast<LONG>(std::min<long long>(right, bounds.right)),
                    std::min<LONG>(y + kCellHeight, bounds.bottom)},
                   PixelOf(context.backColor));
    }
    for (char16_t character : text) {
        if (x >= bounds.right) break;
        const GlyphColumns& glyph = GlyphOf(character);
        for (int column = 0; column < kGlyphWidth; ++column) {
            const int px = x + column;
            if (px < bounds.left || px >= bounds.right) continue;
            for (int row = 0; row < kGlyphHeight; ++row) {
                const int py = y + row;
                if ((glyph[static_cast<size_t>(column)] >> row & 1) && py >= bounds.top && py < bounds.bottom) {
                    surface.Row(py)[px] = ink;
                }
            }
        }
        x += kCellWidth;
    }
}

// The text a count stands for: -1 for NUL-terminated; bounded by kMaxTextLength.
std::u16string_view TextOf(LPCWSTR text, int count) {
    if (!text) return {};
    size_t length = 0;
    if (count < 0) {
        while (length < kMaxTextLength && text[length]) ++length;
    } else {
        length = std::min(static_cast<size_t>(count), kMaxTextLength);
    }
    return {text, length};
}

// The lines DrawTextW lays out: split at line breaks unless single-line, '&' prefixes taken out
// ("&&" stays one '&') unless DT_NOPREFIX.
std::vector<std::u16string> LinesOf(std::u16string_view text, UINT format) {
    std::vector<std::u16string> lines(1);
    for (size_t at = 0; at < text.size(); ++at) {
        const char16_t character = text[at];
        if (character == u'\r') continue;
        if (character == u'\n') {
            if (!(format & DT_SINGLELINE)) lines.emplace_back();
            continue;
        }
        if (character == u'&' && !(format & DT_NOPREFIX)) {
            if (at + 1 < text.size() && text[at + 1] == u'&') ++at;
            else continue;
        }
        lines.back() += character;
    }
    return lines;
}

}  // namespace

extern "C" {

WINAPI_EXPORT BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
    if (count < 0 || (count > 0 && !text)) return FALSE;
    return WithSurface(dc, [&](DeviceContext& context, GdiBitmap& surface) -> BOOL {
        DrawGlyphs(surface, context, x, y, TextOf(text, count), kNoClip);
        return TRUE;
    });
}

WINAPI_EXPORT BOOL GetTextExtentPoint32W(HDC, LPCWSTR text, int count, SIZE* size) {
    if (count < 0 || !size || (count > 0 && !text)) return FALSE;
    *size = {WidthOf(TextOf(text, count)), LineHeight()};
    return TRUE;
}

WINAPI_EXPORT int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format) {
    if (!rect) return 0;
    const std::vector<std::u16string> lines = LinesOf(TextOf(text, count), format);
    const int lineHeight = LineHeight();
    const int height = static_cast<int>(lines.size()) * lineHeight;
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const std::u16string& line : lines) widest = std::max(widest, WidthOf(line));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    return WithSurface(dc, [&](DeviceContext& context, GdiBitmap& surface) -> int {
        int y = rect->top;
        if (format & DT_SINGLELINE) {
            if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
            else if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
        }
        for (const std::u16string& line : lines) {
            int x = rect->left;
            if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - WidthOf(line)) / 2;
            else if (format & DT_RIGHT) x = rect->right - WidthOf(line);
            DrawGlyphs(surface, context, x, y, line, *rect);
            y += lineHeight;
        }
        return height;
    });
}

}  // extern "C"
