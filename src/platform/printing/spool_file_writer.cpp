// Writing a spool file's records: the header and document record, escapes, markers and pages with
// their drawing records, every field little-endian.
#include <type_traits>
#include <variant>

#include "printing/spool_file.h"

namespace tavl::platform::printing {
namespace {

// One record being written: its header first, its payload's length filled in when it ends.
class RecordBytes {
public:
    // Writes eight bytes at once: the kind, a zero word and a zero length. The fields that follow
    // are appended straight to the shared buffer.
    explicit RecordBytes(std::vector<uint8_t>& out, SpoolRecordKind kind) : out_(out), start_(out.size()) {
        U16(kind);
        U16(0);
        U32(0);  // the payload's length, set when the record ends
    }
    // Ending the scope completes the record. An unclipped fill has 16 bytes of rectangle, 4 of
    // colour and 8 of clip, so 28 goes in as 1C 00 00 00, four bytes into the header.
    ~RecordBytes() {
        const uint64_t length = out_.size() - start_ - sizeof(SpoolRecordHeader);
        for (int i = 0; i < 4; ++i) out_[start_ + 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
    }
    // A copy would share the start offset and write the length a second time when it ended.
    RecordBytes(const RecordBytes&) = delete;
    RecordBytes& operator=(const RecordBytes&) = delete;

    void U16(uint16_t v) { Put(v, 2); }
    void U32(uint32_t v) { Put(v, 4); }
    void I32(int32_t v) { Put(static_cast<uint32_t>(v), 4); }
    void Rect(const RECTL& r) {
        for (const LONG side : {r.left, r.top, r.right, r.bottom}) I32(side);
    }
    // The count is in UTF-16 units, not bytes, and no terminator follows: "AB" becomes 02 00 00 00
    // 41 00 42 00.
    void Units(const std::u16string& text) {
        U32(static_cast<uint32_t>(text.size()));
        for (const char16_t unit : text) U16(unit);
    }
    void Bytes(const std::vector<uint8_t>& bytes) {
        U32(static_cast<uint32_t>(bytes.size()));
        out_.insert(out_.end(), bytes.begin(), bytes.end());
    }
    // Flag and count are separate, so a clip with no rectangles stays distinct from no clip.
    void Clip(const PageClip& clip) {
        U32(clip.clipped ? 1 : 0);
        U32(static_cast<uint32_t>(clip.rects.size()));
        for (const RECTL& r : clip.rects) Rect(r);
    }

private:
    // Shifting sends the low byte first whatever the host's byte order: 0x1234 in two bytes is 34
    // 12.
    void Put(uint32_t v, int size) {
        for (int i = 0; i < size; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t>& out_;
    // An offset rather than a pointer, because appending can move the buffer's storage.
    size_t start_;
};

// A bitmap in its own format: width, height (0 and 0 for none), bits per pixel, its palette and rows.
void Bitmap(RecordBytes& r, const PackedBitmap& bitmap) {
    // An empty bitmap still takes 20 bytes, its five fixed fields, so the fields after it can be
    // found without a flag.
    r.I32(bitmap.width);
    r.I32(bitmap.height);
    r.U32(bitmap.bitsPerPixel);
    r.U32(static_cast<uint32_t>(bitmap.palette.size()));
    for (const uint32_t colour : bitmap.palette) r.U32(colour);
    r.Bytes(bitmap.bits);
}

// A brush: its kind (with kSpoolBrushGapsLeft for a hatch that leaves its gaps), colours, hatch
// and pattern.
void Brush(RecordBytes& r, const PageBrush& brush) {
    // The flag shares the kind's word, so no kind may use that bit and a reader must mask it off.
    r.U32(static_cast<uint32_t>(brush.kind) | (brush.gapsLeft ? kSpoolBrushGapsLeft : 0u));
    r.U32(brush.colour);
    r.U32(brush.background);
    r.U32(brush.hatch);
    Bitmap(r, brush.pattern);
}

void Write(std::vector<uint8_t>& out, const ShapeRecord& shape) {
    RecordBytes r(out, kSpoolShape);
    // The flags come first because they tell a reader what follows. A closed, filled shape gives 2
    // + 8 = 10 before the last two constants, which are set for every shape because their fields
    // are always written.
    r.U32((shape.curves ? 1u : 0u) | (shape.closed ? 2u : 0u) | (shape.stroke ? 4u : 0u) | (shape.fill ? 8u : 0u) |
          (shape.strokeAndFill ? 16u : 0u) | (shape.figureStarts.empty() ? 0u : 32u) | kSpoolShapePenAndMix |
          kSpoolShapeBrushes);
    r.I32(shape.penWidth);
    // Both colours are written again inside the full brushes near the end.
    r.U32(shape.penBrush.colour);
    r.U32(shape.brush.colour);
    r.Clip(shape.clip);
    r.U32(static_cast<uint32_t>(shape.points.size()));
    for (const POINTL& p : shape.points) {
        r.I32(p.x);
        r.I32(p.y);
    }
    // With no figure starts even the count is left out, and bit 32 is clear to say so; the other
    // lists write a zero count.
    if (!shape.figureStarts.empty()) {
        r.U32(static_cast<uint32_t>(shape.figureStarts.size()));
        for (const uint32_t start : shape.figureStarts) r.U32(start);
    }
    r.U32(shape.penStyle);
    r.U32(shape.rop2);
    r.U32(shape.winding ? 1 : 0);
    r.U32(static_cast<uint32_t>(shape.penDashes.size()));
    for (const uint32_t dash : shape.penDashes) r.U32(dash);
    r.U32(static_cast<uint32_t>(shape.figuresClosed.size()));
    // Each byte is widened to a 32-bit field.
    for (const uint8_t closed : shape.figuresClosed) r.U32(closed);
    Brush(r, shape.penBrush);
    Brush(r, shape.brush);
    r.U32(static_cast<uint32_t>(shape.colours));
}

void Write(std::vector<uint8_t>& out, const ImageRecord& image) {
    // A plain stretch keeps the first image record; a copy or raster operation says so first.
    const bool plain = image.operation == ImageOperation::Stretch;
    RecordBytes r(out, plain ? kSpoolImage : kSpoolImageOperation);
    // These twelve bytes come before the layout both kinds share, so the record's kind must be
    // read first.
    if (!plain) {
        r.U32(static_cast<uint32_t>(image.operation));
        r.U32(image.rop3);
        r.U32(image.brushColour);
    }
    r.I32(image.width);
    r.I32(image.height);
    r.Rect(image.target);
    r.Clip(image.clip);
    // No count precedes the pixels; a reader has to work it out from the width and height or the
    // record's length.
    for (const uint32_t pixel : image.pixels) r.U32(pixel);
}

void Write(std::vector<uint8_t>& out, const FillRecord& fill) {
    RecordBytes r(out, kSpoolFill);
    r.Rect(fill.rect);
    r.U32(fill.colour);
    r.Clip(fill.clip);
}

void Write(std::vector<uint8_t>& out, const BlitRecord& blit) {
    RecordBytes r(out, kSpoolBlit);
    r.U32(static_cast<uint32_t>(blit.operation));
    r.U32(blit.rop4);
    r.Rect(blit.target);
    r.Clip(blit.clip);
    r.U32(static_cast<uint32_t>(blit.colours));
    r.U32(blit.hasBrush ? 1 : 0);
    // The word before tells whether a brush is present; the source and mask are written even when
    // empty.
    if (blit.hasBrush) Brush(r, blit.brush);
    Bitmap(r, blit.source);
    r.Rect(blit.sourceRect);
    Bitmap(r, blit.mask);
    r.I32(blit.maskPoint.x);
    r.I32(blit.maskPoint.y);
}

void Write(std::vector<uint8_t>& out, const TextRecord& text) {
    RecordBytes r(out, kSpoolText);
    // Bold and underlined text gives 1 + 16 = 17, plus the constant that is always set because the
    // colours word always ends the record.
    r.U32((text.font.bold ? 1u : 0u) | (text.font.italic ? 2u : 0u) | (text.opaqueBackground ? 4u : 0u) |
          (text.hasOpaqueRect ? 8u : 0u) | (text.font.underline ? 16u : 0u) | (text.font.strikeOut ? 32u : 0u) |
          (text.glyphIndices ? 64u : 0u) | kSpoolTextColours);
    r.I32(text.font.emPixels);
    r.I32(text.font.escapementTenths);
    r.I32(text.ascent);
    r.U32(text.textColour);
    r.U32(text.backColour);
    r.I32(text.cellTop.x);
    r.I32(text.cellTop.y);
    r.Rect(text.opaqueRect);
    r.Clip(text.clip);
    r.Units(text.font.faceName);
    r.Units(text.text);
    // The advances carry their own count, independent of the text's length.
    r.U32(static_cast<uint32_t>(text.advances.size()));
    for (const INT advance : text.advances) r.I32(advance);
    r.U32(static_cast<uint32_t>(text.colours));
}

}  // namespace

std::vector<uint8_t> EncodeSpoolStart(const SpoolDocument& document) {
    std::vector<uint8_t> out(std::begin(kSpoolMagic), std::end(kSpoolMagic));
    // The version and a zero field follow the magic directly, outside any record, so they have no
    // record header.
    for (const uint32_t field : {kSpoolVersion, 0u}) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(field >> (8 * i)));
    }
    {
        // The inner block ends the record before the return, so its length is filled in while the
        // buffer is still here.
        RecordBytes r(out, kSpoolDocument);
        r.Bytes(document.devMode);
        r.Units(document.name);
    }
    return out;
}

std::vector<uint8_t> EncodeSpoolEscape(const SpooledEscape& escape) {
    std::vector<uint8_t> out;
    // Input over the limit yields an empty vector, not a cut record; input of exactly the limit is
    // written.
    if (escape.input.size() > kMaxSpoolEscapeBytes) return out;
    {
        RecordBytes r(out, kSpoolEscape);
        r.I32(escape.code);
        r.Bytes(escape.input);
    }
    return out;
}

// The record closes at once, leaving a bare header with length zero.
std::vector<uint8_t> EncodeSpoolMarker(SpoolRecordKind kind) {
    std::vector<uint8_t> out;
    { RecordBytes r(out, kind); }
    return out;
}

std::vector<uint8_t> EncodeSpoolResetDc(const std::vector<uint8_t>& devMode) {
    std::vector<uint8_t> out;
    // Checked before the record opens, so a refused device mode leaves no stray header.
    if (devMode.size() > kMaxSpoolDevModeBytes) return out;
    {
        RecordBytes r(out, kSpoolResetDc);
        r.Bytes(devMode);
    }
    return out;
}

std::vector<uint8_t> EncodeSpoolPage(const std::vector<PageRecord>& page) {
    std::vector<uint8_t> out;
    { RecordBytes r(out, kSpoolPageStart); }
    // The record's type picks the Write overload, so a new type needs its own. Records keep the
    // page's order, and an empty page is just the two markers.
    for (const PageRecord& record : page) std::visit([&](const auto& call) { Write(out, call); }, record);
    { RecordBytes r(out, kSpoolPageEnd); }
    return out;
}

}  // namespace tavl::platform::printing
