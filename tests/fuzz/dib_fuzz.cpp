// The bitmap reader over any bytes: as a ".bmp" file and as a resource's packed bitmap, decoded to
// pixels and to colour indices.
#include <cstddef>
#include <cstdint>
#include <span>

#include "picture/dib_reader.h"

namespace {

void Decode(const tavl::picture::DibView& dib) {
    (void)tavl::picture::DecodePixels(dib);
    (void)tavl::picture::DecodeIndices(dib);
    for (uint32_t i = 0; i < dib.layout.colourCount; ++i) (void)dib.Colour(i);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    if (auto file = tavl::picture::ReadBmpFile(bytes)) Decode(*file);
    if (auto packed = tavl::picture::ReadPackedDib(bytes)) Decode(*packed);
    return 0;
}
