// Palettes of image records from the engine's colour translation.
#include "gr2k/image/image_palette.h"

#include "gr2k/image/image_record.h"

namespace tavl::gr {
namespace {

constexpr size_t kBytesPerEntry = 3;

// Needs at least 2 entries, as it divides by entries - 1. The palette sizes give 2, 16 or 256,
// with grey steps of 255, 17 and 1.
bool IsGreyRamp(const uint8_t* palette, size_t entries) {
    for (size_t i = 0; i < entries; ++i) {
        const auto level = static_cast<uint8_t>(i * 255 / (entries - 1));
        for (size_t c = 0; c < kBytesPerEntry; ++c) {
            if (palette[i * kBytesPerEntry + c] != level) return false;
        }
    }
    return true;
}

}  // namespace

const uint8_t* BuildImagePalette(const XLATEOBJ* translation, uint8_t formatCode, ImagePalette& out) {
    const size_t entries = ImagePaletteBytes(formatCode) / kBytesPerEntry;
    if (entries == 0 || !translation || !translation->pulXlate) return nullptr;
    for (size_t i = 0; i < entries; ++i) {
        // A short table is filled up with black, so the palette always has the full length its
        // format code implies.
        const ULONG colour = i < translation->cEntries ? translation->pulXlate[i] : 0;
        // The lowest byte goes first: 0x112233 is stored as 0x33, 0x22, 0x11.
        for (size_t c = 0; c < kBytesPerEntry; ++c) out[i * kBytesPerEntry + c] = static_cast<uint8_t>(colour >> (8 * c));
    }
    // The result points into out, which must outlive its use.
    return IsGreyRamp(out.data(), entries) ? nullptr : out.data();
}

bool HasHostManagedColours(const XLATEOBJ* translation) {
    return translation && (translation->flXlate & XO_HOST_ICM);
}

}  // namespace tavl::gr
