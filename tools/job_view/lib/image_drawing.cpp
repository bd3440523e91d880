// Image records drawn row by row.
#include "image_drawing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tavl::view {
namespace {

using decoder::ReadI32;

}  // namespace

// Resets all progress first, so one object serves image after image. The caller must not feed Add
// after a false result, because the geometry may then be unread or empty.
bool ImageDrawing::Start(std::string_view head, uint64_t size, PageCanvas& canvas, const DrawState& state) {
    canvas_ = &canvas;
    state_ = &state;
    read_ = 0;
    rowIndex_ = 0;
    work_ = 0;
    row_.clear();
    if (!decoder::ReadImageGeometry(head, geometry_)) return false;
    // Add divides the data into pieces of rowLength, so a zero length would keep its loop from
    // ever advancing. The upper limit also bounds the memory reserved for one row below.
    if (geometry_.rowLength == 0 || geometry_.rowLength > kMaxRowBytes || geometry_.dataStart > size) return false;
    const int64_t l = ReadI32(head, 8), t = ReadI32(head, 12), r = ReadI32(head, 16), b = ReadI32(head, 20);
    // The destination corners may come in either order, and the image is not mirrored for it: left
    // 500 and right 200 give left_ 200 and width_ 300.
    left_ = std::min(l, r), top_ = std::min(t, b), width_ = std::abs(r - l), height_ = std::abs(b - t);
    const auto sx = static_cast<uint64_t>(std::max(0, ReadI32(head, 24)));
    const auto sy = static_cast<uint64_t>(std::max(0, ReadI32(head, 28)));
    // An offset past the image is cut to its width, which leaves a source width of 0 and is
    // refused below. This keeps the unsigned subtraction from wrapping.
    sourceX_ = std::min<uint64_t>(sx, geometry_.width);
    sourceY_ = std::min<uint64_t>(sy, geometry_.rows);
    sourceWidth_ = geometry_.width - sourceX_;
    sourceHeight_ = geometry_.rows - sourceY_;
    if (width_ == 0 || height_ == 0 || sourceWidth_ == 0 || sourceHeight_ == 0) return false;
    palette_.clear();
    const size_t paletteBytes = geometry_.layout.paletteBytes;
    // The palette is taken only if the head holds it whole. Otherwise palette_ stays empty and
    // SourcePixel falls back to the grey ramp.
    if (paletteBytes && head.size() >= decoder::kImageHeaderBytes + paletteBytes) {
        const auto* entries = reinterpret_cast<const uint8_t*>(head.data()) + decoder::kImageHeaderBytes;
        palette_.assign(entries, entries + paletteBytes);
    }
    row_.reserve(static_cast<size_t>(geometry_.rowLength));
    return true;
}

// Pieces may be cut anywhere: row_ keeps an unfinished row until later bytes complete it. A last
// row that stays incomplete is not drawn.
void ImageDrawing::Add(std::string_view bytes) {
    const uint64_t dataEnd = geometry_.dataStart + geometry_.dataBytes;
    uint64_t at = read_;
    read_ += bytes.size();
    if (!canvas_ || at >= dataEnd || read_ <= geometry_.dataStart) return;
    if (at < geometry_.dataStart) {
        // Drops the header and palette bytes still ahead of the pixels. With dataStart 100 and 60
        // bytes already read, a 50-byte piece loses its first 40.
        bytes.remove_prefix(static_cast<size_t>(geometry_.dataStart - at));
        at = geometry_.dataStart;
    }
    bytes = bytes.substr(0, static_cast<size_t>(std::min<uint64_t>(bytes.size(), dataEnd - at)));
    while (!bytes.empty()) {
        const size_t take = std::min(bytes.size(), static_cast<size_t>(geometry_.rowLength) - row_.size());
        row_.insert(row_.end(), bytes.data(), bytes.data() + take);
        bytes.remove_prefix(take);
        if (row_.size() == geometry_.rowLength) {
            DrawRow(rowIndex_++);
            row_.clear();
        }
    }
}

Rgb ImageDrawing::SourcePixel(uint64_t x) const {
    uint32_t index = 0;
    switch (geometry_.layout.bitsPerPixel) {
        // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 shifted right by 5. With
        // 4 bits, an even x is the high half of the byte.
        case 1: index = row_[x / 8] >> (7 - x % 8) & 1; break;
        case 4: index = row_[x / 2] >> (x % 2 ? 0 : 4) & 0x0F; break;
        case 8: index = row_[x]; break;
        default: return {row_[x * 3 + 2], row_[x * 3 + 1], row_[x * 3]};
    }
    if (!palette_.empty()) return {palette_[index * 3 + 2], palette_[index * 3 + 1], palette_[index * 3]};
    // Without a palette the levels are a grey ramp from black to white.
    const uint32_t levels = (1u << geometry_.layout.bitsPerPixel) - 1;
    // Spreads the levels over 0 to 255: with 4 bits, index 5 gives 5 * 255 / 15 = 85.
    const auto grey = static_cast<uint8_t>(index * 255 / levels);
    return {grey, grey, grey};
}

void ImageDrawing::DrawRow(uint32_t row) {
    if (row < sourceY_ || row >= sourceY_ + sourceHeight_) return;
    const uint64_t r = row - sourceY_;
    // The page rows whose nearest source row is this one.
    const auto firstRow = static_cast<int64_t>((r * static_cast<uint64_t>(height_) + sourceHeight_ - 1) / sourceHeight_);
    // Both ends round up, so neighbouring source rows meet without gap or overlap. Two rows on a
    // height of 5 cover page rows 0 to 2 and 3 to 4; of three rows on a height of 2, the last
    // covers none.
    const auto endRow = static_cast<int64_t>(((r + 1) * static_cast<uint64_t>(height_) + sourceHeight_ - 1) / sourceHeight_);
    const PixelBox box = canvas_->DrawableBox().Intersect({left_, top_ + firstRow, left_ + width_, top_ + endRow});
    if (box.Empty()) return;
    converted_.resize(static_cast<size_t>(box.right - box.left));
    for (int64_t x = box.left; x < box.right; ++x) {
        const auto dx = static_cast<uint64_t>(x - left_);
        converted_[static_cast<size_t>(x - box.left)] = SourcePixel(sourceX_ + dx * sourceWidth_ / static_cast<uint64_t>(width_));
    }
    for (int64_t y = box.top; y < box.bottom; ++y) {
        for (int64_t x = box.left; x < box.right; ++x) {
            if (!canvas_->InsideClip(x, y)) continue;
            const Rgb pattern = state_->BrushAt(x, y).value_or(state_->colour);
            canvas_->Paint(static_cast<uint32_t>(x), static_cast<uint32_t>(y), state_->rop, pattern,
                           converted_[static_cast<size_t>(x - box.left)]);
        }
    }
    // Counts the whole box, pixels outside a clip region included, since they cost a visit too.
    work_ += static_cast<uint64_t>((box.right - box.left) * (box.bottom - box.top));
}

}  // namespace tavl::view
