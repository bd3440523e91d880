// The byte layouts of the command records of a page's command blocks. Every record starts on a
// 4-byte boundary and occupies a multiple of 4 bytes; numbers are little-endian and every byte a
// layout does not name is 0. Records with a length field carry their whole size.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/engine/winddi.h"

namespace tavl::gr {

static_assert(std::endian::native == std::endian::little, "record headers are copied as they lie in memory");

enum : uint8_t {
    kOpRectangle = 0x10,
    kOpPathCurves = 0x11,  // a path with Bézier curves
    kOpPathLines = 0x12,   // a path of lines only
    kOpImage = 0x20,
    kOpColour = 0x30,
    kOpRop = 0x31,
    kOpPaintMode = 0x32,
    kOpLineWidth = 0x33,
    kOpDashOffset = 0x34,
    kOpEndCap = 0x35,
    kOpJoin = 0x36,
    kOpClipReset = 0x37,
    kOpBrush = 0x40,
    kOpFontSelect = 0x50,
    kOpCharacter = 0x51,
    kOpGlyphString = 0x52,
    kOpGlyphDownload = 0x53,
    kOpGlyphBitmap = 0x54,
    kOpGlyphMetrics = 0x55,
    kOpFontDefinition = 0x56,
    kOpGlyphDraw = 0x57,
    kOpPageSetup = 0x60,
    kOpPageEnd = 0x61,
};

// Rectangle record kinds.
enum : uint8_t {
    kRectBoth = 1,       // the text and blit hooks' kind: the same rectangle twice
    kRectClip = 5,       // the clip rectangle
    kRectSingleOnly = 6, // the other kind without a second rectangle
};

inline constexpr size_t RoundUp4(size_t n) { return (n + 3) & ~size_t{3}; }

// The header of a path record (0x11, 0x12); the subpaths follow it.
struct PathRecordHeader {
    uint8_t opcode;
    uint8_t reserved1;
    uint8_t kind;          // path kind, + 0x08 a closed figure, + 0x10 more than one subpath
    uint8_t reserved3;
    uint32_t length;
    RECTL bounds;          // the path's bounds in dots
    uint32_t work;         // the device's work estimate
};
static_assert(sizeof(PathRecordHeader) == 28);
enum : uint8_t {
    kPathClosedFlag = 0x08,
    kPathSubpathsFlag = 0x10,
};
// Path kinds.
enum : uint8_t {
    kPathStroke = 0,
    kPathFillAlternate = 1,
    kPathFillWinding = 2,
    kPathStrokeFillAlternate = 3,
    kPathStrokeFillWinding = 4,
    kPathClip = 5,
};

// The four-byte records: opcode and one operand byte (0x31, 0x32, 0x34, 0x35, 0x37, 0x61).
struct ByteRecord {
    uint8_t opcode;
    uint8_t operand;
    uint8_t reserved[2];
};
static_assert(sizeof(ByteRecord) == 4);

struct RectRecord {
    uint8_t opcode;
    uint8_t reserved1;
    uint8_t kind;
    uint8_t reserved3;
    uint32_t length;
    RECTL rect;
    RECTL second;  // absent for kinds 5 and 6
};
static_assert(sizeof(RectRecord) == 40 && offsetof(RectRecord, second) == 24);
inline constexpr size_t kRectRecordShortBytes = offsetof(RectRecord, second);

// 0x30: the colour, then the optional pattern id and background colour, three bytes each.
inline constexpr size_t kColourRecordFixedBytes = 7;
enum : uint8_t {
    kColourFlagBase = 0x01,
    kColourFlagPattern = 0x08,
    kColourFlagBackground = 0x10,
    kColourFlagText = 0x40,
    kColourFlagExtra = 0x80,
};

struct LineWidthRecord {
    uint8_t opcode;
    uint8_t dashUnit;
    uint16_t width;
    uint32_t dashPattern;
};
static_assert(sizeof(LineWidthRecord) == 8);

struct JoinRecord {
    uint8_t opcode;
    uint8_t join;
    uint8_t reserved[2];
    uint32_t miterLimit;
};
static_assert(sizeof(JoinRecord) == 8);

struct BrushRecordHeader {
    uint8_t opcode;
    uint8_t flags;        // bit 0 24 bits per pixel, bit 6 the host-ICM flag, bit 7 a pattern follows
    uint8_t patternSize;  // 16, 32 or 64 pixels; 0 otherwise
    uint8_t one;          // always 1
    uint16_t dataLength;
};
static_assert(sizeof(BrushRecordHeader) == 6);
enum : uint8_t {
    kBrushFlag24Bit = 0x01,
    kBrushFlagHostIcm = 0x40,
    kBrushFlagPattern = 0x80,
};

// 0x50 and 0x56: the face name follows at 24, then one zero byte.
struct FontRecordHeader {
    uint8_t opcode;
    uint8_t byte1;
    uint8_t byte2;
    uint8_t byte3;
    uint16_t flags;
    uint16_t values[4];
    uint16_t length;
    uint32_t zero;
    uint16_t further[2];
};
static_assert(sizeof(FontRecordHeader) == 24 && offsetof(FontRecordHeader, length) == 14);
// The bytes a font record holds beyond the face name's 16-bit units (rounded down to 4).
inline constexpr size_t kFontSelectExtraBytes = 28;
inline constexpr size_t kFontDefinitionExtraBytes = 36;

// 0x51 (one character) and 0x52 (character string) share their first 36 bytes.
struct CharacterRecordHeader {
    uint8_t opcode;
    uint8_t reserved1;
    uint8_t kindOrFlags;  // 0x51: kind 0 or 1; 0x52: 0x80 with one glyph entry per character
    uint8_t reserved3;
    uint32_t length;
    RECTL rect;
    int32_t originX;
    int32_t originY;
    uint16_t code;        // 0x51: the character code; 0x52: the character count
    uint16_t reserved34;
};
static_assert(sizeof(CharacterRecordHeader) == 36);
inline constexpr uint8_t kGlyphStringPerCharacter = 0x80;

struct GlyphDownloadHeader {
    uint8_t opcode;
    uint8_t reserved1;
    uint8_t flags;
    uint8_t reserved3;
    uint32_t length;
    RECTL rect;
    int32_t originX;
    int32_t originY;
    uint32_t dataOffset;  // 64, or 0 without data
    int32_t values[4];
    uint32_t dataLength;
    uint32_t zero;
    uint16_t code;
    uint8_t byte62;
    uint8_t reserved63;
};
static_assert(sizeof(GlyphDownloadHeader) == 64 && offsetof(GlyphDownloadHeader, code) == 60);

struct GlyphBitmapHeader {
    uint8_t opcode;
    uint8_t reserved1;
    uint8_t flags;
    uint8_t reserved3;
    uint32_t length;
    uint32_t dataLength;
    uint32_t values[2];
    uint32_t zero;
    uint16_t code;
    uint8_t byte26;
    uint8_t reserved27;
};
static_assert(sizeof(GlyphBitmapHeader) == 28);

struct GlyphMetricsHeader {
    uint8_t opcode;
    uint8_t reserved1;
    uint8_t flags;
    uint8_t reserved3;
    uint32_t length;
    RECTL rect;
    uint32_t values[2];
    uint16_t count;
    uint16_t reserved34;
};
static_assert(sizeof(GlyphMetricsHeader) == 36);
inline constexpr size_t kGlyphMetricsEntryBytes = 6;

struct PageSetupRecord {
    uint8_t opcode;
    uint8_t reserved[3];
    uint32_t width;
    uint32_t height;
    uint16_t xDpi;
    uint16_t yDpi;
};
static_assert(sizeof(PageSetupRecord) == 16);

}  // namespace tavl::gr
