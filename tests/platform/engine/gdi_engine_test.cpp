// The graphics engine's surfaces, palettes and code pages.
#include <gtest/gtest.h>

#include "platform/engine/engine_host_control.h"
#include "platform/base/kernel32.h"
#include "platform/machine/machine_control.h"
#include "platform/engine/winddi.h"
#include "support/test_machine.h"

namespace {

// A bitmap's handle also serves as its surface handle, so a cast is enough.
HSURF AsSurface(HBITMAP bitmap) { return reinterpret_cast<HSURF>(bitmap); }

TEST(EngineBitmap, LayoutFollowsFormatAndDirection) {
    struct Case {
        ULONG format;
        LONG width, row;
        FLONG flags;
    };
    // Row lengths are the pixel bytes rounded up to 4: 33 bits need 8 bytes, 10 pixels of 3 bytes
    // take 30 and become 32, and 7 become 8.
    const Case cases[] = {
        {BMF_1BPP, 33, 8, BMF_TOPDOWN},
        {BMF_24BPP, 10, 32, BMF_TOPDOWN},
        {BMF_8BPP, 7, 8, 0},
        {BMF_32BPP, 3, 12, BMF_TOPDOWN | BMF_NOZEROINIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        HBITMAP bitmap = EngCreateBitmap(SIZEL{c.width, 5}, c.row, c.format, c.flags, nullptr);
        ASSERT_NE(bitmap, nullptr);
        SURFOBJ* surface = EngLockSurface(AsSurface(bitmap));
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->iType, STYPE_BITMAP);
        EXPECT_EQ(surface->iBitmapFormat, c.format);
        EXPECT_EQ(surface->cjBits, static_cast<ULONG>(c.row * 5));
        const bool topDown = c.flags & BMF_TOPDOWN;
        EXPECT_EQ(surface->lDelta, topDown ? c.row : -c.row);
        // A bottom-up bitmap keeps its top row last in memory. With 5 rows of 8 bytes, pvScan0
        // lies 32 bytes past pvBits and lDelta is -8.
        EXPECT_EQ(surface->pvScan0, static_cast<uint8_t*>(surface->pvBits) + (topDown ? 0 : 4 * c.row));
        // BMF_NOZEROINIT promises nothing about the contents, so they are not checked.
        if (!(c.flags & BMF_NOZEROINIT)) {
            for (ULONG i = 0; i < surface->cjBits; ++i) ASSERT_EQ(static_cast<uint8_t*>(surface->pvBits)[i], 0);
        }
        EngUnlockSurface(surface);
        EXPECT_TRUE(EngDeleteSurface(AsSurface(bitmap)));
    }
}

TEST(EngineBitmap, RefusesImpossibleBitmaps) {
    EXPECT_EQ(EngCreateBitmap(SIZEL{33, 5}, 4, BMF_1BPP, 0, nullptr), nullptr);        // row too short
    EXPECT_EQ(EngCreateBitmap(SIZEL{0, 5}, 4, BMF_1BPP, 0, nullptr), nullptr);
    EXPECT_EQ(EngCreateBitmap(SIZEL{8, 5}, 4, 9, 0, nullptr), nullptr);               // no such format
    // The row length is right for this width, so only the size can be refused. 60000 * 180000 is
    // 10.8 billion bytes, more than 32 bits hold, so the limit has to be checked in a wider type.
    EXPECT_EQ(EngCreateBitmap(SIZEL{60000, 60000}, 180000, BMF_24BPP, 0, nullptr), nullptr);  // over 1 GiB
    // A handle that was never given out is refused by both calls rather than followed.
    EXPECT_FALSE(EngDeleteSurface(reinterpret_cast<HSURF>(0x7FFFFF)));
    EXPECT_EQ(EngLockSurface(reinterpret_cast<HSURF>(0x7FFFFF)), nullptr);
}

TEST(EngineBitmap, CallerBitsAreUsedAsGiven) {
    // Four rows of 4 bytes fill the array exactly. The surface draws on this memory directly, so
    // it has to outlive the surface.
    uint8_t bits[16] = {};
    HBITMAP bitmap = EngCreateBitmap(SIZEL{4, 4}, 4, BMF_8BPP, BMF_TOPDOWN, bits);
    SURFOBJ* surface = EngLockSurface(AsSurface(bitmap));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->pvBits, bits);
    EngUnlockSurface(surface);
    EngDeleteSurface(AsSurface(bitmap));
}

TEST(EngineErase, FillsTheClippedRectangle) {
    HBITMAP mono = EngCreateBitmap(SIZEL{16, 2}, 4, BMF_1BPP, BMF_TOPDOWN, nullptr);
    SURFOBJ* surface = EngLockSurface(AsSurface(mono));
    // The rectangle reaches far beyond the 16 by 2 surface and must be cut to it.
    RECTL rect{4, 1, 100, 100};
    ASSERT_TRUE(EngEraseSurface(surface, &rect, 1));
    const auto* bits = static_cast<const uint8_t*>(surface->pvBits);
    EXPECT_EQ(bits[0], 0x00);
    // Row 1 starts at byte 4. Pixels 0 to 3 stay 0 and pixels 4 to 7 are the low half of the byte,
    // giving 0x0F.
    EXPECT_EQ(bits[4], 0x0F);
    EXPECT_EQ(bits[5], 0xFF);
    EngUnlockSurface(surface);
    EngDeleteSurface(AsSurface(mono));

    HBITMAP colour = EngCreateBitmap(SIZEL{2, 1}, 8, BMF_24BPP, BMF_TOPDOWN, nullptr);
    surface = EngLockSurface(AsSurface(colour));
    RECTL second{1, 0, 2, 1};
    ASSERT_TRUE(EngEraseSurface(surface, &second, 0x112233));
    bits = static_cast<const uint8_t*>(surface->pvBits);
    // Byte 2 is the last of the first pixel, which lies outside the rectangle. The second pixel
    // fills bytes 3 to 5, lowest colour byte first.
    EXPECT_EQ(bits[2], 0);
    EXPECT_EQ(bits[3], 0x33);
    EXPECT_EQ(bits[4], 0x22);
    EXPECT_EQ(bits[5], 0x11);
    EngUnlockSurface(surface);
    EngDeleteSurface(AsSurface(colour));
}

TEST(EngineSurface, DeviceSurfacesHoldNoBitsAndCannotBand) {
    // The driver's handle is opaque to the engine, so any distinct address will do to see it
    // handed back unchanged.
    int driverSurface = 0;
    HSURF surface = EngCreateDeviceSurface(reinterpret_cast<DHSURF>(&driverSurface), SIZEL{100, 200}, BMF_24BPP);
    ASSERT_NE(surface, nullptr);
    SURFOBJ* object = EngLockSurface(surface);
    EXPECT_EQ(object->iType, STYPE_DEVICE);
    EXPECT_EQ(object->dhsurf, reinterpret_cast<DHSURF>(&driverSurface));
    EXPECT_EQ(object->pvBits, nullptr);
    EngUnlockSurface(object);
    EXPECT_FALSE(EngMarkBandingSurface(surface));
    EXPECT_FALSE(EngAssociateSurface(surface, reinterpret_cast<HDEV>(0x7FFFFF), HOOK_BITBLT));  // unknown device
    // The failed association leaves no hooks behind.
    EXPECT_EQ(tavl::engine::SurfaceHooks(surface), 0u);
    EXPECT_TRUE(EngDeleteSurface(surface));
}

TEST(EnginePalette, ModesAndCounts) {
    // Counts are compared with this starting value, so palettes that are already alive do not
    // matter.
    const size_t before = tavl::engine::LivePaletteCount();
    ULONG colours[] = {0, 0xFFFFFF};
    HPALETTE indexed = EngCreatePalette(PAL_INDEXED, 2, colours, 0, 0, 0);
    HPALETTE bgr = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
    EXPECT_NE(indexed, nullptr);
    EXPECT_NE(bgr, nullptr);
    // An indexed palette needs at least one colour, and the mode 0x40 below is not accepted.
    // Neither refusal adds to the live count.
    EXPECT_EQ(EngCreatePalette(PAL_INDEXED, 0, colours, 0, 0, 0), nullptr);
    EXPECT_EQ(EngCreatePalette(0x40, 0, nullptr, 0, 0, 0), nullptr);
    EXPECT_EQ(tavl::engine::LivePaletteCount(), before + 2);
    EXPECT_TRUE(EngDeletePalette(indexed));
    EXPECT_TRUE(EngDeletePalette(bgr));
    // A second delete of the same palette fails and leaves the count alone.
    EXPECT_FALSE(EngDeletePalette(bgr));
    EXPECT_EQ(tavl::engine::LivePaletteCount(), before);
}

TEST(EngineCodePage, FollowsTheMachine) {
    // The machine has to exist before the code pages are asked for; its defaults are 1252 and 437.
    tavl::test::TestMachine machine;
    USHORT oem = 0;
    USHORT ansi = 0;
    EngGetCurrentCodePage(&oem, &ansi);
    EXPECT_EQ(ansi, 1252);
    EXPECT_EQ(oem, 437);
    // The engine reads the code page at each call, so the change shows at once. With 932 the OEM
    // page follows the ANSI one.
    tavl::machine::SetAnsiCodePage(932);
    EngGetCurrentCodePage(&oem, &ansi);
    EXPECT_EQ(ansi, 932);
    EXPECT_EQ(oem, 932);
}

}  // namespace
