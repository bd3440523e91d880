// The built-in fixture images.
#include "fixture_images.h"

#include <cstdint>

namespace tavl::printhost {
namespace {

// Builds small bitmaps by formula. For a known name the constructor takes size and format from
// ShapeOf, has the engine create and lock a bitmap, and fills it pixel by pixel with PixelOf and
// Put before fetching the palette. Any failure on the way leaves get() null, which users of the
// image must test; the destructor undoes only the steps that succeeded.
constexpr const char* kNames[] = {"checker", "tiles4", "palette8", "ramp24"};

struct Shape {
    LONG width, height;
    ULONG format;
    LONG bits;
};

// An unlisted name would get the shape of ramp24, so the constructor tests IsKnown first.
Shape ShapeOf(const std::string& name) {
    if (name == "checker") return {32, 32, BMF_1BPP, 1};
    if (name == "tiles4") return {16, 16, BMF_4BPP, 4};
    if (name == "palette8") return {24, 12, BMF_8BPP, 8};
    return {64, 16, BMF_24BPP, 24};
}

// Pixels pack from the high bits down: at 1 bit, x 10 is mask 0x20 of byte 1; at 4 bits, x 5 is
// the low half of byte 2. 24-bit pixels store blue first.
void Put(uint8_t* row, LONG x, LONG bits, ULONG value) {
    switch (bits) {
        case 1: row[x / 8] = static_cast<uint8_t>(value ? row[x / 8] | (0x80 >> (x % 8)) : row[x / 8] & ~(0x80 >> (x % 8))); break;
        case 4: row[x / 2] = static_cast<uint8_t>(x % 2 ? (row[x / 2] & 0xF0) | value : (row[x / 2] & 0x0F) | value << 4); break;
        case 8: row[x] = static_cast<uint8_t>(value); break;
        default:
            row[x * 3] = static_cast<uint8_t>(value), row[x * 3 + 1] = static_cast<uint8_t>(value >> 8),
                    row[x * 3 + 2] = static_cast<uint8_t>(value >> 16);
            break;
    }
}

// The fixture's pixel at (x, y): an index, or 0x00RRGGBB for the 24-bit ramp.
ULONG PixelOf(const std::string& name, LONG x, LONG y) {
    if (name == "checker") return ((x / 8) + (y / 8)) % 2;
    if (name == "tiles4") return static_cast<ULONG>(((x / 4) + 4 * (y / 4)) % 16);
    if (name == "palette8") return static_cast<ULONG>((x / 3) + 8 * (y / 4));
    const auto level = static_cast<ULONG>(x * 255 / 63);
    return y < 8 ? (level << 16) | ((255 - level) << 8) : (level << 16) | (level << 8) | level;
}

std::vector<ULONG> PaletteOf(const std::string& name) {
    if (name == "checker") return {0x000000, 0xFFFFFF};
    std::vector<ULONG> palette;
    const ULONG count = name == "tiles4" ? 16 : name == "palette8" ? 256 : 0;
    for (ULONG i = 0; i < count; ++i) {
        // Odd multipliers modulo 256 give each entry a different colour; entry 1 is 0x356197.
        palette.push_back(((i * 53) % 256) << 16 | ((i * 97) % 256) << 8 | ((i * 151) % 256));
    }
    return palette;
}

}  // namespace

bool FixtureImage::IsKnown(const std::string& name) {
    for (const char* known : kNames) {
        if (name == known) return true;
    }
    return false;
}

FixtureImage::FixtureImage(const std::string& name) {
    if (!IsKnown(name)) return;
    const Shape shape = ShapeOf(name);
    // Rows are padded to whole 32-bit units: a tiles4 row is 16 * 4 = 64 bits, so 8 bytes.
    const LONG stride = (shape.width * shape.bits + 31) / 32 * 4;
    handle_ = reinterpret_cast<HSURF>(
        EngCreateBitmap(SIZEL{shape.width, shape.height}, stride, shape.format, BMF_TOPDOWN, nullptr));
    object_ = handle_ ? EngLockSurface(handle_) : nullptr;
    if (!object_) return;
    for (LONG y = 0; y < shape.height; ++y) {
        auto* row = static_cast<uint8_t*>(object_->pvScan0) + y * object_->lDelta;
        for (LONG x = 0; x < shape.width; ++x) Put(row, x, shape.bits, PixelOf(name, x, y));
    }
    palette_ = PaletteOf(name);
}

FixtureImage::~FixtureImage() {
    // The surface must be unlocked before it is deleted.
    if (object_) EngUnlockSurface(object_);
    if (handle_) EngDeleteSurface(handle_);
}

}  // namespace tavl::printhost
