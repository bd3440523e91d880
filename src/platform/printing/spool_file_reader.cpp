// Reading a spool file: each record's length is checked against the bytes left, each count against
// its bound and its record's length before anything is allocated, and each record must use its
// payload exactly.
#include <cstring>

#include "printing/spool_file.h"

namespace tavl::platform::printing {
namespace {

// A bounded little-endian cursor over one record's payload; once a read fails every later one does.
class Payload {
public:
    explicit Payload(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Sticky: a reader can take several fields in a row and test this once, because after a
    // failure each further read yields 0.
    bool ok() const { return ok_; }
    bool Done() const { return ok_ && at_ == bytes_.size(); }
    // Gives 0 after a failure, so a size or count other than 0 compared with it is refused as
    // well.
    size_t Left() const { return ok_ ? bytes_.size() - at_ : 0; }

    uint32_t U32() { return static_cast<uint32_t>(Take(4)); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint16_t U16() { return static_cast<uint16_t>(Take(2)); }
    RECTL Rect() {
        RECTL r;
        r.left = I32();
        r.top = I32();
        r.right = I32();
        r.bottom = I32();
        return r;
    }
    // A count of items of itemSize bytes each, no more than limit and fitting the payload.
    uint32_t Count(uint32_t limit, size_t itemSize) {
        // The product is taken in 64 bits, so a large count cannot wrap past the check: 1000
        // rectangles of 16 bytes need 16000 bytes after the count. On failure the result is 0,
        // which turns the callers' reserves and loops into no-ops.
        const uint32_t count = U32();
        if (count > limit || uint64_t{count} * itemSize > Left()) ok_ = false;
        return ok_ ? count : 0;
    }
    std::u16string Units(uint32_t limit) {
        const uint32_t count = Count(limit, 2);
        std::u16string text(count, u'\0');
        for (char16_t& unit : text) unit = U16();
        return text;
    }
    std::vector<uint8_t> Bytes(uint32_t limit) {
        const uint32_t count = Count(limit, 1);
        if (!ok_) return {};
        std::vector<uint8_t> bytes(bytes_.begin() + static_cast<ptrdiff_t>(at_),
                                   bytes_.begin() + static_cast<ptrdiff_t>(at_ + count));
        // The bytes were copied straight from the span and not through Take, so the cursor has to
        // be moved here; otherwise the next field would read them again.
        at_ += count;
        return bytes;
    }
    // Lets a reader refuse a value it could read but not accept. ReadClip returns a clip and no
    // result, so this is how its errors reach the caller.
    void Fail() { ok_ = false; }

private:
    uint64_t Take(size_t size) {
        // at_ never passes the size, so the subtraction cannot wrap. A short read leaves the
        // cursor where it was and returns 0, not a partial value.
        if (!ok_ || bytes_.size() - at_ < size) {
            ok_ = false;
            return 0;
        }
        uint64_t v = 0;
        // The lowest byte comes first whatever the host's own order: the bytes 34 12 give 0x1234.
        for (size_t i = 0; i < size; ++i) v |= uint64_t{bytes_[at_ + i]} << (8 * i);
        at_ += size;
        return v;
    }

    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

// The top byte must be 0: 0x00FFFFFF passes, 0x01000000 does not.
bool IsColour(uint32_t colour) { return colour <= 0xFFFFFF; }
// Equal edges pass, so a target or fill rectangle may be empty; ReadClip is stricter with its
// rectangles.
bool IsOrdered(const RECTL& r) { return r.left <= r.right && r.top <= r.bottom; }

PageClip ReadClip(Payload& in) {
    PageClip clip;
    const uint32_t clipped = in.U32();
    if (clipped > 1) in.Fail();
    clip.clipped = clipped == 1;
    const uint32_t count = in.Count(kMaxSpoolClipRects, 16);
    clip.rects.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const RECTL r = in.Rect();
        // Each clip rectangle must have an area. After a failed read the remaining rectangles come
        // out as zeros and fail here too, and the loop stays within the count already checked.
        if (!(r.left < r.right && r.top < r.bottom)) in.Fail();
        clip.rects.push_back(r);
    }
    // Rectangles without the clipped flag contradict it. The reverse, clipped with no rectangles,
    // is accepted.
    if (!clip.clipped && !clip.rects.empty()) in.Fail();
    return clip;
}

// A bitmap of a record (a pattern, a blit's source or mask): none (0 x 0), or at most maxSide pixels a side and
// kMaxSpoolImagePixels in all, of 1, 4, 8 or 24 bits, a palette of 2^bits colours (none for 24),
// and exactly its rows' bytes.
bool ReadBitmap(Payload& in, PackedBitmap& bitmap, int32_t maxSide) {
    bitmap.width = in.I32();
    bitmap.height = in.I32();
    bitmap.bitsPerPixel = in.U32();
    // The palette is read before the depth is checked, so the bound here is the largest palette of
    // all, 256; the exact count is compared with the depth further down.
    const uint32_t colours = in.Count(256, 4);
    for (uint32_t i = 0; i < colours; ++i) {
        bitmap.palette.push_back(in.U32());
        if (!IsColour(bitmap.palette.back())) return false;
    }
    if (!in.ok()) return false;
    // A bitmap of 0 x 0 still carries its byte count, and Bytes(0) fails on a count other than 0.
    // If just one side is 0, the bitmap goes on to the next check and is refused.
    if (bitmap.width == 0 && bitmap.height == 0) return colours == 0 && in.Bytes(0).empty() && in.ok();
    const uint32_t bits = bitmap.bitsPerPixel;
    // The order matters: signs are tested before the casts to unsigned, and the depth before it is
    // used as a shift. Depths 1, 4 and 8 need 2, 16 and 256 colours.
    if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.width > maxSide || bitmap.height > maxSide ||
        uint64_t{static_cast<uint32_t>(bitmap.width)} * static_cast<uint32_t>(bitmap.height) > kMaxSpoolImagePixels ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24) || colours != (bits == 24 ? 0u : 1u << bits)) {
        return false;
    }
    const uint64_t size = uint64_t{bitmap.Stride()} * static_cast<uint32_t>(bitmap.height);
    // Comparing with the bytes left first keeps the cast below from cutting the size, since a
    // payload's length itself fits 32 bits.
    if (size > in.Left()) return false;
    bitmap.bits = in.Bytes(static_cast<uint32_t>(size));
    // Bytes takes its limit as a maximum and would accept a shorter count, so the size is compared
    // once more.
    return in.ok() && bitmap.bits.size() == size;
}

// A brush: solid, a hatch (which may leave its gaps) or a pattern of at most
// kMaxSpoolPatternSide pixels a side; false for values no brush has.
bool ReadBrush(Payload& in, PageBrush& brush) {
    const uint32_t word = in.U32();
    // Only the gaps bit is removed. Other high bits stay in kind, where the range check below sees
    // them.
    const uint32_t kind = word & ~kSpoolBrushGapsLeft;
    brush.colour = in.U32();
    brush.background = in.U32();
    brush.hatch = in.U32();
    if (!ReadBitmap(in, brush.pattern, kMaxSpoolPatternSide)) return false;
    const bool pattern = kind == static_cast<uint32_t>(PageBrush::Kind::Pattern);
    brush.gapsLeft = word & kSpoolBrushGapsLeft;
    // Comparing the two booleans ties kind and bitmap together: a pattern brush must have a
    // bitmap, and a brush of another kind must have none. The hatch index is checked for each
    // kind, even where the brush is no hatch.
    if (kind > static_cast<uint32_t>(PageBrush::Kind::Pattern) || !IsColour(brush.colour) || !IsColour(brush.background) ||
        brush.hatch >= HS_DDI_MAX || pattern == brush.pattern.Empty() ||
        (brush.gapsLeft && kind != static_cast<uint32_t>(PageBrush::Kind::Hatch))) {
        return false;
    }
    brush.kind = static_cast<PageBrush::Kind>(kind);
    return true;
}

// Colour management: none, the host's or the device's.
bool ReadColours(Payload& in, ColourManagement& colours) {
    const uint32_t value = in.U32();
    // Stored before it is checked, so on false the caller must drop the record, as ReadShape and
    // ReadText do.
    colours = static_cast<ColourManagement>(value);
    return in.ok() && value <= static_cast<uint32_t>(ColourManagement::Device);
}

// The pen style, mix, fill mode, dashes and closed figures of a shape; false for values no pen,
// mix or shape has.
bool ReadPenAndMix(Payload& in, ShapeRecord& shape) {
    // Replaces the style ReadShape derived from the pen's width. Must run after the figure starts
    // are read, because the number of closed flags is checked against them.
    shape.penStyle = in.U32();
    shape.rop2 = in.U32();
    const uint32_t winding = in.U32();
    shape.winding = winding == 1;
    const uint32_t dashes = in.Count(kMaxSpoolPenDashes, 4);
    for (uint32_t i = 0; i < dashes; ++i) shape.penDashes.push_back(in.U32());
    const uint32_t figures = in.Count(kMaxSpoolPoints, 4);
    for (uint32_t i = 0; i < figures; ++i) {
        const uint32_t closed = in.U32();
        if (closed > 1) return false;
        shape.figuresClosed.push_back(static_cast<uint8_t>(closed));
    }
    // The style word is checked field by field, and a bit outside the four masks fails. Dashes
    // must be present exactly when the style is PS_USERSTYLE. Closed flags are either absent or
    // one per figure: figure starts {4, 9} mean three figures, since the first begins at point 0
    // and is not listed, so three flags are needed.
    const uint32_t style = shape.penStyle & PS_STYLE_MASK;
    return in.ok() && winding <= 1 && shape.rop2 >= R2_BLACK && shape.rop2 <= R2_WHITE && style <= PS_ALTERNATE &&
           (shape.penStyle & ~(PS_STYLE_MASK | PS_ENDCAP_MASK | PS_JOIN_MASK | PS_TYPE_MASK)) == 0 &&
           (shape.penStyle & PS_ENDCAP_MASK) <= PS_ENDCAP_FLAT && (shape.penStyle & PS_JOIN_MASK) <= PS_JOIN_MITER &&
           (shape.penStyle & PS_TYPE_MASK) <= PS_GEOMETRIC && (figures == 0 || figures == shape.figureStarts.size() + 1) &&
           (style == PS_USERSTYLE) == (dashes != 0);
}

bool ReadShape(Payload& in, PageRecord& record) {
    // Filled locally and moved into record only at the end, so a refused shape leaves the caller's
    // record untouched. The other record readers work the same way.
    ShapeRecord shape;
    const uint32_t flags = in.U32();
    shape.curves = flags & 1;
    shape.closed = flags & 2;
    shape.stroke = flags & 4;
    shape.fill = flags & 8;
    shape.penWidth = in.I32();
    shape.penBrush.colour = in.U32();
    shape.brush.colour = in.U32();
    shape.clip = ReadClip(in);
    const uint32_t count = in.Count(kMaxSpoolPoints, 8);
    shape.points.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const LONG x = in.I32();
        shape.points.push_back({x, in.I32()});
    }
    shape.strokeAndFill = flags & 16;
    if (flags & 32) {
        const uint32_t figures = in.Count(kMaxSpoolPoints, 4);
        if (figures == 0) return false;
        // The first figure's start at 0 is implied, so a listed 0 is refused and the starts must
        // rise strictly. For curves a start of 4 fits: one point and one curve of three. A failed
        // read gives 0 and stops the loop as well.
        uint32_t previous = 0;
        for (uint32_t i = 0; i < figures; ++i) {
            const uint32_t start = in.U32();
            // Each figure holds a point and, for curves, whole curves of three points.
            if (start <= previous || start >= count || (shape.curves && (start - previous - 1) % 3 != 0)) return false;
            shape.figureStarts.push_back(start);
            previous = start;
        }
    }
    // The style of a record without kSpoolShapePenAndMix: widths up to 1 are cosmetic, wider pens
    // geometric.
    shape.penStyle = shape.penWidth > 1 ? PS_GEOMETRIC : PS_COSMETIC;
    if ((flags & kSpoolShapePenAndMix) && !ReadPenAndMix(in, shape)) return false;
    if (flags & kSpoolShapeBrushes) {
        // The brushes' own colours come again with them.
        const ULONG penColour = shape.penBrush.colour, brushColour = shape.brush.colour;
        // Accepted only together with the pen and mix flag. ReadBrush overwrites both colours, so
        // the earlier ones are kept aside and must match the new ones.
        if (!(flags & kSpoolShapePenAndMix) || !ReadBrush(in, shape.penBrush) || !ReadBrush(in, shape.brush) ||
            !ReadColours(in, shape.colours) || shape.penBrush.colour != penColour || shape.brush.colour != brushColour) {
            return false;
        }
    }
    // The loop above checks a figure only when the next one starts, so the last is checked here
    // against the point count: 11 points with the last start at 4 leave 6 after its first point,
    // two curves. The test for fewer than 2 points comes first and keeps the subtraction from
    // wrapping.
    const uint32_t lastStart = shape.figureStarts.empty() ? 0 : shape.figureStarts.back();
    if (flags > 255 || !IsColour(shape.penBrush.colour) || !IsColour(shape.brush.colour) || count < 2 ||
        (shape.curves && (count - lastStart - 1) % 3 != 0)) {
        return false;
    }
    record = std::move(shape);
    return true;
}

bool ReadImage(Payload& in, PageRecord& record, bool withOperation) {
    ImageRecord image;
    // The form with an operation puts three more fields before the layout both forms share;
    // without them the record keeps its defaults.
    if (withOperation) {
        const uint32_t operation = in.U32();
        image.rop3 = in.U32();
        image.brushColour = in.U32();
        if (operation != static_cast<uint32_t>(ImageOperation::Copy) &&
            operation != static_cast<uint32_t>(ImageOperation::StretchRop)) {
            return false;
        }
        if (image.rop3 > 0xFF || !IsColour(image.brushColour)) return false;
        image.operation = static_cast<ImageOperation>(operation);
    }
    image.width = in.I32();
    image.height = in.I32();
    image.target = in.Rect();
    image.clip = ReadClip(in);
    if (!in.ok() || image.width <= 0 || image.height <= 0 || image.width > kMaxSpoolImageSide ||
        image.height > kMaxSpoolImageSide || !IsOrdered(image.target)) {
        return false;
    }
    const uint64_t count = uint64_t{static_cast<uint32_t>(image.width)} * static_cast<uint32_t>(image.height);
    // The area needs its own bound: two sides of 16384 are allowed singly but give 2^28 pixels,
    // above the limit of 2^26. The pixels are the last field, so their bytes must equal what is
    // left, and this is settled before resize allocates.
    if (count > kMaxSpoolImagePixels || count * 4 != in.Left()) return false;
    image.pixels.resize(static_cast<size_t>(count));
    for (uint32_t& pixel : image.pixels) {
        pixel = in.U32();
        if (!IsColour(pixel)) return false;
    }
    record = std::move(image);
    return true;
}

bool ReadFill(Payload& in, PageRecord& record) {
    FillRecord fill;
    fill.rect = in.Rect();
    fill.colour = in.U32();
    fill.clip = ReadClip(in);
    // There is no test of ok() here: the zeros of a failed read would pass, and it is Next's check
    // of Done() that refuses the record.
    if (!IsOrdered(fill.rect) || !IsColour(fill.colour)) return false;
    record = std::move(fill);
    return true;
}

bool ReadText(Payload& in, PageRecord& record) {
    TextRecord text;
    const uint32_t flags = in.U32();
    text.font.bold = flags & 1;
    text.font.italic = flags & 2;
    text.opaqueBackground = flags & 4;
    text.hasOpaqueRect = flags & 8;
    text.font.underline = flags & 16;
    text.font.strikeOut = flags & 32;
    text.glyphIndices = flags & 64;
    text.font.emPixels = in.I32();
    text.font.escapementTenths = in.I32();
    text.ascent = in.I32();
    text.textColour = in.U32();
    text.backColour = in.U32();
    text.cellTop.x = in.I32();
    text.cellTop.y = in.I32();
    // Present in the payload whether or not its flag is set, and its edges must be in order in
    // both cases.
    text.opaqueRect = in.Rect();
    text.clip = ReadClip(in);
    text.font.faceName = in.Units(kMaxSpoolFaceUnits);
    text.text = in.Units(kMaxSpoolTextUnits);
    const uint32_t advances = in.Count(kMaxSpoolTextUnits, 4);
    text.advances.reserve(advances);
    for (uint32_t i = 0; i < advances; ++i) text.advances.push_back(in.I32());
    if ((flags & kSpoolTextColours) && !ReadColours(in, text.colours)) return false;
    // The eight flags add up to 255, so a higher value has an unknown bit. The escapement must
    // stay below a full turn either way, -3599 to 3599 tenths of a degree. Advances are either
    // absent or one for each unit of the text.
    if (flags > 255 || text.font.emPixels < 1 || text.font.emPixels > kMaxSpoolEmPixels ||
        text.font.escapementTenths <= -3600 || text.font.escapementTenths >= 3600 || text.ascent < 0 ||
        text.ascent > kMaxSpoolEmPixels * 2 || !IsColour(text.textColour) || !IsColour(text.backColour) ||
        text.text.empty() || (advances != 0 && advances != text.text.size()) || !IsOrdered(text.opaqueRect)) {
        return false;
    }
    record = std::move(text);
    return true;
}

bool ReadBlit(Payload& in, PageRecord& record) {
    BlitRecord blit;
    const uint32_t operation = in.U32();
    blit.rop4 = in.U32();
    blit.target = in.Rect();
    blit.clip = ReadClip(in);
    const uint32_t colours = in.U32();
    const uint32_t hasBrush = in.U32();
    // Values are checked before they are cast to their enums, and ok() before the optional brush,
    // so that a cut-off payload is not taken for one without a brush.
    if (!in.ok() || operation > static_cast<uint32_t>(BlitOperation::StretchBltRop) || blit.rop4 > 0xFFFF ||
        !IsOrdered(blit.target) || colours > static_cast<uint32_t>(ColourManagement::Device) || hasBrush > 1) {
        return false;
    }
    blit.operation = static_cast<BlitOperation>(operation);
    blit.colours = static_cast<ColourManagement>(colours);
    blit.hasBrush = hasBrush == 1;
    // Without a brush its fields are absent and the source follows at once. Source and mask are
    // always present, as 0 x 0 bitmaps when there is none.
    if (blit.hasBrush && !ReadBrush(in, blit.brush)) return false;
    if (!ReadBitmap(in, blit.source, kMaxSpoolImageSide)) return false;
    blit.sourceRect = in.Rect();
    if (!ReadBitmap(in, blit.mask, kMaxSpoolImageSide)) return false;
    blit.maskPoint.x = in.I32();
    blit.maskPoint.y = in.I32();
    const RECTL& s = blit.sourceRect;
    // The right and bottom edges are exclusive: a source 100 wide allows a right edge of 100. This
    // counts only when there is a source; without one the rectangle is not checked.
    const bool sourceInside = s.left >= 0 && s.top >= 0 && s.left < s.right && s.top < s.bottom &&
                              s.right <= blit.source.width && s.bottom <= blit.source.height;
    // Every call but the blit's takes a source; only the blit takes a mask, of one bit.
    const bool sourceAsNeeded = blit.source.Empty() ? blit.operation == BlitOperation::BitBlt : sourceInside;
    const bool maskAsNeeded = blit.mask.Empty() || (blit.mask.bitsPerPixel == 1 && blit.operation == BlitOperation::BitBlt);
    if (!in.ok() || !sourceAsNeeded || !maskAsNeeded) return false;
    record = std::move(blit);
    return true;
}

}  // namespace

// Must succeed before Next is called, because it moves at_ past the header and the document record
// to the first item. On false the document may be partly filled.
bool SpoolFileReader::ReadStart(SpoolDocument& document) {
    // The size is tested first, so that both memcmp and the subspan after it stay within the
    // bytes.
    if (bytes_.size() > kMaxSpoolFileBytes || bytes_.size() < kSpoolFileHeaderSize ||
        std::memcmp(bytes_.data(), kSpoolMagic, sizeof kSpoolMagic) != 0) {
        return false;
    }
    Payload header(bytes_.subspan(sizeof kSpoolMagic, 8));
    if (header.U32() != kSpoolVersion || header.U32() != 0) return false;
    at_ = kSpoolFileHeaderSize;
    if (bytes_.size() - at_ < sizeof(SpoolRecordHeader)) return false;
    Payload head(bytes_.subspan(at_, sizeof(SpoolRecordHeader)));
    const uint16_t kind = head.U16(), reserved = head.U16();
    const uint32_t length = head.U32();
    at_ += sizeof(SpoolRecordHeader);
    if (kind != kSpoolDocument || reserved != 0 || length > bytes_.size() - at_) return false;
    Payload in(bytes_.subspan(at_, length));
    at_ += length;
    document.devMode = in.Bytes(kMaxSpoolDevModeBytes);
    document.name = in.Units(kMaxSpoolNameUnits);
    return in.Done();
}

SpoolFileReader::Item SpoolFileReader::Next(SpooledItem& item) {
    // Only the page is cleared. The escape and the device mode keep what an earlier call left, so
    // a caller should use just the member that belongs to the returned item.
    std::vector<PageRecord>& page = item.page;
    page.clear();
    // Local, because a page is read within one call: from its start record the loop runs on until
    // its end record returns Page.
    bool inPage = false;
    while (!ended_) {
        if (bytes_.size() - at_ < sizeof(SpoolRecordHeader)) return Item::Malformed;
        Payload head(bytes_.subspan(at_, sizeof(SpoolRecordHeader)));
        const uint16_t kind = head.U16(), reserved = head.U16();
        const uint32_t length = head.U32();
        at_ += sizeof(SpoolRecordHeader);
        if (reserved != 0 || length > bytes_.size() - at_) return Item::Malformed;
        Payload in(bytes_.subspan(at_, length));
        at_ += length;
        const bool drawing =
            (kind >= kSpoolShape && kind <= kSpoolText) || kind == kSpoolImageOperation || kind == kSpoolBlit;
        // Inside a page only drawing records and the page's end may come, and outside it neither
        // may. An escape, a second page start or the file's end within a page is therefore
        // malformed.
        if (inPage != (drawing || kind == kSpoolPageEnd)) return Item::Malformed;
        switch (kind) {
            case kSpoolEscape:
                item.escape.code = in.I32();
                item.escape.input = in.Bytes(kMaxSpoolEscapeBytes);
                return in.Done() ? Item::Escape : Item::Malformed;
            case kSpoolResetDc:
                item.devMode = in.Bytes(kMaxSpoolDevModeBytes);
                return in.Done() ? Item::ResetDc : Item::Malformed;
            case kSpoolStartDoc: return in.Done() ? Item::StartDoc : Item::Malformed;
            case kSpoolEnd:
                // Set before the checks, so a further call returns Malformed whether or not the
                // end was well formed.
                ended_ = true;
                return in.Done() && at_ == bytes_.size() ? Item::End : Item::Malformed;
            case kSpoolPageStart:
                if (!in.Done()) return Item::Malformed;
                inPage = true;
                continue;
            case kSpoolPageEnd: return in.Done() ? Item::Page : Item::Malformed;
            // Drawing records arrive here, and so do unknown kinds and a second document record
            // outside a page; for those no reader matches, read stays false and the item is
            // malformed.
            default: break;
        }
        PageRecord record;
        bool read = false;
        if (kind == kSpoolShape) read = ReadShape(in, record);
        else if (kind == kSpoolImage) read = ReadImage(in, record, false);
        else if (kind == kSpoolImageOperation) read = ReadImage(in, record, true);
        else if (kind == kSpoolFill) read = ReadFill(in, record);
        else if (kind == kSpoolText) read = ReadText(in, record);
        else if (kind == kSpoolBlit) read = ReadBlit(in, record);
        // The single place where a drawing record's leftover bytes, or a read that failed without
        // its reader noticing, are refused.
        if (!read || !in.Done()) return Item::Malformed;
        page.push_back(std::move(record));
    }
    return Item::Malformed;
}

bool CheckSpoolFile(std::span<const uint8_t> bytes) {
    SpoolFileReader reader(bytes);
    SpoolDocument document;
    if (!reader.ReadStart(document)) return false;
    SpooledItem item;
    bool started = false;
    // Ends on every input: each call to Next either takes at least one record header from the file
    // or returns Malformed. The same item is reused, so one page at a time is held in memory.
    for (;;) {
        switch (reader.Next(item)) {
            // Escapes are accepted on both sides of the document's start.
            case SpoolFileReader::Item::Escape: break;
            case SpoolFileReader::Item::ResetDc:
                if (!started) return false;
                break;
            case SpoolFileReader::Item::StartDoc:
                if (started) return false;
                started = true;
                break;
            case SpoolFileReader::Item::Page:
                if (!started) return false;
                break;
            // A file that ends without a StartDoc record is refused, even if each of its records
            // reads well.
            case SpoolFileReader::Item::End: return started;
            case SpoolFileReader::Item::Malformed: return false;
        }
    }
}

}  // namespace tavl::platform::printing
