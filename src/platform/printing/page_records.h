// The drawing calls of a printer context's page as records: each holds what the call took when it
// was made (paint, clip, colours, pixels, characters), so that it can be played on a surface at
// EndPage, written into a spool file and read back from one by the print processor.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "gdi/gdi_objects.h"
#include "platform/engine/engine_host_control.h"
#include "platform/gdi/wingdi.h"

namespace tavl::platform::printing {

// How the colours of a call are managed (SetICMMode): not at all, on the host (the brushes and
// colour translations say BR_HOST_ICM and XO_HOST_ICM) or by the device (BR_DEVICE_ICM, XO_DEVICE_ICM).
enum class ColourManagement : uint32_t { None = 0, Host = 1, Device = 2 };

// A brush as a call took it: one colour, a standard hatch (its colour over the background, or over
// what the page holds where the background mode was TRANSPARENT), or a pattern bitmap in its own format.
struct PageBrush {
    enum class Kind : uint32_t { Solid = 0, Hatch = 1, Pattern = 2 };
    Kind kind = Kind::Solid;
    ULONG colour = 0xFFFFFF;      // the solid colour, or the hatch's lines
    ULONG background = 0xFFFFFF;  // the hatch's gaps
    uint32_t hatch = 0;           // HS_*
    bool gapsLeft = false;        // a hatch whose gaps leave the page as it is
    PackedBitmap pattern;
};
// A solid brush of the colour.
inline PageBrush SolidPageBrush(ULONG colour) {
    PageBrush brush;
    brush.colour = colour;
    return brush;
}

// The clip of a call in page dots: no clip, or its rectangles (none: everything hidden).
struct PageClip {
    bool clipped = false;
    std::vector<RECTL> rects;
};

// An outline filled with the brush and stroked with the pen (each solid, a hatch or a pattern):
// lines, or Bézier curves of three points each after the first. A path of several figures starts a new one at each index of
// figureStarts (ascending, each after the first point; a curve figure's count is 1 + 3k too).
// strokeAndFill: both in one call (StrokeAndFillPath), which reaches the driver as one.
struct ShapeRecord {
    std::vector<POINTL> points;
    std::vector<uint32_t> figureStarts;
    bool curves = false;
    bool closed = false;
    bool strokeAndFill = false;
    bool stroke = false;
    LONG penWidth = 1;
    PageBrush penBrush = SolidPageBrush(0);  // colours 0x00RRGGBB, as every colour of a record
    bool fill = false;
    PageBrush brush = SolidPageBrush(0);
    ColourManagement colours = ColourManagement::None;
    PageClip clip;
    // The pen's type, end cap, join and style (PS_ values) and its own dashes (PS_USERSTYLE); the
    // mix of pen and brush (R2_); a winding fill rather than an alternate one.
    uint32_t penStyle = PS_COSMETIC;
    std::vector<uint32_t> penDashes;
    uint32_t rop2 = R2_COPYPEN;
    bool winding = false;
    // Which figures are closed, one entry each when they differ (empty: all as closed says).
    std::vector<uint8_t> figuresClosed;
};

// How an image reaches the page: stretched into the target (SRCCOPY), copied unstretched
// (a plain-copy BitBlt or SetDIBitsToDevice), or stretched with a raster operation and the brush.
enum class ImageOperation : uint32_t { Stretch = 0, Copy = 1, StretchRop = 2 };

// Pixels (0x00RRGGBB rows, top-down) stretched into the target rectangle.
struct ImageRecord {
    LONG width = 0;
    LONG height = 0;
    std::vector<uint32_t> pixels;
    RECTL target{};
    PageClip clip;
    ImageOperation operation = ImageOperation::Stretch;
    uint32_t rop3 = 0xCC;        // the raster operation of StretchRop
    ULONG brushColour = 0xFFFFFF;  // the brush of a raster operation that reads it
};

// A rectangle filled in one colour.
struct FillRecord {
    RECTL rect{};
    ULONG colour = 0;
    PageClip clip;
};

// A string: its characters (or glyph indices of the font's face), the cell's top left, the caller's
// advances when given, the font (underline and strike-out too) and colours, and what to fill behind it.
struct TextRecord {
    engine::TextFontRequest font;
    int ascent = 0;  // pixels from the cell's top to the baseline
    ULONG textColour = 0;
    ULONG backColour = 0xFFFFFF;
    bool opaqueBackground = true;
    std::u16string text;
    POINTL cellTop{};
    std::vector<INT> advances;  // empty: the font's own
    bool hasOpaqueRect = false;
    RECTL opaqueRect{};
    PageClip clip;
    bool glyphIndices = false;  // text holds glyph indices (ExtTextOutW's ETO_GLYPH_INDEX)
    ColourManagement colours = ColourManagement::None;
};


// Which engine call a blit record is played through, as GDI sends the call it came from: BitBlt,
// PatBlt, MaskBlt and TransparentBlt to DrvBitBlt, a plain unstretched copy to DrvCopyBits, a plain
// stretch to DrvStretchBlt and a stretch with another operation to DrvStretchBltROP.
enum class BlitOperation : uint32_t { BitBlt = 0, CopyBits = 1, StretchBlt = 2, StretchBltRop = 3 };


// A block transfer with its ROP4 (low byte the foreground operation, the next the background one
// where a mask is 0): the target, the brush when the operation reads it, the source bitmap in its
// own format (a paletted one with its colour table, which reaches the driver as the colour
// translation) and its rectangle, and a 1-bit mask.
struct BlitRecord {
    BlitOperation operation = BlitOperation::BitBlt;
    uint32_t rop4 = 0xF0F0;
    RECTL target{};
    bool hasBrush = false;
    PageBrush brush;
    PackedBitmap source;   // empty: none
    RECTL sourceRect{};    // within the source; the copies and blits read from its top left
    PackedBitmap mask;     // 1 bit per pixel; empty: none
    POINTL maskPoint{};
    ColourManagement colours = ColourManagement::None;
    PageClip clip;
};

using PageRecord = std::variant<ShapeRecord, ImageRecord, FillRecord, TextRecord, BlitRecord>;

// A page rectangle moved to the surface whose top left lies at origin.
inline RECTL MovedToSurface(RECTL r, POINTL origin) {
    return {r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}

// The engine's clip of a call's clip in the coordinates of the surface whose top left lies at
// origin (none when the call is not clipped); false when the clip hides everything. The caller
// deletes what it made.
bool MakeClip(const PageClip& clip, POINTL origin, CLIPOBJ*& made);

// Plays a record on the surface whose top left lies at origin on the page, through the engine's
// calls (which reach the driver's hooks); false when a call failed. A call whose clip hides
// everything draws nothing and succeeds.
bool PlayShape(const ShapeRecord& shape, SURFOBJ* surface, POINTL origin);
bool PlayImage(const ImageRecord& image, SURFOBJ* surface, POINTL origin);
bool PlayFill(const FillRecord& fill, SURFOBJ* surface, POINTL origin);
bool PlayText(const TextRecord& text, SURFOBJ* surface, POINTL origin);
bool PlayBlit(const BlitRecord& blit, SURFOBJ* surface, POINTL origin);
bool PlayPageRecord(const PageRecord& record, SURFOBJ* surface, POINTL origin);

}  // namespace tavl::platform::printing
