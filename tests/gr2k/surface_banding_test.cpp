// Surfaces and banding as the engine drives them, through the engine host and the installed
// renderer library.
#include <gtest/gtest.h>

#include <vector>

#include "common/settings/setting_ids.h"
#include "gr2k/fixtures/renderer_fixture.h"
#include "gr2k/surface_layout.h"
#include "platform/engine/engine_host_control.h"

namespace tavl::gr {
namespace {

// Drives the driver library through the engine host in the order the engine uses: load, enable the
// device, enable its surface, then print documents. The shared fixture does the loading and
// unloading, and each printing test picks its device mode settings, which decide between a banded
// bitmap and a device surface. BandHeight is checked by itself first, because the raster test then
// uses it to predict the band size and origins.
constexpr char16_t kInstalledRenderer[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\tavlgr.dll";

TEST(BandHeight, RowsOfAbout300KilobytesInMultiplesOfTwelve) {
    // At one bit per pixel 4800 pixels take 600 bytes, so 307200 bytes hold 512 rows, which become
    // 516, or 43 times 12. A page shorter than that caps the band at its own height.
    EXPECT_EQ(BandHeight(4800, 100000), 516u);
    EXPECT_EQ(BandHeight(4800, 300), 300u);
    // 32 pixels take 4 bytes, giving 76800 rows. That is already a multiple of twelve, and still
    // one more twelve is added.
    EXPECT_EQ(BandHeight(32, 100000), 76800u + 12u);
    EXPECT_EQ(BandHeight(1, 5), 5u);
}

class SurfaceBanding : public test::RendererPrinter {
protected:
    void SetUp() override {
        RendererPrinter::SetUp();
        // Counted before the library loads, so TearDown can compare against the same state once
        // Unload has released everything the test created.
        surfacesBefore_ = engine::LiveSurfaceCount();
        palettesBefore_ = engine::LivePaletteCount();
        ASSERT_TRUE(host_.Load(kInstalledRenderer)) << GetLastError();
    }
    void TearDown() override {
        host_.Unload();
        EXPECT_EQ(engine::LiveSurfaceCount(), surfacesBefore_);
        EXPECT_EQ(engine::LivePaletteCount(), palettesBefore_);
        RendererPrinter::TearDown();
    }
    // The device must exist before its surface; tests read the surface, its format and the page
    // size only after both calls.
    void Enable(std::initializer_list<std::pair<uint16_t, LONG_PTR>> settings) {
        DriverDevModeBlock devMode = DevModeWith(settings);
        ASSERT_TRUE(host_.EnablePDEV(AsDevMode(devMode), printer_, u"TAVL Office 5000"));
        ASSERT_TRUE(host_.EnableSurface());
    }

    engine::EngineHost host_;
    size_t surfacesBefore_ = 0;
    size_t palettesBefore_ = 0;
};

TEST_F(SurfaceBanding, HostSeesTheThirtyHooks) {
    EXPECT_EQ(host_.EnableData().iDriverVersion, 0x20000u);
    EXPECT_EQ(host_.EnableData().c, 30u);
    EXPECT_NE(host_.Hook(INDEX_DrvNextBand), nullptr);
    // A hook the driver does not offer comes back as null.
    EXPECT_EQ(host_.Hook(INDEX_DrvPaint), nullptr);
}

TEST_F(SurfaceBanding, RasterPageIsBandedToTheEnd) {
    Enable({{test::kImagePrintSetting, 1}, {kSettingColorProcess, 1}, {kSettingColor, 1}});
    ASSERT_TRUE(host_.IsBanding());
    SURFOBJ* band = host_.Surface();
    const uint32_t width = host_.GdiInfo().ulHorzRes;
    const uint32_t height = host_.GdiInfo().ulVertRes;
    ASSERT_GT(width, 0u);
    EXPECT_EQ(engine::SurfaceHooks(host_.SurfaceHandle()), 0xBu);
    EXPECT_EQ(band->iBitmapFormat, static_cast<ULONG>(BMF_1BPP));
    EXPECT_EQ(band->fjBitmap & BMF_TOPDOWN, BMF_TOPDOWN);
    EXPECT_EQ(static_cast<uint32_t>(band->sizlBitmap.cx), width);
    const uint32_t bandRows = BandHeight(width, height);
    EXPECT_EQ(static_cast<uint32_t>(band->sizlBitmap.cy), bandRows);

    ASSERT_TRUE(host_.StartDoc(u"Banded", 1));
    ASSERT_TRUE(host_.StartPage());
    std::vector<POINTL> origins;
    bool bandsStartWhite = true;
    auto draw = [&](SURFOBJ* surface, POINTL) {
        const auto* bits = static_cast<const uint8_t*>(surface->pvBits);
        // Sampling every 997th byte keeps the check cheap on large bands. Index 0 is always among
        // the samples, and it is the byte blackened below, so a band that was not cleared is
        // noticed.
        for (ULONG i = 0; i < surface->cjBits; i += 997) bandsStartWhite &= bits[i] == 0xFF;
        static_cast<uint8_t*>(surface->pvBits)[0] = 0;  // drawn: the next band must be white again
    };
    ASSERT_TRUE(host_.BandLoop(draw, &origins));
    EXPECT_TRUE(bandsStartWhite);
    std::vector<POINTL> expected;
    for (uint32_t y = 0;; y += bandRows) {
        expected.push_back({0, static_cast<LONG>(y)});
        // The loop ends only when a band reaches past the page, so a height that is an exact
        // multiple gets one more origin: 1000 rows in bands of 500 give 0, 500 and 1000.
        if (y + bandRows > height) break;
    }
    // The sizes must match before the loop indexes both lists.
    ASSERT_EQ(origins.size(), expected.size());
    for (size_t i = 0; i < origins.size(); ++i) {
        EXPECT_EQ(origins[i].x, expected[i].x) << i;
        EXPECT_EQ(origins[i].y, expected[i].y) << i;
    }
    ASSERT_TRUE(host_.EndDoc());
}

TEST_F(SurfaceBanding, ColourRasterBandsAre24Bit) {
    Enable({{test::kImagePrintSetting, 1}, {kSettingColorProcess, 2}, {kSettingColor, 2}});
    ASSERT_TRUE(host_.IsBanding());
    EXPECT_EQ(host_.Surface()->iBitmapFormat, static_cast<ULONG>(BMF_24BPP));
    ASSERT_TRUE(host_.StartDoc(u"Colour", 2));
    // Two pages in one document, so banding has to start over after the first page has run to its
    // end.
    EXPECT_TRUE(host_.PrintPage(nullptr));
    EXPECT_TRUE(host_.PrintPage(nullptr));
    EXPECT_TRUE(host_.EndDoc());
}

TEST_F(SurfaceBanding, VectorModeHasADeviceSurfaceWithTheDrawingHooks) {
    Enable({{test::kImagePrintSetting, 0}});
    EXPECT_FALSE(host_.IsBanding());
    SURFOBJ* surface = host_.Surface();
    EXPECT_EQ(surface->iType, STYPE_DEVICE);
    // A device surface has no bitmap memory behind it; drawing reaches the driver through its
    // hooks.
    EXPECT_EQ(surface->pvBits, nullptr);
    EXPECT_EQ(static_cast<ULONG>(surface->sizlBitmap.cx), host_.GdiInfo().ulHorzRes);
    EXPECT_EQ(engine::SurfaceHooks(host_.SurfaceHandle()), 0x24EBu);
    EXPECT_EQ(surface->dhpdev, host_.Device());
    ASSERT_TRUE(host_.StartDoc(u"Vector", 3));
    EXPECT_TRUE(host_.PrintPage(nullptr));
    EXPECT_TRUE(host_.EndDoc());
}

TEST_F(SurfaceBanding, PassThroughMakesNoBandBitmap) {
    // Image printing alone would give bands, as in the raster tests; pass-through overrides it.
    Enable({{test::kImagePrintSetting, 1}, {test::kPassThroughSetting, 1}});
    EXPECT_FALSE(host_.IsBanding());
    EXPECT_EQ(host_.Surface()->iType, STYPE_DEVICE);
}

}  // namespace
}  // namespace tavl::gr
