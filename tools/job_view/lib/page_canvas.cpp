// The page's pixels, its clip and the raster operations.
#include "page_canvas.h"

#include <algorithm>

#include "gr2k/image/grey_level.h"

namespace tavl::view {
namespace {

Rgb GreyOf(Rgb colour) {
    const uint8_t grey = gr::GreyLevel(colour.r, colour.g, colour.b);
    return {grey, grey, grey};
}

}  // namespace

// Boxes that do not meet give a result that is Empty: 0 to 10 with 20 to 30 gives left 20 and
// right 10. Callers test for that before computing sizes.
PixelBox PixelBox::Intersect(const PixelBox& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
}

uint8_t ApplyRop(uint8_t rop, uint8_t pattern, uint8_t source, uint8_t destination) {
    switch (rop) {
        // The driver sends its "all black" and "all white" mixes as 0xFF and 0x00 (the printer's
        // table turns them round against the ternary operation's own meaning), so the printer paints
        // black for 0xFF and white for 0x00.
        case 0xFF: return 0x00;
        case 0x00: return 0xFF;
        // This and the cases below give what the loop would, without its eight steps.
        case 0xCC: return source;
        case 0xF0: return pattern;
        case 0xAA: return destination;
        case 0x88: return source & destination;
        case 0xEE: return source | destination;
        default: break;
    }
    uint8_t result = 0;
    for (int i = 0; i < 8; ++i) {
        // Each set bit i adds the result bits where pattern, source and destination match bits 2,
        // 1 and 0 of i. For rop 0x5A, pattern 0xF0 and destination 0xFF, bits 1 and 3 give 0x0F
        // together and bits 4 and 6 give nothing, so the result is 0x0F for any source.
        if (!(rop >> i & 1)) continue;
        const uint8_t p = i & 4 ? pattern : static_cast<uint8_t>(~pattern);
        const uint8_t s = i & 2 ? source : static_cast<uint8_t>(~source);
        const uint8_t d = i & 1 ? destination : static_cast<uint8_t>(~destination);
        result |= p & s & d;
    }
    return result;
}

PageCanvas::PageCanvas(uint32_t width, uint32_t height, Colouring colouring)
    : width_(width), height_(height), colouring_(colouring), pixels_(size_t{width} * height * 3, 0xFF) {}

Rgb PageCanvas::At(uint32_t x, uint32_t y) const {
    const uint8_t* pixel = Row(y) + size_t{x} * 3;
    return {pixel[0], pixel[1], pixel[2]};
}

void PageCanvas::ClipNone() {
    clipKind_ = ClipKind::None;
    clipRegion_ = {};
}

void PageCanvas::ClipRectangle(const PixelBox& box) {
    clipKind_ = ClipKind::Rectangle;
    clipBox_ = box;
    clipRegion_ = {};
}

void PageCanvas::ClipRegion(CoverageMask region) {
    clipKind_ = ClipKind::Region;
    clipBox_ = region.box;
    clipRegion_ = std::move(region);
}

// For a region this is only its bounding box, so drawing loops must still ask InsideClip for each
// pixel.
PixelBox PageCanvas::DrawableBox() const {
    return clipKind_ == ClipKind::None ? Bounds() : Bounds().Intersect(clipBox_);
}

bool PageCanvas::InsideClip(int64_t x, int64_t y) const {
    switch (clipKind_) {
        case ClipKind::None: return true;
        case ClipKind::Rectangle: return x >= clipBox_.left && x < clipBox_.right && y >= clipBox_.top && y < clipBox_.bottom;
        case ClipKind::Region: return clipRegion_.Covers(x, y);
    }
    return true;
}

// Does not test the clip; callers do that first.
void PageCanvas::Paint(uint32_t x, uint32_t y, uint8_t rop, Rgb pattern, Rgb source) {
    if (colouring_ == Colouring::Grey) {
        // Turned grey before the operation: all three channels then combine equal values, so the
        // page's pixels stay grey under any rop.
        pattern = GreyOf(pattern);
        source = GreyOf(source);
    }
    uint8_t* pixel = pixels_.data() + (size_t{y} * width_ + x) * 3;
    // A plain copy needs neither the pattern nor the old pixel.
    if (rop == 0xCC) {
        pixel[0] = source.r, pixel[1] = source.g, pixel[2] = source.b;
        return;
    }
    pixel[0] = ApplyRop(rop, pattern.r, source.r, pixel[0]);
    pixel[1] = ApplyRop(rop, pattern.g, source.g, pixel[1]);
    pixel[2] = ApplyRop(rop, pattern.b, source.b, pixel[2]);
}

// Unlike Paint, this neither turns the colour grey nor combines it with what is there.
void PageCanvas::Put(uint32_t x, uint32_t y, Rgb colour) {
    uint8_t* pixel = pixels_.data() + (size_t{y} * width_ + x) * 3;
    pixel[0] = colour.r, pixel[1] = colour.g, pixel[2] = colour.b;
}

}  // namespace tavl::view
