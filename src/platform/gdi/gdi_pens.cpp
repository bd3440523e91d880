// Pens: CreatePen and ExtCreatePen, with their styles, ends and joins, and the dashes a style draws.
#include "gdi/gdi_pens.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace tavl::platform {
namespace {

// The predefined styles' dashes and gaps: a cosmetic pen's in style units (a display's step of 3
// pixels draws a dash of 18 pixels), a power of two long each, so that a printer's 32-bit dash
// pattern repeats them; a geometric pen's in its widths, as Windows draws wide dashes.
struct StyleRow {
    int style;
    std::vector<uint32_t> cosmetic;
    std::vector<uint32_t> geometric;
};
const std::vector<StyleRow>& StyleRows() {
    static const std::vector<StyleRow> rows = {
        {PS_DASH, {6, 2}, {3, 1}},
        {PS_DOT, {1, 1}, {1, 1}},
        {PS_DASHDOT, {3, 2, 1, 2}, {3, 1, 1, 1}},
        {PS_DASHDOTDOT, {3, 1, 1, 1, 1, 1}, {3, 1, 1, 1, 1, 1}},
    };
    return rows;
}

// The widest pen: the widest line the printer's line records hold (a line that wide covers any
// page, so a wider pen draws the same at this width).
constexpr int kMaxPenWidth = 32767;
constexpr DWORD kMaxUserStyles = 16;
constexpr DWORD kKnownBits = PS_STYLE_MASK | PS_ENDCAP_MASK | PS_JOIN_MASK | PS_TYPE_MASK;

bool IsDashed(int style) { return style >= PS_DASH && style <= PS_DASHDOTDOT; }

HPEN InsertPen(GdiPen pen) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    return reinterpret_cast<HPEN>(table.Insert(std::move(pen)));
}

HPEN Refused() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

}  // namespace

std::vector<uint32_t> PenDashes(const GdiPen& pen) {
    if (pen.style == PS_USERSTYLE) return pen.dashes;
    if (pen.style == PS_ALTERNATE) return {1, 1};
    for (const StyleRow& row : StyleRows()) {
        if (row.style != pen.style) continue;
        if (!IsGeometricPen(pen)) return row.cosmetic;
        std::vector<uint32_t> dashes = row.geometric;
        for (uint32_t& dash : dashes) dash *= static_cast<uint32_t>(std::max(pen.width, 1));
        return dashes;
    }
    return {};
}

}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

WINAPI_EXPORT HPEN CreatePen(int style, int width, COLORREF color) {
    GdiPen pen;
    pen.width = std::clamp(width, 1, kMaxPenWidth);
    pen.color = color;
    // A pen wider than a dot is geometric, round-ended and round-joined, and never dashed.
    pen.kind = width > 1 ? PS_GEOMETRIC : PS_COSMETIC;
    pen.style = style == PS_NULL ? PS_NULL : IsDashed(style) && width <= 1 ? style : PS_SOLID;
    return InsertPen(std::move(pen));
}

WINAPI_EXPORT HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount,
                                const DWORD* styles) {
    const DWORD type = style & PS_TYPE_MASK, endCap = style & PS_ENDCAP_MASK, join = style & PS_JOIN_MASK;
    const int kind = static_cast<int>(style & PS_STYLE_MASK);
    if (!brush || (style & ~kKnownBits) || (type != PS_COSMETIC && type != PS_GEOMETRIC) ||
        endCap > PS_ENDCAP_FLAT || join > PS_JOIN_MITER || kind > PS_ALTERNATE ||
        (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL && brush->lbStyle != BS_HATCHED &&
         brush->lbStyle != BS_PATTERN && brush->lbStyle != BS_DIBPATTERNPT)) {
        return Refused();
    }
    const bool geometric = type == PS_GEOMETRIC;
    // A cosmetic pen is one dot wide, of a solid colour, without ends or joins; alternate dots are
    // its own.
    if (!geometric && (width != 1 || brush->lbStyle != BS_SOLID || endCap != 0 || join != 0)) return Refused();
    if (geometric && (kind == PS_ALTERNATE || width > static_cast<DWORD>(kMaxPenWidth))) return Refused();
    if (kind == PS_USERSTYLE) {
        if (!styles || styleCount == 0 || styleCount > kMaxUserStyles ||
            std::all_of(styles, styles + styleCount, [](DWORD entry) { return entry == 0; })) {
            return Refused();
        }
    } else if (styleCount != 0 || styles) {
        return Refused();
    }
    // A geometric pen paints with any brush: a hatch in the brush's colour, or a pattern.
    std::optional<GdiBrush> paint = GdiBrush{};
    switch (brush->lbStyle) {
        case BS_HATCHED: paint = HatchBrushOf(static_cast<int>(brush->lbHatch), brush->lbColor); break;
        case BS_PATTERN: paint = PatternBrushOf(reinterpret_cast<HBITMAP>(brush->lbHatch)); break;
        case BS_DIBPATTERNPT:
            paint = DibPatternBrushOf(reinterpret_cast<const void*>(brush->lbHatch), LOWORD(brush->lbColor));
            break;
        default: paint->color = brush->lbColor; break;
    }
    if (!paint) return nullptr;
    GdiPen pen;
    pen.brush = std::move(*paint);
    pen.style = brush->lbStyle == BS_NULL ? PS_NULL : kind;
    pen.width = std::max<int>(static_cast<int>(width), 1);
    pen.color = brush->lbColor;
    pen.kind = type | endCap | join;
    if (kind == PS_USERSTYLE) pen.dashes.assign(styles, styles + styleCount);
    return InsertPen(std::move(pen));
}

}  // extern "C"
