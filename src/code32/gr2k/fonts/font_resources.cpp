// Bounded readers of the font descriptor and glyph-set resources.
#include "gr2k/fonts/font_resources.h"

#include <cstring>

namespace tavl::gr {
namespace {

// Checks stored font resources before they are used and copies each header word out, so its offset
// needs no alignment. A descriptor is checked and then viewed in place, so its bytes must outlive
// the view. A glyph set takes two steps: one call checks it and gives the room its native form
// needs, and after the caller has allocated that, another checks again and fills it.
constexpr size_t kStoredGlyphSetHeader = 16;
constexpr size_t kStoredRunBytes = 8;
constexpr size_t kMaxRuns = 65536;

uint32_t U32(const uint8_t* bytes, size_t at) {
    uint32_t value;
    std::memcpy(&value, bytes + at, sizeof value);
    return value;
}

uint16_t U16(const uint8_t* bytes, size_t at) {
    uint16_t value;
    std::memcpy(&value, bytes + at, sizeof value);
    return value;
}

// Whether a UTF-16 name at the offset (from the IFIMETRICS, behind its fixed part) ends inside.
bool TerminatedName(const uint8_t* bytes, size_t ifiAt, PTRDIFF offset, size_t size) {
    // An offset inside the fixed part would read metrics as text, and an odd one would split the
    // UTF-16 units.
    if (offset < static_cast<PTRDIFF>(sizeof(IFIMETRICS)) || (offset & 1) != 0) return false;
    const size_t start = ifiAt + static_cast<size_t>(offset);
    if (start >= size) return false;
    for (size_t at = start; at + 1 < size; at += 2) {
        if (U16(bytes, at) == 0) return true;
    }
    return false;
}

}  // namespace

bool ReadDeviceFontDescriptor(const uint8_t* bytes, size_t size, DeviceFontView* view) {
    if (!bytes || size < kDescriptorHeaderBytes || U32(bytes, 0) > size) return false;
    const size_t ifiAt = U32(bytes, kDescriptorIfiOffsetAt);
    // ifiAt > size is tested before the subtraction, which would otherwise wrap to a huge
    // remainder. The multiple of 8 matters because the view points straight at the structure.
    if (ifiAt < kDescriptorHeaderBytes || (ifiAt & 7) != 0 || ifiAt > size || size - ifiAt < sizeof(IFIMETRICS)) {
        return false;
    }
    IFIMETRICS ifi;
    std::memcpy(&ifi, bytes + ifiAt, sizeof ifi);
    if (ifi.fwdUnitsPerEm <= 0) return false;
    for (PTRDIFF name : {ifi.dpwszFamilyName, ifi.dpwszStyleName, ifi.dpwszFaceName, ifi.dpwszUniqueName}) {
        if (!TerminatedName(bytes, ifiAt, name, size)) return false;
    }
    const size_t textAt = U32(bytes, kDescriptorSymbolSetAt);
    // The terminator must lie inside the bytes, as the symbol-set search later runs strcmp on this
    // text.
    if (textAt >= size || !std::memchr(bytes + textAt, 0, size - textAt)) return false;
    if (view) {
        view->ifi = reinterpret_cast<const IFIMETRICS*>(bytes + ifiAt);
        view->symbolSet = reinterpret_cast<const char*>(bytes + textAt);
    }
    return true;
}

size_t NativeGlyphSetBytes(const uint8_t* bytes, size_t size) {
    if (!bytes || size < kStoredGlyphSetHeader) return 0;
    const size_t runs = U32(bytes, 12);
    // Dividing the remaining bytes avoids overflow in a product: 40 bytes leave 24 after the
    // header, room for at most 3 runs.
    if (runs > kMaxRuns || runs > (size - kStoredGlyphSetHeader) / kStoredRunBytes) return 0;
    const size_t handlesAt = kStoredGlyphSetHeader + runs * kStoredRunBytes;
    size_t glyphs = 0;
    for (size_t run = 0; run < runs; ++run) glyphs += U16(bytes, kStoredGlyphSetHeader + run * kStoredRunBytes + 2);
    // The builder copies as many handles as the header counts but advances by the runs' counts, so
    // the two must agree.
    if (glyphs != U32(bytes, 8) || glyphs > (size - handlesAt) / sizeof(uint32_t)) return 0;
    // Room for one run is kept even when there are none; the builder places the handles by the
    // same rule.
    const size_t runBytes = (runs == 0 ? 1 : runs) * sizeof(WCRUN);
    return offsetof(FD_GLYPHSET, awcrun) + runBytes + glyphs * sizeof(HGLYPH);
}

FD_GLYPHSET* BuildNativeGlyphSet(const uint8_t* bytes, size_t size, void* out, size_t room) {
    const size_t needed = NativeGlyphSetBytes(bytes, size);
    if (needed == 0 || !out || room < needed || (reinterpret_cast<uintptr_t>(out) & 7) != 0) return nullptr;
    auto* set = static_cast<FD_GLYPHSET*>(out);
    const size_t runs = U32(bytes, 12);
    set->cjThis = static_cast<ULONG>(needed);
    set->flAccel = U32(bytes, 4);
    set->cGlyphsSupported = U32(bytes, 8);
    set->cRuns = static_cast<ULONG>(runs);
    auto* handles = reinterpret_cast<HGLYPH*>(static_cast<uint8_t*>(out) + offsetof(FD_GLYPHSET, awcrun) +
                                              (runs == 0 ? 1 : runs) * sizeof(WCRUN));
    std::memcpy(handles, bytes + kStoredGlyphSetHeader + runs * kStoredRunBytes, set->cGlyphsSupported * sizeof(HGLYPH));
    for (size_t run = 0; run < runs; ++run) {
        WCRUN& native = set->awcrun[run];
        native.wcLow = U16(bytes, kStoredGlyphSetHeader + run * kStoredRunBytes);
        native.cGlyphs = U16(bytes, kStoredGlyphSetHeader + run * kStoredRunBytes + 2);
        // With runs of 3 and 2 characters, the first points at handle 0 and the second at handle
        // 3.
        native.phg = handles;
        handles += native.cGlyphs;
    }
    return set;
}

}  // namespace tavl::gr
