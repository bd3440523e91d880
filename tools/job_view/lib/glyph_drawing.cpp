// Glyph records drawn: bitmaps decoded and painted in the text colour, outlines filled.
#include "glyph_drawing.h"

#include <algorithm>

#include "image_record.h"
#include "path_coverage.h"
#include "path_record.h"

namespace tavl::view {
namespace {

using decoder::ReadI32;
using decoder::ReadU16;
using decoder::ReadU32;
using decoder::ReadU8;

// A count of the run-length code: the 3-bit field, or 7 plus the bytes after it when it is full
// (each 0xFF adds 255 and goes on, any other byte adds itself and ends).
bool ReadCount(std::string_view data, size_t& at, uint32_t field, uint32_t full, uint64_t& count) {
    count = field;
    if (field < full) return true;
    for (;;) {
        if (at >= data.size()) return false;
        const uint32_t byte = static_cast<uint8_t>(data[at++]);
        count += byte;
        if (byte != 0xFF) return true;
    }
}

}  // namespace

bool DecodeGlyphBits(std::string_view data, uint32_t kind, uint32_t width, uint32_t height, std::vector<uint8_t>& bits) {
    const size_t size = size_t{(width + 7) / 8} * height;
    if (kind == 0) {
        if (data.size() < size) return false;
        bits.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size));
        return true;
    }
    if (kind != 2) return false;
    bits.assign(size, 0);
    size_t at = 0, out = 0;
    while (at < data.size()) {
        const uint32_t control = static_cast<uint8_t>(data[at++]);
        uint64_t zeros = 0, code = 0;
        if (!ReadCount(data, at, control >> 3 & 0x0F, 15, zeros) || !ReadCount(data, at, control & 0x07, 7, code)) return false;
        if (zeros > size - out) return false;
        out += static_cast<size_t>(zeros);
        if (control & 0x80) {  // a repeat of code + 2 bytes
            if (at >= data.size() || code + 2 > size - out) return false;
            std::fill_n(bits.begin() + static_cast<std::ptrdiff_t>(out), code + 2, static_cast<uint8_t>(data[at++]));
            out += static_cast<size_t>(code + 2);
        } else {  // code + 1 literal bytes
            if (code + 1 > data.size() - at || code + 1 > size - out) return false;
            std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), code + 1, bits.begin() + static_cast<std::ptrdiff_t>(out));
            at += static_cast<size_t>(code + 1);
            out += static_cast<size_t>(code + 1);
        }
    }
    return true;
}

void GlyphDrawing::StartPage(const FontSubstitutions& substitutions) {
    fonts_.clear();
    glyphs_.clear();
    font_ = 0;
    keptBytes_ = 0;
    printerText_.StartPage(substitutions);
}

bool GlyphDrawing::Read(std::string_view record, PageCanvas& page, const DrawState& state, uint64_t& work) {
    switch (ReadU8(record, 0)) {
        case 0x56: {
            // The font definition names the font the following glyphs belong to.
            const auto [font, added] = fonts_.try_emplace(std::string(record), static_cast<uint32_t>(fonts_.size() + 1));
            font_ = font->second;
            return true;
        }
        case 0x50: return printerText_.SelectFont(record);
        case 0x51:
            return ReadU8(record, 2) == 1 ? ReadOutline(record, page, state, work)
                                          : printerText_.DrawCharacter(record, page, state, work);
        case 0x52: return printerText_.DrawRun(record, page, state, work);
        case 0x53:
        case 0x57: return ReadBitmapGlyph(record, page, state, work);
        case 0x54: return ReadDownload(record);
        case 0x55: return ReadPlacement(record, page, state, work);
        default: return false;
    }
}

bool GlyphDrawing::Keep(uint16_t code, Glyph glyph) {
    if (keptBytes_ + glyph.bits.size() > kMaxKeptBytes) return false;
    keptBytes_ += glyph.bits.size();
    glyphs_[{font_, code}] = std::move(glyph);
    return true;
}

// 0x53 and 0x57: a glyph at the bitmap's top-left (words at 36 and 40), of the width and height at 44
// and 48; with data it is drawn from it (0x53 also keeps it), without it 0x53 draws the kept glyph.
bool GlyphDrawing::ReadBitmapGlyph(std::string_view record, PageCanvas& page, const DrawState& state, uint64_t& work) {
    const int64_t left = ReadI32(record, 36), top = ReadI32(record, 40);
    const uint16_t code = static_cast<uint16_t>(ReadU16(record, 60));
    const uint32_t dataAt = ReadU32(record, 32), length = ReadU32(record, 52);
    if (dataAt == 0) {
        const auto kept = glyphs_.find({font_, code});
        if (ReadU8(record, 0) != 0x53 || kept == glyphs_.end()) return false;
        Draw(kept->second, left, top, page, state, work);
        return true;
    }
    const uint32_t width = ReadU32(record, 44), height = ReadU32(record, 48);
    if (width == 0 || height == 0 || width > kMaxGlyphSide || height > kMaxGlyphSide) return false;
    if (dataAt > record.size() || length > record.size() - dataAt) return false;
    Glyph glyph{width, height, {}};
    if (!DecodeGlyphBits(record.substr(dataAt, length), ReadU8(record, 62), width, height, glyph.bits)) return false;
    Draw(glyph, left, top, page, state, work);
    if (ReadU8(record, 0) == 0x53) Keep(code, std::move(glyph));
    return true;
}

// 0x54: a glyph kept for later strings: data length at 8, width and height at 12 and 16, code at 24,
// compression kind at 26, the data from 28.
bool GlyphDrawing::ReadDownload(std::string_view record) {
    const uint32_t length = ReadU32(record, 8), width = ReadU32(record, 12), height = ReadU32(record, 16);
    if (width == 0 || height == 0 || width > kMaxGlyphSide || height > kMaxGlyphSide || record.size() < 28 ||
        length > record.size() - 28) {
        return false;
    }
    Glyph glyph{width, height, {}};
    if (!DecodeGlyphBits(record.substr(28, length), ReadU8(record, 26), width, height, glyph.bits)) return false;
    return Keep(static_cast<uint16_t>(ReadU16(record, 24)), std::move(glyph));
}

// 0x55: a string of kept glyphs from the start point (words at 24 and 28), each entry {i16 dx, i16 dy,
// u16 code} moving from the point of the glyph before it; a code without a kept glyph is skipped.
bool GlyphDrawing::ReadPlacement(std::string_view record, PageCanvas& page, const DrawState& state, uint64_t& work) {
    int64_t x = ReadI32(record, 24), y = ReadI32(record, 28);
    const size_t count = ReadU16(record, 32);
    if (36 + 6 * count > record.size()) return false;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 36 + 6 * i;
        const auto kept = glyphs_.find({font_, static_cast<uint16_t>(ReadU16(record, at + 4))});
        if (kept == glyphs_.end()) continue;
        x += static_cast<int16_t>(ReadU16(record, at));
        y += static_cast<int16_t>(ReadU16(record, at + 2));
        Draw(kept->second, x, y, page, state, work);
    }
    return true;
}

// 0x51 kind 1: a glyph outline, a work estimate and subpaths as a path record holds them, relative
// to the glyph's top-left (words at 24 and 28) in 28.4 units, filled by the winding rule.
bool GlyphDrawing::ReadOutline(std::string_view record, PageCanvas& page, const DrawState& state, uint64_t& work) {
    if (record.size() < 40) return false;
    PathGatherer points(size_t{1} << 16);
    decoder::PathPointReader reader(&points);
    reader.Read(record.substr(40));
    if (reader.Finish() || points.TooLong()) return false;
    const int64_t dx = int64_t{ReadI32(record, 24)} * 16, dy = int64_t{ReadI32(record, 28)} * 16;
    std::vector<PathPoint> moved = points.Points();
    for (PathPoint& p : moved) {
        p.point.x = static_cast<int32_t>(std::clamp<int64_t>(p.point.x + dx, INT32_MIN, INT32_MAX));
        p.point.y = static_cast<int32_t>(std::clamp<int64_t>(p.point.y + dy, INT32_MIN, INT32_MAX));
    }
    const CoverageMask mask = FillCoverage(moved, FillRule::Winding, page.DrawableBox());
    for (int64_t y = mask.box.top; y < mask.box.bottom; ++y) {
        for (int64_t x = mask.box.left; x < mask.box.right; ++x) {
            if (mask.Covers(x, y) && page.InsideClip(x, y)) {
                page.Paint(static_cast<uint32_t>(x), static_cast<uint32_t>(y), state.rop, state.colour, state.colour);
            }
        }
    }
    work += mask.cover.size();
    return true;
}

void GlyphDrawing::Draw(const Glyph& glyph, int64_t left, int64_t top, PageCanvas& page, const DrawState& state, uint64_t& work) {
    const PixelBox box = page.DrawableBox().Intersect({left, top, left + glyph.width, top + glyph.height});
    const size_t rowBytes = (glyph.width + 7) / 8;
    for (int64_t y = box.top; y < box.bottom; ++y) {
        const uint8_t* row = glyph.bits.data() + static_cast<size_t>(y - top) * rowBytes;
        for (int64_t x = box.left; x < box.right; ++x) {
            const auto px = static_cast<size_t>(x - left);
            if ((row[px / 8] & (0x80 >> (px % 8))) && page.InsideClip(x, y)) {
                page.Paint(static_cast<uint32_t>(x), static_cast<uint32_t>(y), state.rop, state.colour, state.colour);
            }
        }
    }
    work += box.Empty() ? 0 : static_cast<uint64_t>((box.right - box.left) * (box.bottom - box.top));
}

}  // namespace tavl::view
