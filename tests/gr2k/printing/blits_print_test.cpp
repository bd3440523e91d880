// Block transfers, brushes and bitmaps an application prints through GDI reach the renderer's own
// steps as Windows' engine sends them: PatBlt and FillRect with every operation and any brush
// (hatches and patterns realised by the renderer), BitBlt with operations that mix the source,
// MaskBlt and TransparentBlt through the renderer's masked blit, paletted bitmaps in their own
// format, and colours managed on the host marked as such; printed directly and through an EMF
// spool file, in vector mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gr2k/bitmaps/bitmap_helpers.h"
#include "gr2k/printing/roads_print_fixture.h"
#include "gr2k/records/state_setters.h"
#include "platform/gdi/wingdi_icm.h"

namespace tavl::gr::test {
namespace {

using BlitsPrintTest = RoadsPrintTest;

std::string RopLine(uint8_t rop) {
    char text[32];
    std::snprintf(text, sizeof text, "raster operation: 0x%02X", rop);
    return text;
}

// A bottom-up paletted DIB of 4 x 2 pixels with its colour table.
struct PalettedDib {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info{};
    uint8_t bits[8] = {};
    PalettedDib(WORD bitCount, bool grey) {
        info.header = {sizeof(BITMAPINFOHEADER), 4, 2, 1, bitCount, BI_RGB, 0, 0, 0, 0, 0};
        const int entries = 1 << bitCount;
        for (int i = 0; i < entries; ++i) {
            const auto level = static_cast<BYTE>(i * 255 / (entries - 1));
            info.colours[i] = grey ? RGBQUAD{level, level, level, 0} : RGBQUAD{level, 0, static_cast<BYTE>(255 - level), 0};
        }
        for (uint8_t& byte : bits) byte = 0x5A;
    }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(&info); }
};

// PatBlt fills with every operation that reads no source, each one rectangle through DrvBitBlt
// with the ROP the renderer makes of it; an operation that reads a source is refused.
TEST_P(BlitsPrintTest, PatBltReachesTheBlitHookWithEveryOperation) {
    struct Row {
        DWORD operation;
        uint8_t rop3;
    };
    const Row rows[] = {{PATCOPY, 0xF0}, {PATINVERT, 0x5A}, {DSTINVERT, 0x55}, {BLACKNESS, 0x00}, {WHITENESS, 0xFF}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rop3);
        uint64_t calls = 0;
        const std::string job = Print(INDEX_DrvBitBlt, &calls, [&](HDC dc) {
            HBRUSH brush = CreateSolidBrush(RGB(0, 128, 255));
            HGDIOBJ old = SelectObject(dc, brush);
            EXPECT_TRUE(PatBlt(dc, 300, 300, 400, -200, row.operation));
            EXPECT_FALSE(PatBlt(dc, 300, 300, 400, 200, SRCCOPY));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
            SelectObject(dc, old);
            DeleteObject(brush);
        });
        EXPECT_EQ(calls, 1u);
        EXPECT_EQ(Occurrences(job, "rectangle"), 1u) << job;
        EXPECT_NE(job.find("kind 1 (300,100)-(700,300)"), std::string::npos) << job;
        EXPECT_NE(job.find(RopLine(RopToDevice(kRop3ToRop2Table[row.rop3]))), std::string::npos) << job;
    }
}

// BitBlt with an operation that mixes the source sends the source as a blit image with that ROP,
// as StretchBlt does through its own hook; MERGECOPY also sends the brush.
TEST_P(BlitsPrintTest, BitBltWithASourceOperationReachesTheBlitImage) {
    uint64_t calls = 0;
    const std::string job = Print(INDEX_DrvBitBlt, &calls, [](HDC dc) {
        MemoryPicture picture;
        HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
        HGDIOBJ old = SelectObject(dc, brush);
        for (const DWORD operation : {SRCAND, SRCPAINT, SRCINVERT, MERGECOPY, NOTSRCCOPY}) {
            EXPECT_TRUE(BitBlt(dc, 300, 300, 40, 30, picture.dc, 0, 0, operation)) << operation;
        }
        SelectObject(dc, old);
        DeleteObject(brush);
    });
    EXPECT_EQ(calls, 5u);
    for (const uint8_t rop : {0x88, 0xEE, 0x66, 0xC0, 0x33}) EXPECT_NE(job.find(RopLine(rop)), std::string::npos) << rop;
    EXPECT_EQ(Occurrences(job, "format 0xA4 (24 bits"), 5u) << job;
}

// A paletted bitmap reaches the renderer in its own format with its colour table as the
// translation: a 1-, 4- or 8-bit image record with the palette, a grey ramp without it; the rows
// are those of its own depth.
TEST_P(BlitsPrintTest, PalettedBitmapsKeepTheirFormat) {
    struct Row {
        WORD bitCount;
        bool grey;
        const char* image;
    };
    const Row rows[] = {
        {1, false, "(1 bits, 2 palette entries)"},
        {4, false, "(4 bits, 16 palette entries)"},
        {8, false, "(8 bits, 256 palette entries)"},
        {8, true, "(8 bits, no palette)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.image);
        uint64_t calls = 0;
        const std::string job = Print(INDEX_DrvStretchBlt, &calls, [&](HDC dc) {
            PalettedDib dib(row.bitCount, row.grey);
            EXPECT_EQ(StretchDIBits(dc, 100, 100, 400, 200, 0, 0, 4, 2, dib.bits, dib.Info(), DIB_RGB_COLORS, SRCCOPY), 2);
        });
        EXPECT_EQ(calls, 1u);
        EXPECT_NE(job.find(row.image), std::string::npos) << job;
        EXPECT_NE(job.find("rows of 4 bytes"), std::string::npos) << "not 24 bits (16 bytes a row)";
    }
}

// A paletted bitmap drawn unstretched reaches the copy hook in its own format.
TEST_P(BlitsPrintTest, PalettedCopiesKeepTheirFormat) {
    uint64_t calls = 0;
    const std::string job = Print(INDEX_DrvCopyBits, &calls, [](HDC dc) {
        PalettedDib dib(8, false);
        EXPECT_EQ(SetDIBitsToDevice(dc, 300, 300, 4, 2, 0, 0, 0, 2, dib.bits, dib.Info(), DIB_RGB_COLORS), 2);
    });
    EXPECT_EQ(calls, 1u);
    EXPECT_NE(job.find("(8 bits, 256 palette entries)"), std::string::npos) << job;
}

// With ICM on and the system matching colours, the brush and the image's translation say the host
// manages them: the colour state's extra flag and the image's host-managed bit; without ICM the
// same calls carry no mark.
TEST_P(BlitsPrintTest, ColoursManagedOnTheHostAreMarked) {
    for (const bool managed : {true, false}) {
        SCOPED_TRACE(managed ? "ICM on" : "ICM off");
        uint64_t calls = 0;
        const std::string job = Print(INDEX_DrvBitBlt, &calls, [&](HDC dc) {
            if (managed) {
                EXPECT_EQ(SetICMMode(dc, ICM_ON), 1);
            }
            HBRUSH brush = CreateSolidBrush(RGB(0, 128, 255));
            HGDIOBJ old = SelectObject(dc, brush);
            EXPECT_TRUE(PatBlt(dc, 300, 300, 400, 200, PATINVERT));
            PalettedDib dib(8, false);
            EXPECT_EQ(StretchDIBits(dc, 100, 600, 400, 200, 0, 0, 4, 2, dib.bits, dib.Info(), DIB_RGB_COLORS, SRCCOPY),
                      2);
            SelectObject(dc, old);
            DeleteObject(brush);
        });
        EXPECT_EQ(calls, 1u);
        EXPECT_EQ(job.find("colour: flags 0x8") != std::string::npos, managed) << job;
        EXPECT_EQ(job.find("mode 0x08") != std::string::npos, managed) << job;
    }
}

// Hatch and pattern brushes are realised by the renderer: a hatch or a 1-bit pattern as a one-bit
// 32 x 32 pattern (128 bytes), a full-colour pattern of more than two colours as a 24-bit one
// (3,072 bytes); PatBlt and FillRect fill with them alike.
TEST_P(BlitsPrintTest, HatchAndPatternBrushesAreRealisedByTheRenderer) {
    struct Row {
        const char* name;
        const char* brush;
    };
    const Row rows[] = {{"hatch", "size 32, 128 bytes of pattern"},
                        {"1-bit pattern", "size 32, 128 bytes of pattern"},
                        {"colour pattern", "size 32, 3072 bytes of pattern"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        uint64_t calls = 0;
        const std::string job = Print(INDEX_DrvBitBlt, &calls, [&](HDC dc) {
            HBRUSH brush = nullptr;
            const std::string name = row.name;
            MemoryPicture picture;
            PalettedDib dib(1, false);
            std::vector<uint8_t> packed(sizeof(BITMAPINFOHEADER) + 8 + sizeof dib.bits);
            if (name == "hatch") {
                brush = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
            } else if (name == "1-bit pattern") {
                std::memcpy(packed.data(), &dib.info, sizeof(BITMAPINFOHEADER) + 8);
                std::memcpy(packed.data() + sizeof(BITMAPINFOHEADER) + 8, dib.bits, sizeof dib.bits);
                brush = CreateDIBPatternBrushPt(packed.data(), DIB_RGB_COLORS);
            } else {
                HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
                const RECT corner{0, 0, 10, 10};
                FillRect(picture.dc, &corner, green);
                DeleteObject(green);
                brush = CreatePatternBrush(picture.bitmap);
            }
            ASSERT_NE(brush, nullptr);
            HGDIOBJ old = SelectObject(dc, brush);
            EXPECT_TRUE(PatBlt(dc, 300, 300, 400, 200, PATCOPY));
            const RECT area{300, 600, 700, 800};
            EXPECT_EQ(FillRect(dc, &area, brush), 1);
            SelectObject(dc, old);
            DeleteObject(brush);
        });
        EXPECT_EQ(calls, 2u);
        EXPECT_EQ(Occurrences(job, row.brush), 2u) << "realised for each fill: " << job;
        EXPECT_EQ(Occurrences(job, "rectangle"), 2u);
    }
}

// MaskBlt with a mask and TransparentBlt reach the renderer's masked blit: the mask as a 1-bit
// image ORed into the page, then the source ANDed over it.
TEST_P(BlitsPrintTest, MaskBltAndTransparentBltReachTheMaskedBlit) {
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "TransparentBlt" : "MaskBlt");
        uint64_t calls = 0;
        const std::string job = Print(INDEX_DrvBitBlt, &calls, [&](HDC dc) {
            MemoryPicture picture;
            HDC maskDc = CreateCompatibleDC(nullptr);
            HBITMAP mask = CreateCompatibleBitmap(maskDc, 40, 30);  // black: background everywhere
            HGDIOBJ old = SelectObject(maskDc, mask);
            const RECT middle{10, 5, 30, 25};
            FillRect(maskDc, &middle, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            SelectObject(maskDc, old);
            if (transparent) {
                EXPECT_TRUE(TransparentBlt(dc, 300, 300, 80, 60, picture.dc, 0, 0, 40, 30, RGB(255, 0, 0)));
            } else {
                EXPECT_TRUE(MaskBlt(dc, 300, 300, 40, 30, picture.dc, 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, 0x00AA0029)));
            }
            DeleteObject(mask);
            DeleteDC(maskDc);
        });
        EXPECT_EQ(calls, 1u);
        const size_t maskImage = job.find("format 0xA0 (1 bits");
        EXPECT_NE(maskImage, std::string::npos) << job;
        EXPECT_NE(job.find(RopLine(0xEE)), std::string::npos);
        EXPECT_NE(job.find(RopLine(0x88), maskImage), std::string::npos) << "the source after the mask";
    }
}

// One page with all of them prints whole on both roads: each call reaches its hook.
TEST_P(BlitsPrintTest, APageOfAllOfThemPrints) {
    uint64_t blits = 0;
    const uint64_t stretches = engine::HookCallCount(INDEX_DrvStretchBlt);
    const std::string job = Print(INDEX_DrvBitBlt, &blits, [](HDC dc) {
        MemoryPicture picture;
        HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 200));
        HBRUSH pattern = CreatePatternBrush(picture.bitmap);
        SetBkColor(dc, RGB(255, 255, 160));
        HGDIOBJ old = SelectObject(dc, hatch);
        EXPECT_TRUE(PatBlt(dc, 200, 200, 1200, 400, PATCOPY));
        const RECT band{200, 700, 1400, 900};
        EXPECT_EQ(FillRect(dc, &band, pattern), 1);
        EXPECT_TRUE(PatBlt(dc, 300, 250, 600, 300, DSTINVERT));
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        EXPECT_TRUE(StretchBlt(dc, 200, 1000, 400, 300, picture.dc, 0, 0, 40, 30, SRCCOPY));
        EXPECT_TRUE(BitBlt(dc, 300, 1100, 40, 30, picture.dc, 0, 0, SRCINVERT));
        HDC maskDc = CreateCompatibleDC(nullptr);
        HBITMAP mask = CreateCompatibleBitmap(maskDc, 40, 30);
        HGDIOBJ oldMask = SelectObject(maskDc, mask);
        const RECT middle{10, 5, 30, 25};
        FillRect(maskDc, &middle, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SelectObject(maskDc, oldMask);
        EXPECT_TRUE(MaskBlt(dc, 700, 1000, 40, 30, picture.dc, 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, 0x00AA0029)));
        EXPECT_TRUE(TransparentBlt(dc, 800, 1000, 400, 300, picture.dc, 0, 0, 40, 30, RGB(255, 0, 0)));
        PalettedDib dib(8, false);
        EXPECT_EQ(StretchDIBits(dc, 200, 1400, 800, 200, 0, 0, 4, 2, dib.bits, dib.Info(), DIB_RGB_COLORS, SRCCOPY), 2);
        SelectObject(dc, old);
        DeleteObject(mask);
        DeleteDC(maskDc);
        DeleteObject(hatch);
        DeleteObject(pattern);
    });
    EXPECT_EQ(blits, 6u);
    EXPECT_EQ(engine::HookCallCount(INDEX_DrvStretchBlt) - stretches, 2u);
    EXPECT_GE(Occurrences(job, "brush pattern:"), 2u) << job;
}

INSTANTIATE_TEST_SUITE_P(Spooling, BlitsPrintTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& spooled) { return spooled.param ? "Emf" : "Direct"; });

}  // namespace
}  // namespace tavl::gr::test
