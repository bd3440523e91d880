// The drawing calls of a printer context's page as records: each holds what the call took when it
// was made (paint, clip, colours, pixels, characters), so that it can be played on a surface at
// EndPage, written into a spool file and read back from one by the print processor.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/engine/engine_host_control.h"

namespace tavl::platform::printing {

// The clip of a call in page dots: no clip, or its rectangles (none: everything hidden).
struct PageClip {
    bool clipped = false;
    std::vector<RECTL> rects;
};

// An outline filled with the brush and stroked with the pen: lines, or Bézier curves of three
// points each after the first. A path of several figures starts a new one at each index of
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
    ULONG penColour = 0;  // 0x00RRGGBB, as every colour of a record
    bool fill = false;
    ULONG brushColour = 0;
    PageClip clip;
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
};

using PageRecord = std::variant<ShapeRecord, ImageRecord, FillRecord, TextRecord>;

// A page rectangle moved to the surface whose top left lies at origin.
inline RECTL MovedToSurface(RECTL r, POINTL origin) {
    return {r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}

// Plays a record on the surface whose top left lies at origin on the page, through the engine's
// calls (which reach the driver's hooks); false when a call failed. A call whose clip hides
// everything draws nothing and succeeds.
bool PlayShape(const ShapeRecord& shape, SURFOBJ* surface, POINTL origin);
bool PlayImage(const ImageRecord& image, SURFOBJ* surface, POINTL origin);
bool PlayFill(const FillRecord& fill, SURFOBJ* surface, POINTL origin);
bool PlayText(const TextRecord& text, SURFOBJ* surface, POINTL origin);
bool PlayPageRecord(const PageRecord& record, SURFOBJ* surface, POINTL origin);

}  // namespace tavl::platform::printing
