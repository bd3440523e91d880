// The engine's drawing into bitmap surfaces: fills, copies through a translation and a mask, lines
// and stretching, each bounded to the surface and the clip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/kernel32.h"
#include "platform/engine/winddi.h"

namespace {

// An 8-bit top-down bitmap (one byte a pixel) that frees itself; its pixels as text rows.
class Bitmap8 {
public:
    // The null bits pointer leaves it to the engine to provide the pixels. The expected rows rely
    // on them starting at 0.
    Bitmap8(LONG width, LONG height, ULONG format = BMF_8BPP) {
        // Rows are padded to whole 4-byte units: 4 pixels of 8 bits take 4 bytes, 5 would take 8,
        // and 2 pixels of 1 bit still take 4.
        const LONG row = format == BMF_1BPP ? (width + 31) / 32 * 4 : (width * 8 + 31) / 32 * 4;
        handle_ = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{width, height}, row, format, BMF_TOPDOWN, nullptr));
        object_ = EngLockSurface(handle_);
    }
    ~Bitmap8() {
        // The lock taken in the constructor is released first, since a surface should not be
        // deleted while it is locked.
        EngUnlockSurface(object_);
        EngDeleteSurface(handle_);
    }
    SURFOBJ* get() const { return object_; }
    // Steps down by lDelta, because padding can make a row longer than its width. It addresses one
    // byte a pixel, so the 1-bit mask is written through pvScan0 instead. Coordinates are not
    // checked.
    uint8_t& At(LONG x, LONG y) { return static_cast<uint8_t*>(object_->pvScan0)[y * object_->lDelta + x]; }
    // Each row as characters: '.' for 0, else the digit or letter of the value.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (LONG y = 0; y < object_->sizlBitmap.cy; ++y) {
            std::string row;
            // Only the low four bits choose the character, so white, 0xFF, shows as F.
            for (LONG x = 0; x < object_->sizlBitmap.cx; ++x) row += At(x, y) ? "0123456789ABCDEF"[At(x, y) & 15] : '.';
            rows.push_back(row);
        }
        return rows;
    }

private:
    HSURF handle_;
    SURFOBJ* object_;
};

using Rows = std::vector<std::string>;

TEST(EngineDraw, BlitsFillCopyAndMaskWithinSurfaceAndClip) {
    struct Case {
        const char* name;
        ROP4 rop;
        RECTL rect;
        bool clip;
        Rows expected;
    };
    // The low byte of the ROP4 applies where the mask is 1 and the high byte where it is 0: 0xAACC
    // copies the source under the 1s and keeps the target elsewhere. With two equal bytes the mask
    // makes no difference. The first rectangle, from -2,1 to 3,9, is cut to columns 0 to 2 and
    // rows 1 to 2.
    const Case cases[] = {
        {"brush past the surface", 0xF0F0, {-2, 1, 3, 9}, false, {"....", "777.", "777."}},
        {"brush cut by the clip", 0xF0F0, {0, 0, 4, 3}, true, {"....", ".77.", "...."}},
        {"whiteness", 0xFFFF, {3, 0, 9, 1}, false, {"...F", "....", "...."}},
        {"source copy through the table", 0xCCCC, {1, 0, 4, 2}, false, {".BA.", ".AB.", "...."}},
        {"source where the mask is 1", 0xAACC, {1, 0, 4, 2}, false, {".B..", "..B.", "...."}},
    };
    Bitmap8 source(2, 2);
    source.At(0, 0) = 2, source.At(1, 0) = 1, source.At(0, 1) = 1, source.At(1, 1) = 2;
    Bitmap8 mask(2, 2, BMF_1BPP);
    // The highest bit of a byte is the leftmost pixel.
    static_cast<uint8_t*>(mask.get()->pvScan0)[0] = 0x80;            // row 0: 1 0
    static_cast<uint8_t*>(mask.get()->pvScan0)[mask.get()->lDelta] = 0x40;  // row 1: 0 1
    // Source value 1 becomes 10, shown as A, and 2 becomes 11, shown as B, so the top row 2 1
    // reads BA. Target column 3 would need a third source column and stays empty.
    ULONG table[] = {0, 10, 11};
    XLATEOBJ translation{1, XO_TABLE, 0, 0, 3, table};
    // Right and bottom are exclusive, which leaves columns 1 and 2 of row 1.
    CLIPOBJ clip{1, RECTL{1, 1, 3, 2}, DC_RECT, 0, 0, 0};
    BRUSHOBJ brush{7, nullptr, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap8 target(4, 3);
        RECTL rect = c.rect;
        POINTL origin{0, 0};
        ASSERT_TRUE(EngBitBlt(target.get(), source.get(), mask.get(), c.clip ? &clip : nullptr, &translation, &rect,
                              &origin, &origin, &brush, nullptr, c.rop));
        EXPECT_EQ(target.Rows(), c.expected);
    }
}

TEST(EngineDraw, BlitsRefuseWhatTheyCannotDraw) {
    Bitmap8 target(4, 3);
    RECTL rect{0, 0, 2, 2};
    POINTL origin{0, 0};
    // This colour value marks a brush that is not solid; a real index, like the 7 above, makes a
    // solid one.
    BRUSHOBJ pattern{0xFFFFFFFF, nullptr, 0};
    EXPECT_FALSE(EngBitBlt(target.get(), nullptr, nullptr, nullptr, nullptr, &rect, &origin, nullptr, nullptr, nullptr,
                           0xCCCC));  // no source
    EXPECT_FALSE(EngBitBlt(target.get(), nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, &pattern, nullptr,
                           0xF0F0));  // not a solid brush
    // The target is its own source here, so that the mask is the one thing lacking.
    EXPECT_FALSE(EngBitBlt(target.get(), target.get(), nullptr, nullptr, nullptr, &rect, &origin, nullptr, nullptr,
                           nullptr, 0xAACC));  // a masked ROP4 without a mask
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // A refused call must not have drawn anything before it gave up.
    EXPECT_EQ(target.Rows(), (Rows{"....", "....", "...."}));
}

TEST(EngineDraw, CopyBitsTakesTheSourceFromItsPoint) {
    Bitmap8 source(3, 1);
    source.At(0, 0) = 1, source.At(1, 0) = 2, source.At(2, 0) = 3;
    Bitmap8 target(3, 1);
    RECTL rect{0, 0, 3, 1};
    // Target column x takes source column x + 1, so the row starts with 2 and 3, and column 2 has
    // nothing to read.
    POINTL from{1, 0};
    ASSERT_TRUE(EngCopyBits(target.get(), source.get(), nullptr, nullptr, &rect, &from));
    EXPECT_EQ(target.Rows(), (Rows{"23."}));  // the pixel past the source stays
}

TEST(EngineDraw, LinesStopBeforeTheirEndAndStayInTheSurface) {
    struct Case {
        const char* name;
        LONG x1, y1, x2, y2;
        MIX mix;
        Rows expected;
    };
    // The end point is left out: from 0 to 3 paints columns 0, 1 and 2. The diagonal from 0,2 to
    // 3,-1 paints three pixels and ends outside the surface. R2_WHITE ignores the brush colour and
    // writes 0xFF.
    const Case cases[] = {
        {"horizontal", 0, 1, 3, 1, R2_COPYPEN, {"....", "555.", "...."}},
        {"diagonal upwards", 0, 2, 3, -1, R2_COPYPEN, {"..5.", ".5..", "5..."}},
        {"far past the surface", -100000, 0, 100000, 0, R2_COPYPEN, {"5555", "....", "...."}},
        {"white mix", 3, 0, 3, 3, R2_WHITE, {"...F", "...F", "...F"}},
    };
    BRUSHOBJ brush{5, nullptr, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap8 target(4, 3);
        // Stays empty, yet the lines are drawn, so it does not act as a clip.
        RECTL bounds{};
        ASSERT_TRUE(EngLineTo(target.get(), nullptr, &brush, c.x1, c.y1, c.x2, c.y2, &bounds, c.mix));
        EXPECT_EQ(target.Rows(), c.expected);
    }
    Bitmap8 target(4, 3);
    RECTL bounds{};
    // Mixes run from R2_BLACK, 1, to R2_WHITE, 16, so 0 and 17 lie just outside on either side.
    EXPECT_FALSE(EngLineTo(target.get(), nullptr, &brush, 0, 0, 3, 0, &bounds, 0));  // not a mix
    EXPECT_FALSE(EngLineTo(target.get(), nullptr, &brush, 0, 0, 3, 0, &bounds, 17));
    // The distance between these ends is 4294967295, too large for a signed 32-bit value, and the
    // line is refused rather than drawn wrongly.
    EXPECT_FALSE(EngLineTo(target.get(), nullptr, &brush, INT32_MIN, 0, INT32_MAX, 0, &bounds, R2_COPYPEN));
}

TEST(EngineDraw, StretchScalesAndMirrors) {
    Bitmap8 source(2, 1);
    source.At(0, 0) = 1, source.At(1, 0) = 2;
    struct Case {
        const char* name;
        RECTL to;
        Rows expected;
    };
    // Doubling repeats each source pixel over two columns and two rows. A left edge of 2 and a
    // right edge of 0 fill columns 0 and 1 in reverse. Halving puts both pixels on one, and
    // COLORONCOLOR keeps one of them without mixing, here the second.
    const Case cases[] = {
        {"doubled", {0, 0, 4, 2}, {"1122", "1122"}},
        {"mirrored", {2, 0, 0, 1}, {"21..", "...."}},
        {"halved", {0, 0, 1, 1}, {"2...", "...."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap8 target(4, 2);
        RECTL to = c.to, from{0, 0, 2, 1};
        ASSERT_TRUE(EngStretchBlt(target.get(), source.get(), nullptr, nullptr, nullptr, nullptr, nullptr, &to, &from,
                                  nullptr, COLORONCOLOR));
        EXPECT_EQ(target.Rows(), c.expected);
    }
}

}  // namespace
