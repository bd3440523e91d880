// The roads from an application's GDI calls on a printer context to the renderer's hooks, as
// Windows takes them: StrokeAndFillPath to DrvStrokeAndFillPath, a plain-copy BitBlt or
// SetDIBitsToDevice to DrvCopyBits, StretchBlt and StretchDIBits with a raster operation to
// DrvStretchBltROP; printed directly and through an EMF spool file, in vector mode (where the
// renderer hooks them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gr2k/printing/roads_print_fixture.h"

namespace tavl::gr::test {
namespace {

using GdiRoadsTest = RoadsPrintTest;

// A 2 x 2 DIB of 32 bits, top-down: green, red / blue, black.
struct SmallDib {
    uint32_t pixels[4] = {0x0000FF00, 0x00FF0000, 0x000000FF, 0};
    BITMAPINFO info{};
    SmallDib() { info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0}; }
};

// A path filled and stroked in one call reaches the renderer as one stroke-and-fill path record.
TEST_P(GdiRoadsTest, StrokeAndFillPathReachesTheStrokeAndFillHook) {
    uint64_t calls = 0;
    const std::string job = Print(INDEX_DrvStrokeAndFillPath, &calls, [](HDC dc) {
        HPEN pen = CreatePen(PS_SOLID, 8, RGB(200, 0, 0));
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, 200));
        SelectObject(dc, pen);
        SelectObject(dc, brush);
        EXPECT_TRUE(BeginPath(dc));
        EXPECT_TRUE(MoveToEx(dc, 200, 200, nullptr));
        EXPECT_TRUE(LineTo(dc, 900, 200));
        EXPECT_TRUE(LineTo(dc, 550, 800));
        const POINT square[] = {{1000, 200}, {1400, 200}, {1400, 600}, {1000, 600}};
        EXPECT_TRUE(Polygon(dc, square, 4));
        EXPECT_TRUE(EndPath(dc));
        EXPECT_TRUE(StrokeAndFillPath(dc));
        EXPECT_FALSE(StrokeAndFillPath(dc)) << "the path is used up";
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(pen);
        DeleteObject(brush);
    });
    EXPECT_EQ(calls, 1u);
    EXPECT_NE(job.find("stroke and fill (alternate)"), std::string::npos) << job;
    EXPECT_EQ(Occurrences(job, "fill ("), 1u) << "no separate fill";
    EXPECT_EQ(Occurrences(job, "kind 0 stroke"), 0u) << "no separate stroke";
}

// A plain copy from a memory context and SetDIBitsToDevice reach the copy hook; a copy that is
// stretched does not.
TEST_P(GdiRoadsTest, PlainCopiesReachTheCopyHook) {
    uint64_t calls = 0;
    Print(INDEX_DrvCopyBits, &calls, [](HDC dc) {
        MemoryPicture picture;
        EXPECT_TRUE(BitBlt(dc, 300, 300, 40, 30, picture.dc, 0, 0, SRCCOPY));
        SmallDib dib;
        EXPECT_EQ(SetDIBitsToDevice(dc, 600, 300, 2, 2, 0, 0, 0, 2, dib.pixels, &dib.info, DIB_RGB_COLORS), 2);
        EXPECT_EQ(StretchDIBits(dc, 100, 600, 200, 200, 0, 0, 2, 2, dib.pixels, &dib.info, DIB_RGB_COLORS, SRCCOPY), 2);
    });
    EXPECT_EQ(calls, 2u);
}

// StretchBlt and StretchDIBits with a raster operation other than a copy reach the stretch hook
// with the operation, which the job carries; a plain SRCCOPY stretch does not.
TEST_P(GdiRoadsTest, StretchesWithARasterOperationReachTheStretchRopHook) {
    uint64_t calls = 0;
    const std::string job = Print(INDEX_DrvStretchBltROP, &calls, [](HDC dc) {
        MemoryPicture picture;
        EXPECT_TRUE(StretchBlt(dc, 200, 200, 400, 300, picture.dc, 0, 0, 40, 30, SRCAND));
        SmallDib dib;
        EXPECT_EQ(StretchDIBits(dc, 800, 200, 200, 200, 0, 0, 2, 2, dib.pixels, &dib.info, DIB_RGB_COLORS, SRCPAINT),
                  2);
        EXPECT_TRUE(StretchBlt(dc, 200, 700, 400, 300, picture.dc, 0, 0, 40, 30, SRCCOPY));
    });
    EXPECT_EQ(calls, 2u);
    EXPECT_NE(job.find("raster operation: 0x88"), std::string::npos) << job;
    EXPECT_NE(job.find("raster operation: 0xEE"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Spooling, GdiRoadsTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& spooled) { return spooled.param ? "Emf" : "Direct"; });

}  // namespace
}  // namespace tavl::gr::test
