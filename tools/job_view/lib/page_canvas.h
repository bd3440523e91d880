// A page as the viewer draws it: 8-bit RGB pixels (grey ones for a job printed in grey), the clip the
// records set, the raster operation that combines a drawing's pixels with the page's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavl::view {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// A rectangle of pixels, right and bottom exclusive.
struct PixelBox {
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return left >= right || top >= bottom; }
    PixelBox Intersect(const PixelBox& other) const;
};

// Which pixels of a box a drawing covers (one byte a pixel, non-zero = covered).
struct CoverageMask {
    PixelBox box;
    std::vector<uint8_t> cover;
    bool Covers(int64_t x, int64_t y) const {
        return x >= box.left && x < box.right && y >= box.top && y < box.bottom &&
               cover[static_cast<size_t>((y - box.top) * (box.right - box.left) + (x - box.left))];
    }
};

// How the printer puts a page's colours on paper: as they are, or each as its grey.
enum class Colouring { Colour, Grey };

// The printer's raster operation rop on one channel: the ternary operation, bit (p << 2 | s << 1 | d)
// of rop for each bit, except 0xFF (black) and 0x00 (white), which the driver sends turned round.
uint8_t ApplyRop(uint8_t rop, uint8_t pattern, uint8_t source, uint8_t destination);

class PageCanvas {
public:
    // A white page; the caller has checked its size.
    PageCanvas(uint32_t width, uint32_t height, Colouring colouring = Colouring::Colour);

    uint32_t Width() const { return width_; }
    uint32_t Height() const { return height_; }
    const uint8_t* Row(uint32_t y) const { return pixels_.data() + size_t{y} * width_ * 3; }
    Rgb At(uint32_t x, uint32_t y) const;
    PixelBox Bounds() const { return {0, 0, width_, height_}; }

    // The clip: none, a rectangle, or a region's coverage.
    void ClipNone();
    void ClipRectangle(const PixelBox& box);
    void ClipRegion(CoverageMask region);
    // The box drawing may touch: the page within the clip's bounds.
    PixelBox DrawableBox() const;
    bool InsideClip(int64_t x, int64_t y) const;

    // Combines source and pattern (each as its grey on a grey page) with the pixel at (x, y) by rop;
    // the pixel must lie in the page.
    void Paint(uint32_t x, uint32_t y, uint8_t rop, Rgb pattern, Rgb source);
    // Sets the pixel at (x, y), which must lie in the page, to the colour as it is.
    void Put(uint32_t x, uint32_t y, Rgb colour);

private:
    uint32_t width_, height_;
    Colouring colouring_;
    std::vector<uint8_t> pixels_;
    enum class ClipKind { None, Rectangle, Region } clipKind_ = ClipKind::None;
    PixelBox clipBox_;
    CoverageMask clipRegion_;
};

}  // namespace tavl::view
