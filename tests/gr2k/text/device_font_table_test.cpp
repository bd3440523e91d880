// The device-font table read from the renderer's font resources (the resource-only PE built beside
// the renderer), and the font queries of the four resident faces answered from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gr2k/driver_hooks.h"
#include "gr2k/fixtures/bare_record.h"
#include "gr2k/fonts/device_font_table.h"
#include "gr2k/renderer_needs.h"
#include "platform/engine/engine_host_control.h"
#include "platform/processes/libloaderapi.h"
#include "support/test_machine.h"

namespace tavl::gr::test {
namespace {

// The path is the one the test machine's modules see. The fixture turns it into a host path with
// HostPath when it copies the file, then hands this same string to LoadLibraryExW.
constexpr const char16_t* kFontsPath = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\tavlgr_fonts.dll";

// Puts the built resource file into a fresh test machine and loads the font table from it into a
// bare record, so a test can call the Drv hooks as the engine would.
class DeviceFontTableTest : public testing::Test {
protected:
    // The steps depend on each other: the file must be in place before it can be loaded, and the
    // module must be loaded before the table can be read. A failed ASSERT here skips the test
    // body, but TearDown still runs.
    void SetUp() override {
        const std::string built = std::string(TAVL_BINARY_DIR) + "/tavlgr_fonts.dll";
        ASSERT_TRUE(std::filesystem::exists(built)) << built;
        std::filesystem::create_directories(std::filesystem::path(machine_.HostPath(kFontsPath)).parent_path());
        // Without copy options this throws if the target exists, so it relies on the machine
        // starting without the file.
        std::filesystem::copy_file(built, machine_.HostPath(kFontsPath));
        // A data-file load maps the resources without running any code of the module, which is all
        // a table of resources needs.
        module_ = LoadLibraryExW(kFontsPath, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module_, nullptr);
        uint32_t count = 0;
        record_->deviceFontTable = LoadDeviceFontTable(record_.get(), module_, &count);
        ASSERT_NE(record_->deviceFontTable, nullptr);
        EXPECT_EQ(count, 4u);
        // The hooks take an opaque DHPDEV. Here that handle is simply the record's address, so it
        // must not outlive record_.
        device_ = reinterpret_cast<DHPDEV>(record_.get());
    }
    void TearDown() override {
        // The table goes before the module it was read from. The test on module_ below covers a
        // SetUp that stopped before the load succeeded.
        FreeDeviceFontTable(record_.get(), record_->deviceFontTable);
        if (module_) FreeLibrary(module_);
    }

    tavl::test::TestMachine machine_;
    tavl::test::BareRecord record_;
    HMODULE module_ = nullptr;
    DHPDEV device_ = nullptr;
};

// The name offsets count bytes from the start of the IFIMETRICS, hence the step through uint8_t.
// The text must end in a zero unit, because the string is built by looking for it.
std::u16string NameOf(const IFIMETRICS* ifi, PTRDIFF offset) {
    return reinterpret_cast<const char16_t*>(reinterpret_cast<const uint8_t*>(ifi) + offset);
}

TEST_F(DeviceFontTableTest, TheFourFacesAnswerTheFontQueries) {
    const std::u16string names[] = {u"明朝", u"@明朝", u"ｺﾞｼｯｸ", u"@ｺﾞｼｯｸ"};
    for (ULONG face = 1; face <= 4; ++face) {
        // Starts at a value other than the expected 0, so a hook that leaves the id alone is
        // noticed.
        ULONG_PTR id = 9;
        const IFIMETRICS* ifi = DrvQueryFont(device_, 0, face, &id);
        ASSERT_NE(ifi, nullptr) << face;
        EXPECT_EQ(id, 0u);
        // Faces count from 1 and the array from 0: face 3 is compared with names[2].
        EXPECT_EQ(NameOf(ifi, ifi->dpwszFamilyName), names[face - 1]);
        EXPECT_EQ(NameOf(ifi, ifi->dpwszStyleName), u"Medium");
        EXPECT_EQ(ifi->jWinPitchAndFamily, face <= 2 ? 0x11 : 0x21);
        EXPECT_EQ(ifi->flInfo, 0x18482038u);
        EXPECT_EQ(ifi->fwdUnitsPerEm, 1000);
    }
    // Cleared first, so the code read below must come from the refused call. Faces 5 and 0 lie
    // just outside the valid 1 to 4.
    SetLastError(0);
    EXPECT_EQ(DrvQueryFont(device_, 0, 5, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DrvQueryFont(device_, 0, 0, nullptr), nullptr);
}

TEST_F(DeviceFontTableTest, TheDoubleByteSetIsLoadedOnceForEveryFace) {
    const auto* first = static_cast<const FD_GLYPHSET*>(DrvQueryFontTree(device_, 0, 1, QFT_GLYPHSET, nullptr));
    ASSERT_NE(first, nullptr);
    for (ULONG face = 2; face <= 4; ++face) {
        // Comparing the addresses, not the contents, is what shows that the faces share one set.
        EXPECT_EQ(DrvQueryFontTree(device_, 0, face, QFT_GLYPHSET, nullptr), first) << face;
    }
    // The set maps Unicode to the printer's Shift-JIS codes: あ is 0x82A0, A is 0x41.
    auto handleOf = [&](char16_t c) -> HGLYPH {
        for (ULONG run = 0; run < first->cRuns; ++run) {
            const WCRUN& r = first->awcrun[run];
            // A run covers wcLow up to but not including wcLow + cGlyphs, and its handles are
            // indexed from wcLow. A character outside all runs yields 0, which fails the
            // comparisons below.
            if (c >= r.wcLow && c < r.wcLow + r.cGlyphs) return r.phg[c - r.wcLow];
        }
        return 0;
    };
    EXPECT_EQ(handleOf(u'あ'), 0x82A0u);
    EXPECT_EQ(handleOf(u'A'), 0x41u);
    EXPECT_EQ(handleOf(u'日'), 0x93FAu);
    EXPECT_GT(first->cGlyphsSupported, 7000u);
    SetLastError(0);
    EXPECT_EQ(DrvQueryFontTree(device_, 0, 1, QFT_LIGATURES, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(DeviceFontTableTest, WidthsAndMetricsThroughTheFontTransform) {
    // A resident face realized at 50 dots an em (the engine's font stands in for its transform).
    FONTOBJ* font = engine::CreateTextFont({u"明朝", 50, 0, false, false});
    ASSERT_NE(font, nullptr);
    // The hooks find the resident face through iFace, so the engine's font has to name face 1
    // before the first query.
    font->iFace = 1;
    HGLYPH glyphs[] = {0x41, 0x889F};
    USHORT widths[2] = {};
    ASSERT_TRUE(DrvQueryAdvanceWidths(device_, font, QAW_GETWIDTHS, glyphs, widths, 2));
    // Half width is half of full width, both whole pixels in 28.4.
    EXPECT_EQ(widths[0] % 16, 0);
    // 16 units are one pixel in 28.4, so the full width may differ from twice the half width by no
    // more than one pixel of rounding.
    EXPECT_NEAR(widths[1], 2 * widths[0], 16);
    EXPECT_FALSE(DrvQueryAdvanceWidths(device_, font, 7, glyphs, widths, 2));
    FD_DEVICEMETRICS metrics{};
    // With no buffer the hook reports the size it needs, and with one it reports the same number
    // after filling it.
    EXPECT_EQ(DrvQueryFontData(device_, font, QFD_MAXEXTENTS, 0, nullptr, nullptr, 0), 124);
    EXPECT_EQ(DrvQueryFontData(device_, font, QFD_MAXEXTENTS, 0, nullptr, &metrics, sizeof metrics), 124);
    EXPECT_FLOAT_EQ(metrics.pteBase.x, 1.0f);
    EXPECT_GT(metrics.fxMaxAscender, 0);
    GLYPHDATA data{};
    EXPECT_EQ(DrvQueryFontData(device_, font, QFD_GLYPHANDBITMAP, 0x41, &data, nullptr, 0), 0);
    EXPECT_EQ(data.hg, 0x41u);
    // The advance equals the extent to the glyph's right edge.
    EXPECT_EQ(data.fxD, data.fxAB);
    EXPECT_EQ(DrvQueryFontData(device_, font, QFD_GLYPHANDOUTLINE, 0x41, &data, nullptr, 0), -1);
    // Only four faces are loaded, so the query that succeeded above must now fail on the face
    // number alone.
    font->iFace = 9;
    EXPECT_EQ(DrvQueryFontData(device_, font, QFD_MAXEXTENTS, 0, nullptr, nullptr, 0), -1);
    engine::DeleteTextFont(font);
}

}  // namespace
}  // namespace tavl::gr::test
