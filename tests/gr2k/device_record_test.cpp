// The device record's pool, validity test, and the device description it gives the engine.
#include <gtest/gtest.h>

#include <cstring>

#include "gr2k/charset_code_pages.h"
#include "gr2k/device_info.h"
#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"
#include "gr2k/fixtures/bare_record.h"
#include "platform/engine/engine_host_control.h"
#include "platform/machine/machine_control.h"
#include "support/test_machine.h"

namespace tavl::gr {
namespace {

using test::BareRecord;

// Checks the parts beneath the driver hooks on records built by hand: the memory pool, the
// two-magic validity test, the lookup tables, and the two fill functions that turn a record's mode
// fields into the GDIINFO and DEVINFO the engine reads. The fill tests set rasterMode,
// colourProcess, colour and similar fields first, then fill, since the answer depends on them.
// Results are read from the caller's structure and, for page size and palette, compared with the
// record as well.
TEST(DevicePool, BlocksAreFreedOneByOneOrAllWithThePool) {
    DeviceMemoryPool* pool = CreateDevicePool();
    ASSERT_NE(pool, nullptr);
    void* first = AllocFromPool(pool, 10);
    void* second = AllocFromPool(pool, 20);
    void* third = AllocFromPool(pool, 30);
    ASSERT_TRUE(first && second && third);
    std::memset(second, 0x5A, 20);
    // Frees the middle one of three allocations, so the pool has to keep hold of the blocks taken
    // before and after it.
    FreeToPool(pool, second);
    int outside = 0;
    FreeToPool(pool, &outside);  // not a pool block: ignored
    FreeToPool(pool, second);    // already gone: ignored
    EXPECT_NE(pool->first, nullptr);
    DestroyDevicePool(pool);  // frees first and third; the leak checker sees nothing left
}

TEST(DeviceRecordValidity, BothMagicsMustHold) {
    BareRecord record;
    EXPECT_TRUE(IsValidDeviceRecord(record.get()));
    record->tailMagic = 0;
    EXPECT_FALSE(IsValidDeviceRecord(record.get()));
    record->tailMagic = kDeviceRecordMagic;
    // One more than the real magic: a near match must fail just as a zero does.
    record->headMagic = 0x19651014;
    EXPECT_FALSE(IsValidDeviceRecord(record.get()));
    EXPECT_FALSE(IsValidDeviceRecord(nullptr));
}

TEST(DeviceRecordValidity, HooksRefuseAnInvalidRecord) {
    BareRecord record;
    record->tailMagic = 0;
    SURFOBJ surface{};
    // The banding hook gets no record argument and finds it through the surface's dhpdev, while
    // the enable and disable hooks are handed it directly.
    surface.dhpdev = reinterpret_cast<DHPDEV>(record.get());
    SetLastError(0);
    EXPECT_EQ(DrvEnableSurface(reinterpret_cast<DHPDEV>(record.get())), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    POINTL origin{};
    SetLastError(0);
    EXPECT_FALSE(DrvStartBanding(&surface, &origin));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    EXPECT_FALSE(DrvDisableSurface(reinterpret_cast<DHPDEV>(record.get())));
    EXPECT_EQ(GetLastError(), 0u);  // fails without an error code
}

// The smaller of the two resolutions picks the size: 600 by 300 gives 5, as 300 by 300 does, and
// not the 7 of 600 by 600. The reduce switch goes one step down, from 7 to 5 at 600 and from 15 to
// 13 at 2400.
TEST(HalftonePattern, SizeFollowsTheSmallerResolution) {
    struct Case {
        ULONG x, y;
        int reduce;
        ULONG size;
    };
    // The pairs 400 and 399, and 180 and 179, sit on either side of a step, so a comparison that
    // is off by one shows up here.
    const Case cases[] = {
        {2400, 2400, 0, 15}, {1800, 1800, 0, 13}, {1200, 1200, 0, 11}, {900, 900, 0, 9}, {600, 600, 0, 7},
        {400, 400, 0, 7},    {399, 399, 0, 5},    {300, 300, 0, 5},    {180, 180, 0, 5}, {179, 179, 0, 3},
        {150, 150, 0, 3},    {600, 300, 0, 5},    {600, 600, 1, 5},    {2400, 2400, 1, 13},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HalftonePatternSize(c.x, c.y, c.reduce), c.size) << c.x << "x" << c.y << " reduce " << c.reduce;
}

TEST(CharsetCodePages, LookupWorksBothWays) {
    CharsetCodePage pair{};
    // The last argument says how the number is read: 932 is a code page here, while 222 below is a
    // charset.
    ASSERT_TRUE(LookupCharsetCodePage(932, &pair, CharsetLookup::ByCodePage));
    EXPECT_EQ(pair.charset, 128u);
    EXPECT_EQ(pair.codePage, 932u);
    ASSERT_TRUE(LookupCharsetCodePage(222, &pair, CharsetLookup::ByCharset));
    EXPECT_EQ(pair.codePage, 874u);
    // Marker values: a failed lookup must leave the caller's pair as it was.
    pair = {7, 7};
    EXPECT_FALSE(LookupCharsetCodePage(437, &pair, CharsetLookup::ByCodePage));
    EXPECT_EQ(pair.charset, 7u);
}

TEST(GdiInfo, DefaultResolutionFields) {
    BareRecord record;
    GDIINFO info{};
    FillGdiInfo(record.get(), sizeof info, &info);
    EXPECT_EQ(info.ulVersion, 0x500u);
    EXPECT_EQ(info.ulTechnology, static_cast<ULONG>(DT_RASPRINTER));
    EXPECT_EQ(info.ulLogPixelsX, 600u);
    // The diagonal of the two resolutions: 600 times the square root of 2 is 848.5, cut to 848.
    EXPECT_EQ(info.ulAspectXY, 848u);
    // A style unit is a 25th of an inch: 600 / 25 = 24 dots. Cosmetic dash lengths are counted in
    // it.
    EXPECT_EQ(info.denStyleStep, 24);
    EXPECT_EQ(info.ulHTPatternSize, 7u);
    EXPECT_EQ(info.ulHorzRes, 4800u);
    EXPECT_EQ(info.ulVertRes, 6600u);
    // 4800 dots at 600 an inch are 8 inches, or 203.2 mm. A negative size tells the engine that
    // the unit is micrometres, and the cast is needed because the field is unsigned.
    EXPECT_EQ(static_cast<LONG>(info.ulHorzSize), -203200);  // micrometres
    EXPECT_EQ(info.flTextCaps, 0x581Fu);
    EXPECT_EQ(info.ciDevice.MagentaInYellowDye, 10000);
    EXPECT_EQ(record->surfaceWidth, 4800u);
    EXPECT_EQ(record->surfaceHeight, 6600u);
    record->printArea = 2;
    FillGdiInfo(record.get(), sizeof info, &info);
    // The same 8 inches as a positive number of whole millimetres: 203.2 becomes 203.
    EXPECT_EQ(info.ulHorzSize, 203u);  // millimetres
}

TEST(GdiInfo, ColourDepthByMode) {
    struct Case {
        int16_t raster, process;
        uint32_t colour;
        ULONG bits, planes, colours, registers, htFormat;
    };
    // Full colour is 24 bits a dot either way, as 8 bits in 3 planes or 24 bits in one. The
    // halftone format does not follow the device depth: vector monochrome has 1 bit a dot yet asks
    // for 24BPP, and just the monochrome raster row asks for 1BPP.
    const Case cases[] = {
        {1, 1, 1, 1, 1, 2, 2, HT_FORMAT_1BPP},
        {1, 2, 2, 8, 3, 0xFFFFFF, 0xFFFFFF, HT_FORMAT_24BPP},
        {0, 1, 1, 1, 1, 2, 2, HT_FORMAT_24BPP},
        {0, 1, 2, 1, 1, 8, 20, HT_FORMAT_24BPP},
        {0, 2, 2, 24, 1, 0xFFFFFF, 0xFFFFFF, HT_FORMAT_24BPP},
        {0, 0, 2, 8, 3, 0xFFFFFF, 0xFFFFFF, HT_FORMAT_24BPP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "raster " << c.raster << " process " << c.process << " colour " << c.colour);
        // A new record for each row, so that nothing an earlier fill stored can affect the next.
        BareRecord record;
        record->rasterMode = c.raster;
        record->colourProcess = c.process;
        record->colour = c.colour;
        GDIINFO info{};
        FillGdiInfo(record.get(), sizeof info, &info);
        EXPECT_EQ(info.cBitsPixel, c.bits);
        EXPECT_EQ(info.cPlanes, c.planes);
        EXPECT_EQ(info.ulNumColors, c.colours);
        EXPECT_EQ(info.ulNumPalReg, c.registers);
        EXPECT_EQ(info.ulHTOutputFormat, c.htFormat);
    }
}

TEST(GdiInfo, ShortCallerRecordGetsOnlyItsSize) {
    BareRecord record;
    unsigned char buffer[sizeof(GDIINFO)];
    // The 0xEE pattern makes a write past the 200 bytes visible, which a zeroed buffer could hide.
    std::memset(buffer, 0xEE, sizeof buffer);
    FillGdiInfo(record.get(), 200, reinterpret_cast<GDIINFO*>(buffer));
    EXPECT_EQ(reinterpret_cast<GDIINFO*>(buffer)->ulVersion, 0x500u);
    for (size_t i = 200; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0xEE) << i;
}

TEST(DevInfo, CapabilitiesDitherAndPaletteByMode) {
    struct Case {
        int16_t raster, process;
        uint32_t colour, emf;
        uint8_t matching, icm;
        FLONG caps;
        ULONG ditherFormat;
        USHORT dither;
    };
    // Both raster rows share the 0x430 bits and the vector row has 0x1F instead. An 8 by 8 dither
    // cell goes with monochrome raster; the other rows expect 0.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0x430 | 0x2000 | 0x800000, BMF_1BPP, 8},
        {1, 2, 2, 1, 1, 1, 0x430 | 0x2000000, BMF_24BPP, 0},
        {0, 2, 2, 0, 1, 0, 0x1F | 0x2000, BMF_24BPP, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "raster " << c.raster << " colour " << c.colour);
        // The count covers palettes of the whole engine host, so the test compares against the
        // number alive before the record exists.
        const size_t palettesBefore = engine::LivePaletteCount();
        {
            // The inner block ends the record's life before the last count, which must be back at
            // the starting number: the palette goes with its record.
            BareRecord record;
            record->rasterMode = c.raster;
            record->colourProcess = c.process;
            record->colour = c.colour;
            record->emfSpooling = c.emf;
            record->colourMatching = c.matching;
            record->icmType = c.icm;
            DEVINFO info{};
            ASSERT_TRUE(FillDevInfo(record.get(), sizeof info, &info, 7));
            EXPECT_EQ(info.flGraphicsCaps, c.caps);
            EXPECT_EQ(info.iDitherFormat, c.ditherFormat);
            EXPECT_EQ(info.cxDither, c.dither);
            EXPECT_EQ(info.cyDither, c.dither);
            EXPECT_NE(info.hpalDefault, nullptr);
            EXPECT_EQ(info.hpalDefault, record->palette);
            // A second fill replaces the palette rather than adding one.
            ASSERT_TRUE(FillDevInfo(record.get(), sizeof info, &info, 7));
            EXPECT_EQ(engine::LivePaletteCount(), palettesBefore + 1);
        }
        EXPECT_EQ(engine::LivePaletteCount(), palettesBefore);
    }
}

TEST(DevInfo, DeviceDefaultFontOnlyInVectorModeWithTheSwitch) {
    BareRecord record;
    record->deviceFontSwitch = 1;
    DEVINFO info{};
    ASSERT_TRUE(FillDevInfo(record.get(), sizeof info, &info, 7));
    EXPECT_EQ(info.lfDefaultFont.lfHeight, 87);  // (6000 + 300) / 72
    // Half the height, with the fraction dropped: 87 / 2 = 43.
    EXPECT_EQ(info.lfDefaultFont.lfWidth, 43);
    EXPECT_EQ(info.lfDefaultFont.lfWeight, 400);
    EXPECT_EQ(info.lfDefaultFont.lfPitchAndFamily, 0x11);
    EXPECT_EQ(std::u16string(info.lfDefaultFont.lfFaceName), u"\u660E\u671D");
    EXPECT_EQ(info.lfAnsiVarFont.lfHeight, 87);
    EXPECT_EQ(info.lfAnsiFixFont.lfCharSet, 0);

    // The switch stays on and the same info is filled again, so the zero height and empty face
    // name show both that raster mode overrides the switch and that the first fill's font does not
    // linger.
    record->rasterMode = 1;
    ASSERT_TRUE(FillDevInfo(record.get(), sizeof info, &info, 7));
    EXPECT_EQ(info.lfDefaultFont.lfHeight, 0);
    EXPECT_EQ(info.lfDefaultFont.lfFaceName[0], 0);
}

TEST(DevInfo, DefaultFontCharsetFollowsTheCurrentCodePage) {
    struct Case {
        UINT codePage;
        BYTE charset;
    };
    for (const Case c : {Case{932, 128}, Case{1252, 0}}) {
        // The code page is set before the fill, because the default font's charset is taken from
        // the current one: 932 gives 128 and 1252 gives 0. The variable font keeps charset 0 under
        // both.
        test::TestMachine machine;
        machine::SetAnsiCodePage(c.codePage);
        BareRecord record;
        DEVINFO info{};
        ASSERT_TRUE(FillDevInfo(record.get(), sizeof info, &info, 7));
        EXPECT_EQ(info.lfDefaultFont.lfCharSet, c.charset) << c.codePage;
        EXPECT_EQ(info.lfAnsiVarFont.lfCharSet, 0);
    }
}

TEST(DevInfo, LargerCallerRecordGetsOnlyTheDevInfo) {
    BareRecord record;
    unsigned char buffer[sizeof(DEVINFO) + 16];
    std::memset(buffer, 0xEE, sizeof buffer);
    // The stated size is 16 bytes more than a DEVINFO. Writing that many bytes would run over the
    // marker bytes behind the structure, which must still hold 0xEE.
    ASSERT_TRUE(FillDevInfo(record.get(), sizeof buffer, reinterpret_cast<DEVINFO*>(buffer), 7));
    for (size_t i = sizeof(DEVINFO); i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0xEE) << i;
}

}  // namespace
}  // namespace tavl::gr
