// The engine's objects and their pixel work: paths and their batches in 28.4 fixed point, clip
// enumeration, brushes, ROP4s with masks, surfaces of every depth in both row orders, filled and
// stroked paths, halftoning and the colour-management stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/engine_host_control.h"
#include "platform/engine/icm.h"
#include "platform/engine/winddi.h"
#include "platform/engine/winddi_path.h"

namespace {

namespace engine = tavl::engine;

using Rows = std::vector<std::string>;

// A bitmap of any format and row order that frees itself; pixels read back through a 1-bit or
// 8-bit view as text.
class Bitmap {
public:
    // Each row is rounded up to whole 32-bit words and then widened by extraBytes. For 13 pixels
    // at 1 bit, (13 + 31) / 32 * 4 gives 4 bytes, or 8 with 4 extra. The bits table is indexed by
    // the BMF_ value itself, so a new format needs its entry at that position. The bitmap stays
    // locked for the object's whole life.
    Bitmap(LONG width, LONG height, ULONG format, bool topDown = true, LONG extraBytes = 0) {
        const LONG bits[] = {0, 1, 4, 8, 16, 24, 32};
        const LONG row = (width * bits[format] + 31) / 32 * 4 + extraBytes;
        handle_ = reinterpret_cast<HSURF>(
            EngCreateBitmap(SIZEL{width, height}, row, format, topDown ? BMF_TOPDOWN : 0, nullptr));
        object_ = EngLockSurface(handle_);
    }
    ~Bitmap() {
        // The lock is released before the handle it came from is deleted.
        EngUnlockSurface(object_);
        EngDeleteSurface(handle_);
    }
    SURFOBJ* get() const { return object_; }
    // lDelta is negative for a bottom-up bitmap and pvScan0 points at its top row, so y 0 is the
    // top of the picture in either order.
    uint8_t* Row(LONG y) const { return static_cast<uint8_t*>(object_->pvScan0) + y * object_->lDelta; }
    // 1 bit: '#' for 0 (black), '.' for 1; otherwise '.' for 0 and '#' for anything else.
    Rows Text() const {
        Rows rows;
        for (LONG y = 0; y < object_->sizlBitmap.cy; ++y) {
            std::string text;
            for (LONG x = 0; x < object_->sizlBitmap.cx; ++x) {
                if (object_->iBitmapFormat == BMF_1BPP) {
                    // The leftmost pixel is the highest bit of its byte: x 0 shifts by 7, x 7 by
                    // 0.
                    text += (Row(y)[x / 8] >> (7 - x % 8)) & 1 ? '.' : '#';
                } else if (object_->iBitmapFormat == BMF_4BPP) {
                    // Two pixels share a byte, the even x in the high half.
                    text += (Row(y)[x / 2] >> (x % 2 ? 0 : 4)) & 0xF ? '#' : '.';
                } else {
                    const LONG bytes[] = {0, 0, 0, 1, 2, 3, 4};
                    // Only the pixel's first byte is looked at, so a colour whose lowest byte is 0
                    // reads as '.'. Tests that use this view paint with colours that have a
                    // non-zero low byte.
                    text += Row(y)[x * bytes[object_->iBitmapFormat]] ? '#' : '.';
                }
            }
            rows.push_back(text);
        }
        return rows;
    }

private:
    HSURF handle_;
    SURFOBJ* object_;
};

// 28.4 fixed point keeps 4 fraction bits, so whole pixels are multiplied by 16: 5 becomes 80.
POINTFIX Fix(LONG x, LONG y) { return POINTFIX{x * 16, y * 16}; }

// A closed rectangle path.
PATHOBJ* RectanglePath(LONG left, LONG top, LONG right, LONG bottom) {
    // Three lines follow the starting corner and closing the figure supplies the fourth edge. The
    // caller owns the path and must release it with EngDeletePath.
    PATHOBJ* path = EngCreatePath();
    POINTFIX rest[3] = {Fix(right, top), Fix(right, bottom), Fix(left, bottom)};
    PATHOBJ_bMoveTo(path, Fix(left, top));
    PATHOBJ_bPolyLineTo(path, rest, 3);
    PATHOBJ_bCloseFigure(path);
    return path;
}

TEST(EnginePath, BatchesCarryFiguresInFixedPoint) {
    PATHOBJ* path = EngCreatePath();
    std::vector<POINTFIX> line(200);
    // The points run from x 0 to 199 at y 1, which sets the right edge of the bounds checked at
    // the end.
    for (size_t i = 0; i < line.size(); ++i) line[i] = Fix(static_cast<LONG>(i), 1);
    POINTFIX curve[3] = {Fix(1, 2), Fix(3, 4), Fix(5, 6)};
    ASSERT_TRUE(PATHOBJ_bMoveTo(path, Fix(0, 0)));
    ASSERT_TRUE(PATHOBJ_bPolyLineTo(path, line.data(), 200));
    ASSERT_TRUE(PATHOBJ_bPolyBezierTo(path, curve, 3));
    ASSERT_TRUE(PATHOBJ_bCloseFigure(path));
    EXPECT_FALSE(PATHOBJ_bPolyBezierTo(path, curve, 2));  // not whole curves
    // 200 lines and one Bézier curve make 201. Neither the closing edge nor the refused call adds
    // to the count.
    EXPECT_EQ(path->cCurves, 201u);
    EXPECT_TRUE(path->fl & PO_BEZIERS);
    struct Batch {
        FLONG flags;
        ULONG count;
    };
    std::vector<Batch> batches;
    PATHDATA data{};
    PATHOBJ_vEnumStart(path);
    bool more = true;
    while (more) {
        // The call that returns false still delivers the last batch, so the batch is stored before
        // the result is tested. Testing first would lose the Bézier points.
        more = PATHOBJ_bEnum(path, &data);
        batches.push_back({data.flags, data.count});
    }
    ASSERT_EQ(batches.size(), 4u);  // 1 + 96, 96, 8 line points, then 3 Bézier points
    // A figure split over several batches begins in the first one only, and its end flag waits for
    // the last.
    EXPECT_EQ(batches[0].flags & (PD_BEGINSUBPATH | PD_ENDSUBPATH), PD_BEGINSUBPATH);
    EXPECT_EQ(batches[0].count, 97u);
    EXPECT_EQ(batches[2].count, 8u);
    EXPECT_EQ(batches[3].flags, PD_BEZIERS | PD_ENDSUBPATH | PD_CLOSEFIGURE);
    // data still describes the final batch, whose third point is the curve's end at (5, 6).
    EXPECT_EQ(data.pptfx[2].x, 5 * 16);
    RECTFX bounds{};
    PATHOBJ_vGetBounds(path, &bounds);
    // The right edge comes from the line's last point and the bottom from the curve's, so the
    // bounds cover both kinds of segment.
    EXPECT_EQ(bounds.xRight, 199 * 16);
    EXPECT_EQ(bounds.yBottom, 6 * 16);
    EngDeletePath(path);
}

TEST(EngineClip, EnumeratesInTheAskedOrderAndAsAPath) {
    const RECTL rects[] = {{0, 0, 2, 2}, {5, 0, 7, 2}, {0, 4, 3, 6}};
    CLIPOBJ* clip = engine::CreateClip(rects, 3);
    ASSERT_EQ(clip->iDComplexity, DC_COMPLEX);
    // A limit of 2 is less than the 3 rectangles, so the count comes back as 0xFFFFFFFF. With the
    // limit 0 below, the real count is returned, and that call also starts the enumeration read
    // afterwards.
    EXPECT_EQ(CLIPOBJ_cEnumStart(clip, TRUE, CT_RECTANGLES, CD_LEFTUP, 2), 0xFFFFFFFFu);
    EXPECT_EQ(CLIPOBJ_cEnumStart(clip, TRUE, CT_RECTANGLES, CD_LEFTUP, 0), 3u);
    // The layout is a count followed by rectangles, as the enumeration writes it. There is room
    // for two, 4 + 2 * 16 = 36 bytes, so three rectangles take two calls: the first returns true
    // for more to come, the second false with the remaining one.
    struct {
        ULONG c;
        RECTL arcl[2];
    } batch{};
    EXPECT_TRUE(CLIPOBJ_bEnum(clip, sizeof batch, reinterpret_cast<ULONG*>(&batch)));
    ASSERT_EQ(batch.c, 2u);
    EXPECT_EQ(batch.arcl[0].top, 4);   // bottom row first
    EXPECT_EQ(batch.arcl[1].left, 5);  // then right to left
    EXPECT_FALSE(CLIPOBJ_bEnum(clip, sizeof batch, reinterpret_cast<ULONG*>(&batch)));
    EXPECT_EQ(batch.c, 1u);
    PATHOBJ* path = CLIPOBJ_ppoGetPath(clip);
    ASSERT_NE(path, nullptr);
    // Each rectangle counts three lines, its closing edge being left out: 3 * 3 = 9.
    EXPECT_EQ(path->cCurves, 9u);
    EngDeletePath(path);
    CLIPOBJ* other = engine::CreateClip(rects, 1);
    EXPECT_EQ(other->iDComplexity, DC_RECT);
    // Each clip has its own iUniq, by which a driver can tell whether something it cached belongs
    // to this clip.
    EXPECT_NE(other->iUniq, clip->iUniq);
    engine::DeleteClip(other);
    engine::DeleteClip(clip);
}

TEST(EngineDraw, FillsEveryDepthInBothRowOrders) {
    for (ULONG format : {BMF_1BPP, BMF_4BPP, BMF_8BPP, BMF_16BPP, BMF_24BPP, BMF_32BPP}) {
        for (bool topDown : {true, false}) {
            SCOPED_TRACE(testing::Message() << "format " << format << (topDown ? " top-down" : " bottom-up"));
            // The odd width leaves the last byte partly used at 1 and 4 bits, and 4 spare bytes
            // per row make the stride longer than the pixels need, so drawing has to step by
            // lDelta.
            Bitmap target(13, 3, format, topDown, 4);
            RECTL all{0, 0, 13, 3};
            // Text shows 0 as '#' at 1 bit but as '.' at the other depths. Swapping background and
            // brush for 1 bit lets one expected picture serve all formats.
            ASSERT_TRUE(EngEraseSurface(target.get(), &all, format == BMF_1BPP ? 1 : 0));
            BRUSHOBJ* brush = engine::CreateSolidBrush(target.get(), format == BMF_1BPP ? 0 : 0xFFFFFF);
            RECTL rect{3, 1, 12, 2};
            // 0xF0 in both ROP bytes copies the pattern, so neither source nor mask is passed.
            // Columns 3 to 11 are filled, since the right edge 12 is excluded; at 1 bit that run
            // starts and ends inside a byte.
            ASSERT_TRUE(EngBitBlt(target.get(), nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, brush,
                                  nullptr, 0xF0F0));
            EXPECT_EQ(target.Text(), (Rows{".............", "...#########.", "............."}));
            engine::DeleteBrush(brush);
        }
    }
}

TEST(EngineDraw, Rop4ChoosesByTheMaskAndReadsAllThreeOperands) {
    Bitmap target(4, 1, BMF_8BPP);
    Bitmap source(4, 1, BMF_8BPP);
    Bitmap mask(4, 1, BMF_1BPP);
    // The three operands 0x0F, 0x33 and 0x55 differ in their bits, so a mixed-up operand gives
    // another result. The low ROP byte applies where the mask is 1 and the high byte where it is
    // 0.
    for (LONG x = 0; x < 4; ++x) target.Row(0)[x] = 0x0F, source.Row(0)[x] = 0x33;
    mask.Row(0)[0] = 0xA0;  // pixels 0 and 2
    BRUSHOBJ* brush = engine::CreateSolidBrush(target.get(), 0x555555);  // grey 0x55
    RECTL rect{0, 0, 4, 1};
    POINTL origin{0, 0};
    // Where the mask is 1: pattern XOR destination (0x5A); where 0: source AND destination (0x88).
    ASSERT_TRUE(EngBitBlt(target.get(), source.get(), mask.get(), nullptr, nullptr, &rect, &origin, &origin, brush,
                          nullptr, 0x885A));
    EXPECT_EQ(target.Row(0)[0], 0x55 ^ 0x0F);
    EXPECT_EQ(target.Row(0)[1], 0x33 & 0x0F);
    EXPECT_EQ(target.Row(0)[2], 0x55 ^ 0x0F);
    // DSTINVERT needs nothing but the target.
    ASSERT_TRUE(EngBitBlt(target.get(), nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, nullptr, nullptr, 0x5555));
    // Pixel 1 held 0x03 and becomes 0xFC. The cast drops the upper bits that ~ sets after
    // promoting to int.
    EXPECT_EQ(target.Row(0)[1], static_cast<uint8_t>(~(0x33 & 0x0F)));
    engine::DeleteBrush(brush);
}

TEST(EngineDraw, HatchBrushesTileFromTheBrushOrigin) {
    Bitmap target(8, 8, BMF_8BPP);
    BRUSHOBJ* brush = engine::CreateHatchBrush(target.get(), HS_CROSS, 0xFFFFFF, 0);
    RECTL rect{0, 0, 8, 8};
    // The origin shifts the whole 8 by 8 tile 1 to the right and 2 down.
    POINTL origin{1, 2};
    ASSERT_TRUE(EngBitBlt(target.get(), nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, brush, &origin, 0xF0F0));
    const Rows rows = target.Text();
    EXPECT_EQ(rows[6], "########");  // hatch row 4 lies at y 4 + 2
    EXPECT_EQ(rows[0], ".....#..");  // hatch column 4 lies at x 4 + 1
    EXPECT_EQ(BRUSHOBJ_pvGetRbrush(brush), nullptr);  // no driver to realize it
    engine::DeleteBrush(brush);
}

TEST(EnginePathDraw, FillsStrokesAndClips) {
    Bitmap target(12, 8, BMF_1BPP);
    RECTL all{0, 0, 12, 8};
    EngEraseSurface(target.get(), &all, 1);
    BRUSHOBJ* black = engine::CreateSolidBrush(target.get(), 0);
    // Right and bottom edges are excluded: the fill covers x 1 to 4 and y 1 to 3.
    PATHOBJ* box = RectanglePath(1, 1, 5, 4);
    ASSERT_TRUE(EngFillPath(target.get(), box, nullptr, black, nullptr, R2_COPYPEN, FP_ALTERNATEMODE));
    PATHOBJ* line = EngCreatePath();
    POINTFIX end = Fix(11, 6);
    PATHOBJ_bMoveTo(line, Fix(0, 6));
    PATHOBJ_bPolyLineTo(line, &end, 1);
    // With all fields zero the line is cosmetic, one pixel wide and unstyled.
    LINEATTRS cosmetic{};
    const RECTL clipRects[] = {{0, 0, 12, 8}};
    // A clip made from zero rectangles does not hold the stroke back. The line is drawn from x 0
    // to 10, leaving out its end point at 11.
    CLIPOBJ* clip = engine::CreateClip(clipRects, 0);
    ASSERT_TRUE(EngStrokePath(target.get(), line, clip, nullptr, black, nullptr, &cosmetic, R2_COPYPEN));
    EXPECT_EQ(target.Text(), (Rows{"............", ".####.......", ".####.......", ".####.......", "............",
                                   "............", "###########.", "............"}));
    // A style entry that is not a length is refused; the surface is left as it was.
    FLOAT_LONG style[2];
    // For a geometric line the style lengths are read as floats, so the members e are set rather
    // than l.
    style[0].e = -1.0f, style[1].e = 2.0f;
    LINEATTRS bad{LA_GEOMETRIC, JOIN_ROUND, ENDCAP_ROUND, {}, 10.0f, 2, style, {}};
    bad.elWidth.e = 2.0f;
    EXPECT_FALSE(EngStrokePath(target.get(), line, nullptr, nullptr, black, nullptr, &bad, R2_COPYPEN));
    engine::DeleteClip(clip);
    EngDeletePath(line);
    EngDeletePath(box);
    engine::DeleteBrush(black);
}

TEST(EngineStretch, HalftoneDithersGreyOntoOneBit) {
    Bitmap source(1, 1, BMF_24BPP);
    source.Row(0)[0] = source.Row(0)[1] = source.Row(0)[2] = 0x80;  // mid grey
    Bitmap target(8, 8, BMF_1BPP);
    // One source pixel covers all 64 target pixels, so any pattern in the result comes from the
    // dithering alone.
    RECTL to{0, 0, 8, 8}, from{0, 0, 1, 1};
    POINTL origin{0, 0};
    ASSERT_TRUE(EngStretchBlt(target.get(), source.get(), nullptr, nullptr, nullptr, nullptr, &origin, &to, &from,
                              nullptr, HALFTONE));
    size_t white = 0;
    for (const std::string& row : target.Text()) white += std::count(row.begin(), row.end(), '.');
    // 0x80 of 0xFF is about half, so some 32 of the 64 pixels should be white. The tolerance
    // leaves the exact pattern open.
    EXPECT_NEAR(white, 32u, 2u);
    // Mirrored in both directions with the nearest pixel.
    Bitmap wide(2, 1, BMF_8BPP);
    wide.Row(0)[0] = 1;
    Bitmap mirror(2, 1, BMF_8BPP);
    // The left edge 2 exceeds the right edge 0, which flips x, while top and bottom stay in order.
    // The set pixel at x 0 therefore lands at x 1.
    RECTL inverted{2, 0, 0, 1}, whole{0, 0, 2, 1};
    ASSERT_TRUE(EngStretchBlt(mirror.get(), wide.get(), nullptr, nullptr, nullptr, nullptr, &origin, &inverted, &whole,
                              nullptr, COLORONCOLOR));
    EXPECT_EQ(mirror.Text(), (Rows{".#"}));
}

TEST(EngineColourManagement, RecordsCallsAndKeepsHandlesBalanced) {
    // The call log and the handle count outlive a single test, so the log is emptied first and the
    // count is compared with its starting value.
    engine::ClearColourManagementCalls();
    const size_t before = engine::OpenColourHandles();
    char data[128] = {};
    PROFILE profile{PROFILE_MEMBUFFER, data, sizeof data};
    HPROFILE opened = OpenColorProfileW(&profile, PROFILE_READ, 1, 3);
    ASSERT_NE(opened, nullptr);
    HTRANSFORM transform = CreateColorTransformW(nullptr, opened, nullptr, BEST_MODE);
    ASSERT_NE(transform, nullptr);
    EXPECT_TRUE(DeleteColorTransform(transform));
    // The first call released the handle, so a second one fails and must not lower the open count
    // again.
    EXPECT_FALSE(DeleteColorTransform(transform));
    EXPECT_TRUE(CloseColorProfile(opened));
    EXPECT_EQ(engine::OpenColourHandles(), before);
    const std::vector<std::string> calls = engine::ColourManagementCalls();
    // Open, create, two deletes and close make five: the failed delete is recorded too.
    ASSERT_EQ(calls.size(), 5u);
    // The numbers are the profile type PROFILE_MEMBUFFER, the buffer's size and the access
    // PROFILE_READ.
    EXPECT_EQ(calls[0], "OpenColorProfileW 2 128 1");
    EXPECT_EQ(calls[1], "CreateColorTransformW 0 3");
}

}  // namespace
