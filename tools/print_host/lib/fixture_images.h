// The small images a document draws: built-in bitmaps of each kind a printer meets (a 1-bit
// checkerboard, a 4-bit and an 8-bit palette image, a 24-bit colour ramp), held as engine bitmaps.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/winddi.h"

namespace tavl::printhost {

class FixtureImage {
public:
    // The named fixture ("checker", "tiles4", "palette8", "ramp24"); get() is null for another name.
    explicit FixtureImage(const std::string& name);
    ~FixtureImage();
    FixtureImage(const FixtureImage&) = delete;
    FixtureImage& operator=(const FixtureImage&) = delete;
    SURFOBJ* get() const { return object_; }
    // The RGB colours (0x00RRGGBB) of its palette; empty for a 24-bit image.
    const std::vector<ULONG>& Palette() const { return palette_; }
    static bool IsKnown(const std::string& name);

private:
    HSURF handle_ = nullptr;
    SURFOBJ* object_ = nullptr;
    std::vector<ULONG> palette_;
};

}  // namespace tavl::printhost
