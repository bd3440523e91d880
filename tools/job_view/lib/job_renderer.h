// Renders a job's pages from its records as the job-stream reader hands them over: a page from
// each page-setup record to its page-end record, drawn by the image, rectangle and path records
// under the drawing state, clip, brush and raster operation the state records set, and the text the
// engine drew into glyphs and the characters of the printer's own fonts in the faces it prints them
// in, as the header lines read before the page say (in grey for a grey job, in the faces of its
// substitution table).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "draw_state.h"
#include "glyph_drawing.h"
#include "header_effects.h"
#include "image_drawing.h"
#include "job_stream_reader.h"
#include "page_canvas.h"
#include "path_coverage.h"
#include "path_record.h"
#include "printed_sheet.h"

namespace tavl::view {

// Receives each page once it is drawn; false when it could not be kept (the job then stops).
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual bool OnPage(uint32_t number, const PageCanvas& page) = 0;
};

struct RenderLimits {
    uint64_t maxPagePixels = uint64_t{1} << 28;  // the largest page drawn (RGB: 3 bytes a pixel)
    size_t maxPathPoints = size_t{1} << 22;      // a longer path is not drawn
    size_t maxTextRecordBytes = size_t{4} << 20;  // a longer text record is not drawn
};

class JobRenderer : public decoder::JobStreamVisitor {
public:
    JobRenderer(PageSink& sink, RenderLimits limits = {}) : sink_(sink), limits_(limits) {}

    // The end of the job: a page still open is handed over as drawn so far. False on a fault.
    bool Finish();
    // Why rendering stopped, or null.
    const char* Fault() const { return fault_; }
    uint32_t Pages() const { return pageNumber_; }
    // Records not drawn: characters of no font selection (or of one too large), drawing outside a
    // page, records past a page's work budget, paths too long, images too wide, malformed glyphs.
    uint64_t RecordsNotDrawn() const { return notDrawn_; }

    void OnPacket(uint64_t offset, const decoder::PacketKind& kind, uint32_t length) override;
    void OnPacketText(std::string_view piece) override;
    void OnPacketEnd(const decoder::PacketKind& kind) override;
    void OnRecordStart(uint64_t offset, std::string_view head, uint64_t size) override;
    void OnRecordBytes(std::string_view piece) override;
    void OnRecordEnd() override;

private:
    void StartPage(std::string_view record);
    bool EndPage();
    void DrawRecord(std::string_view record);
    void FillRectangle(const PixelBox& rect);
    void PaintCoverage(const CoverageMask& mask, bool strokeColour);
    void EndPath();
    bool OverBudget() const { return work_ > budget_; }

    PageSink& sink_;
    RenderLimits limits_;
    const char* fault_ = nullptr;
    std::optional<PageCanvas> page_;
    // The sheet the open page is printed on, as the header lines before it say.
    SheetGeometry sheet_;
    uint32_t pageNumber_ = 0;
    DrawState state_;
    // What the header lines read so far do to the pages that start after them.
    HeaderEffects headerEffects_;
    HeaderLineReader headerLines_;
    uint64_t notDrawn_ = 0;
    // Work done on the page (pixels touched) and what the page may take: a bound in proportion to
    // the page's size and its records' bytes, so no job makes the viewer work without end.
    uint64_t work_ = 0, budget_ = 0;

    enum class Pending { None, Image, Path, Text } pending_ = Pending::None;
    GlyphDrawing glyphs_;
    std::string text_;  // a text record gathered whole
    ImageDrawing image_;
    uint8_t pathKindByte_ = 0;
    uint64_t pathRead_ = 0;
    std::optional<PathGatherer> pathPoints_;
    decoder::PathPointReader pathReader_;
};

}  // namespace tavl::view
