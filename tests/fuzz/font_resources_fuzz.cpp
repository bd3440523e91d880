// libFuzzer target of the resident faces' resource readers: any bytes are read as a font descriptor
// and as a stored glyph set; a descriptor that passes has its names and symbol-set text read to
// their ends, and a glyph set that passes is rebuilt and every handle of every run read.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "gr2k/fonts/font_resources.h"

namespace {

using namespace tavl::gr;

volatile size_t g_sink;

void ReadName(const IFIMETRICS* ifi, PTRDIFF offset) {
    const auto* name = reinterpret_cast<const char16_t*>(reinterpret_cast<const uint8_t*>(ifi) + offset);
    while (*name) g_sink = g_sink + *name++;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An aligned copy, as the renderer reads a resource it has copied into its pool.
    std::vector<uint64_t> aligned((size + 7) / 8 + 1);
    std::memcpy(aligned.data(), data, size);
    const auto* bytes = reinterpret_cast<const uint8_t*>(aligned.data());
    DeviceFontView view;
    if (ReadDeviceFontDescriptor(bytes, size, &view)) {
        for (PTRDIFF name : {view.ifi->dpwszFamilyName, view.ifi->dpwszStyleName, view.ifi->dpwszFaceName,
                             view.ifi->dpwszUniqueName}) {
            ReadName(view.ifi, name);
        }
        g_sink = g_sink + std::strlen(view.symbolSet);
    }
    const size_t room = NativeGlyphSetBytes(bytes, size);
    if (room != 0) {
        std::vector<uint64_t> out((room + 7) / 8);
        FD_GLYPHSET* set = BuildNativeGlyphSet(bytes, size, out.data(), room);
        if (set) {
            for (ULONG run = 0; run < set->cRuns; ++run) {
                for (USHORT i = 0; i < set->awcrun[run].cGlyphs; ++i) g_sink = g_sink + set->awcrun[run].phg[i];
            }
        }
    }
    return 0;
}
