// The records drawn: page setup and end, state records, rectangles (kind 1 fills, kind 5 clips),
// clip resets, paths (fills, strokes, clip regions) and images; the header packets' lines.
#include "job_renderer.h"

#include "image_record.h"

namespace tavl::view {
namespace {

using decoder::ReadI32;
using decoder::ReadU16;
using decoder::ReadU32;
using decoder::ReadU8;

// A page of 1000 by 1000 pixels starts with a budget of 16,000,000, and a record of 100 bytes adds
// 25,600 to it.
constexpr uint64_t kBudgetPerPixel = 16, kBudgetPerRecordByte = 256;

// Reads two corners in either order and sorts them, since PixelBox counts as empty when left is
// not below right.
PixelBox RectAt(std::string_view record, size_t at) {
    int64_t left = ReadI32(record, at), top = ReadI32(record, at + 4), right = ReadI32(record, at + 8),
            bottom = ReadI32(record, at + 12);
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return {left, top, right, bottom};
}

}  // namespace

// A fresh reader for each packet keeps an unfinished line of one packet from running into the
// next. The effects themselves stay in headerEffects_ across packets.
void JobRenderer::OnPacket(uint64_t, const decoder::PacketKind&, uint32_t) { headerLines_ = HeaderLineReader{}; }

void JobRenderer::OnPacketText(std::string_view piece) { headerLines_.Read(piece, headerEffects_); }

void JobRenderer::OnPacketEnd(const decoder::PacketKind& kind) {
    if (kind.text) headerLines_.End(headerEffects_);
}

// Chooses how the rest of the record is handled. Images, paths and text set pending_ and go on in
// OnRecordBytes and OnRecordEnd; the other records are finished here from the head alone.
void JobRenderer::OnRecordStart(uint64_t, std::string_view head, uint64_t size) {
    pending_ = Pending::None;
    if (fault_) return;
    // Comes before the budget test, so a record's own bytes count towards its allowance. StartPage
    // later replaces the sum with the new page's own budget.
    budget_ += size * kBudgetPerRecordByte;
    const uint32_t opcode = ReadU8(head, 0);
    if (opcode == 0x60) return StartPage(head);
    if (opcode == 0x61) {
        EndPage();
        return;
    }
    // State records are taken before the page and budget tests, so they still work on a page over
    // its budget and are not counted as undrawn.
    if (state_.Read(head)) return;
    // The budget is tested only as a record starts; a record already under way is drawn to its
    // end.
    if (!page_ || OverBudget()) {
        notDrawn_ += 1;
        return;
    }
    if (opcode == 0x20) {
        if (image_.Start(head, size, *page_, state_)) {
            pending_ = Pending::Image;
            // Add counts bytes from the record's first, so the head must pass through it as well,
            // or the pixel data would be sought too late.
            image_.Add(head);
        } else {
            notDrawn_ += 1;
        }
    } else if (opcode == 0x11 || opcode == 0x12) {
        pending_ = Pending::Path;
        pathKindByte_ = static_cast<uint8_t>(ReadU8(head, 2));
        // The gatherer must be in place before the reader is made, because the reader is given its
        // address.
        pathPoints_.emplace(limits_.maxPathPoints);
        pathReader_ = decoder::PathPointReader(&*pathPoints_);
        pathRead_ = 0;
        OnRecordBytes(head);
    } else if (opcode >= 0x50 && opcode <= 0x57) {
        // Tested on the declared size before anything is gathered, as text_ holds the record whole
        // until OnRecordEnd.
        if (size > limits_.maxTextRecordBytes) {
            notDrawn_ += 1;
            return;
        }
        pending_ = Pending::Text;
        text_.assign(head);
    } else {
        DrawRecord(head);
    }
}

void JobRenderer::OnRecordBytes(std::string_view piece) {
    if (pending_ == Pending::Image) image_.Add(piece);
    if (pending_ == Pending::Text) text_.append(piece);
    if (pending_ == Pending::Path) {
        // The path header may be spread over several pieces: pathRead_ tells how much of it has
        // passed, and only bytes after it reach the point reader.
        const uint64_t skip = pathRead_ < decoder::kPathHeaderBytes ? decoder::kPathHeaderBytes - pathRead_ : 0;
        if (skip < piece.size()) pathReader_.Read(piece.substr(static_cast<size_t>(skip)));
        pathRead_ += piece.size();
    }
}

// Pending is set only while a page is open, so page_ can be used here without a test.
void JobRenderer::OnRecordEnd() {
    if (pending_ == Pending::Image) work_ += image_.Work();
    if (pending_ == Pending::Path) EndPath();
    if (pending_ == Pending::Text && !glyphs_.Read(text_, *page_, state_, work_)) notDrawn_ += 1;
    pending_ = Pending::None;
}

void JobRenderer::StartPage(std::string_view record) {
    // A setup record also closes a page that had no end record. If that page could not be kept,
    // EndPage has set the fault and no new page starts.
    if (page_ && !EndPage()) return;
    const uint32_t width = ReadU32(record, 4), height = ReadU32(record, 8);
    // The product is taken in 64 bits: 65536 by 65536 would wrap to 0 in 32 bits and pass the
    // limit.
    if (width == 0 || height == 0 || uint64_t{width} * height > limits_.maxPagePixels) {
        fault_ = "page size outside what the viewer draws";
        return;
    }
    page_.emplace(width, height, headerEffects_.colouring);
    // Colouring and sheet are fixed here, so header lines read later affect only the pages after
    // this one.
    sheet_ = PrintedSheetGeometry(width, height, ReadU16(record, 12), ReadU16(record, 14), headerEffects_);
    if (uint64_t{sheet_.width} * sheet_.height > limits_.maxPagePixels) {
        page_.reset();
        fault_ = "output paper larger than the viewer draws";
        return;
    }
    // Counted only after both size checks, so a refused page takes no number.
    pageNumber_ += 1;
    state_ = DrawState{};
    glyphs_.StartPage(headerEffects_.substitutions);
    work_ = 0;
    budget_ = uint64_t{width} * height * kBudgetPerPixel;
}

bool JobRenderer::EndPage() {
    if (!page_) return true;
    // A sheet equal to the page hands over the canvas itself; otherwise a printed sheet is built
    // from it first.
    const bool kept = sheet_.IsPage(page_->Width(), page_->Height()) ? sink_.OnPage(pageNumber_, *page_)
                                                                      : sink_.OnPage(pageNumber_, PrintSheet(*page_, sheet_));
    page_.reset();
    if (!kept) fault_ = "a page could not be written";
    return kept;
}

// After a fault, nothing more goes to the sink.
bool JobRenderer::Finish() {
    if (!fault_) EndPage();
    return !fault_;
}

void JobRenderer::DrawRecord(std::string_view record) {
    switch (ReadU8(record, 0)) {
        case 0x10:
            if (ReadU8(record, 2) == 5) {
                page_->ClipRectangle(RectAt(record, 8));
            } else if (ReadU8(record, 2) == 1) {
                FillRectangle(RectAt(record, 8));
            } else {
                notDrawn_ += 1;
            }
            return;
        case 0x37: page_->ClipNone(); return;
        default: notDrawn_ += 1; return;
    }
}

// The brush's pixels over the rectangle, the brush being both source and pattern.
void JobRenderer::FillRectangle(const PixelBox& rect) {
    const PixelBox box = page_->DrawableBox().Intersect(rect);
    if (box.Empty()) return;
    for (int64_t y = box.top; y < box.bottom; ++y) {
        for (int64_t x = box.left; x < box.right; ++x) {
            if (!page_->InsideClip(x, y)) continue;
            // Without a brush pixel here the page stays as it is; unlike images, a rectangle does
            // not fall back to the colour.
            if (const std::optional<Rgb> brush = state_.BrushAt(x, y)) {
                page_->Paint(static_cast<uint32_t>(x), static_cast<uint32_t>(y), state_.rop, *brush, *brush);
            }
        }
    }
    work_ += static_cast<uint64_t>((box.right - box.left) * (box.bottom - box.top));
}

// A fill paints the brush; a stroke the colour (of a stroke-and-fill path, the background colour
// the colour record carries for it).
void JobRenderer::PaintCoverage(const CoverageMask& mask, bool strokeColour) {
    // The background is used whenever it is set, and the colour otherwise.
    const Rgb stroke = state_.background.value_or(state_.colour);
    for (int64_t y = mask.box.top; y < mask.box.bottom; ++y) {
        for (int64_t x = mask.box.left; x < mask.box.right; ++x) {
            if (!mask.Covers(x, y) || !page_->InsideClip(x, y)) continue;
            const std::optional<Rgb> paint = strokeColour ? std::optional<Rgb>(stroke) : state_.BrushAt(x, y);
            if (paint) page_->Paint(static_cast<uint32_t>(x), static_cast<uint32_t>(y), state_.rop, *paint, *paint);
        }
    }
    work_ += mask.cover.size();
}

void JobRenderer::EndPath() {
    if (pathReader_.Finish() || pathPoints_->TooLong()) {
        notDrawn_ += 1;
        return;
    }
    const std::vector<PathPoint>& points = pathPoints_->Points();
    const uint32_t kind = pathKindByte_ & 0x07;
    // Bits 0 to 2 are the kind and bit 3 closes the outline: 0x0B is kind 3, closed, so an
    // alternate fill followed by a closed stroke.
    const bool closed = pathKindByte_ & 0x08;
    const PixelBox drawable = page_->DrawableBox();
    switch (kind) {
        case 0: PaintCoverage(StrokeCoverage(points, closed, state_.line, drawable), true); break;
        case 1:
        case 2: PaintCoverage(FillCoverage(points, kind == 2 ? FillRule::Winding : FillRule::Alternate, drawable), false); break;
        case 3:
        case 4:
            // The fill goes first so that the stroke lies on top of it along the edge.
            PaintCoverage(FillCoverage(points, kind == 4 ? FillRule::Winding : FillRule::Alternate, drawable), false);
            PaintCoverage(StrokeCoverage(points, closed, state_.line, drawable), true);
            break;
        case 5: {
            // Covers the page's full bounds, not the drawable box, so the new region replaces the
            // old clip instead of being narrowed by it.
            CoverageMask region = FillCoverage(points, FillRule::Winding, page_->Bounds());
            // Must come before the move, which takes the coverage bytes away.
            work_ += region.cover.size();
            page_->ClipRegion(std::move(region));
            break;
        }
        default: notDrawn_ += 1; break;
    }
    pathPoints_.reset();
}

}  // namespace tavl::view
