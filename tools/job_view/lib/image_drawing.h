// Drawing an image record as its rows arrive: each source row is converted once (palette or grey
// ramp, 1, 4, 8 or 24 bits) and painted into every page row it maps to, nearest pixel, through the
// raster operation with the brush as pattern.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "draw_state.h"
#include "image_record.h"
#include "page_canvas.h"

namespace tavl::view {

class ImageDrawing {
public:
    // A row longer than this is not drawn (no page is that wide).
    static constexpr uint64_t kMaxRowBytes = uint64_t{1} << 26;

    // The record's start (at least its header and palette); false when it draws nothing.
    bool Start(std::string_view head, uint64_t size, PageCanvas& canvas, const DrawState& state);
    // The record's bytes in order from its first, in pieces (the head included).
    void Add(std::string_view bytes);
    // Page pixels painted so far.
    uint64_t Work() const { return work_; }

private:
    void DrawRow(uint32_t row);
    Rgb SourcePixel(uint64_t x) const;

    PageCanvas* canvas_ = nullptr;
    const DrawState* state_ = nullptr;
    decoder::ImageGeometry geometry_;
    uint64_t read_ = 0;
    std::vector<uint8_t> palette_;  // blue, green, red per entry
    std::vector<uint8_t> row_;
    uint32_t rowIndex_ = 0;
    // Destination on the page and the source rectangle in the rows.
    int64_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    uint64_t sourceX_ = 0, sourceY_ = 0, sourceWidth_ = 0, sourceHeight_ = 0;
    std::vector<Rgb> converted_;
    uint64_t work_ = 0;
};

}  // namespace tavl::view
