// The band loop on a device record of the sample printer: where the bands fall on pages of
// different heights, and that every band starts white.
#include <gtest/gtest.h>

#include <vector>

#include "gr2k/fixtures/renderer_fixture.h"
#include "gr2k/surface_layout.h"

namespace tavl::gr {
namespace {

class Banding : public test::StaticRenderer {
protected:
    // The band origins the hooks give for a monochrome raster page of width × height dots.
    std::vector<LONG> BandRows(uint32_t width, uint32_t height) {
        std::vector<LONG> rows;
        DeviceRecord* record = Enable(nullptr);
        EXPECT_NE(record, nullptr);
        if (!record) return rows;
        record->rasterMode = 1;
        record->colourProcess = 1;
        record->colour = 1;
        record->surfaceWidth = width;
        record->surfaceHeight = height;
        const SIZEL size{static_cast<LONG>(width), static_cast<LONG>(BandHeight(width, height))};
        HSURF band = reinterpret_cast<HSURF>(EngCreateBitmap(size, BitmapRowBytes(width), BMF_1BPP, BMF_TOPDOWN, nullptr));
        SURFOBJ* surface = EngLockSurface(band);
        EXPECT_NE(surface, nullptr);
        surface->dhpdev = reinterpret_cast<DHPDEV>(record);
        POINTL origin{};
        EXPECT_TRUE(DrvStartBanding(surface, &origin));
        while (rows.size() < 100 && !(origin.x == -1 && origin.y == -1)) {
            EXPECT_EQ(origin.x, 0);
            rows.push_back(origin.y);
            const auto* bits = static_cast<const uint8_t*>(surface->pvBits);
            EXPECT_EQ(bits[0], 0xFF);
            EXPECT_EQ(bits[surface->cjBits - 1], 0xFF);
            static_cast<uint8_t*>(surface->pvBits)[0] = 0;
            EXPECT_TRUE(DrvNextBand(surface, &origin));
        }
        EXPECT_EQ(record->bandCounter, static_cast<int32_t>(rows.size()));
        EngUnlockSurface(surface);
        EngDeleteSurface(band);
        DrvDisablePDEV(reinterpret_cast<DHPDEV>(record));
        return rows;
    }
    static LONG BitmapRowBytes(uint32_t width) { return static_cast<LONG>((width + 31) / 32 * 4); }
};

TEST_F(Banding, BandsCoverThePageAndOneMoreStartsAtAnExactBottomEdge) {
    struct Case {
        uint32_t width, height;
        std::vector<LONG> rows;
    };
    const Case cases[] = {
        {4800, 300, {0, 300}},          // one band the page's height; a second call at its bottom edge
        {4800, 1000, {0, 516}},         // the second band runs past the page
        {4800, 1032, {0, 516, 1032}},   // an exact multiple of the band height: one more band
        {4800, 1033, {0, 516, 1032}},
    };
    for (const Case& c : cases) EXPECT_EQ(BandRows(c.width, c.height), c.rows) << c.width << "x" << c.height;
}

}  // namespace
}  // namespace tavl::gr
