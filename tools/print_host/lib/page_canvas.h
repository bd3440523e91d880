// Drawing on a page as an application does through GDI: the engine host's drawing calls on the
// printer's surface (the device surface of vector mode, or each band of raster mode), in page
// coordinates (dots), with a current brush, pen and clip.
#pragma once

#include <string>
#include <vector>

#include "fixture_images.h"
#include "platform/engine/winddi.h"
#include "platform/engine/winddi_path.h"

namespace tavl::printhost {

// The font text is drawn in: a face name, the em height in dots, the escapement in degrees.
struct TextFont {
    std::u16string face = u"Arial";
    LONG size = 100;
    LONG angle = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

struct Pen {
    LONG width = 0;                 // dots; 0 is a cosmetic (one-dot) line
    ULONG colour = 0;               // 0x00RRGGBB
    std::vector<LONG> style;        // dash and gap lengths (dots for a wide line, style units for a cosmetic one)
    ULONG endCap = ENDCAP_ROUND;
    ULONG join = JOIN_ROUND;
};

class PageCanvas {
public:
    // The surface and the page position of its top left (the band's origin; 0, 0 for a whole page).
    PageCanvas(SURFOBJ* surface, POINTL origin);
    ~PageCanvas();
    PageCanvas(const PageCanvas&) = delete;
    PageCanvas& operator=(const PageCanvas&) = delete;

    void SolidBrush(ULONG colour);
    void HatchBrush(ULONG hatch, ULONG foreground, ULONG background);
    // A pattern brush of a fixture image; false when it cannot be made.
    bool PatternBrush(const FixtureImage& image);
    void SetPen(const Pen& pen) { pen_ = pen; }
    // The clip: the union of the rectangles (page dots); none for an empty list.
    void Clip(const std::vector<RECTL>& rects);

    // A rectangle through the brush with a ROP3 (0xF0 paints it, 0x00 black, 0xFF white, ...).
    bool Blit(RECTL rect, uint8_t rop3);
    // A cosmetic one-dot line in the pen's colour (the engine's line call).
    bool LineTo(LONG x1, LONG y1, LONG x2, LONG y2);
    // Lines through the points (closed: back to the first) stroked with the pen.
    bool Polyline(const std::vector<POINTL>& points, bool closed);
    // The polygon filled with the brush (winding or alternate), and stroked with the pen when asked.
    bool Polygon(const std::vector<POINTL>& points, bool winding, bool stroke);
    // Cubic Bézier curves from the first point, three points each, stroked with the pen.
    bool Curves(const std::vector<POINTL>& points);
    // The image at the rectangle: copied at its own size, stretched (and mirrored by an inverted
    // rectangle) otherwise.
    bool Image(const FixtureImage& image, RECTL rect);
    // The image through the brush with a ROP3: copied at its own size, stretched otherwise.
    bool ImageRop(const FixtureImage& image, RECTL rect, uint8_t rop3);
    void SetFont(const TextFont& font);
    // The text in the font and the pen's colour, its baseline starting at (x, y).
    bool Text(LONG x, LONG y, const std::u16string& text);
    // The same text drawn by the font's glyph indices, as an application draws the indices it got
    // for its characters (ETO_GLYPH_INDEX).
    bool GlyphText(LONG x, LONG y, const std::u16string& text);

private:
    RECTL ToSurface(RECTL page) const;
    PATHOBJ* PathOf(const std::vector<POINTL>& points, bool closed, bool curves) const;
    LINEATTRS LineAttributes(std::vector<FLOAT_LONG>& style) const;
    BRUSHOBJ* PenBrush();
    // The realized text font, made on first use; null when it cannot be.
    FONTOBJ* Font();
    // Draws the string (made for the realized font) and deletes it.
    bool DrawString(STROBJ* string);

    SURFOBJ* surface_;
    POINTL origin_;
    POINTL brushOrigin_;
    BRUSHOBJ* brush_ = nullptr;
    BRUSHOBJ* penBrush_ = nullptr;
    ULONG penBrushColour_ = 0;
    CLIPOBJ* clip_ = nullptr;
    Pen pen_;
    TextFont textFont_;
    FONTOBJ* font_ = nullptr;  // the realized text font, made on first use
};

}  // namespace tavl::printhost
