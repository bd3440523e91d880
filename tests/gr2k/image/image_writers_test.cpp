// The image writers of the drawing hooks: formats and palettes taken from the source and its
// translation, conversions through temporary surfaces, the straight 24-bit record, stretching with
// mirroring and halving, and the masked blit's two records.
#include <gtest/gtest.h>

#include <functional>

#include "gr2k/image/image_fixture.h"
#include "gr2k/image/image_writers.h"
#include "platform/engine/engine_host_control.h"

namespace tavl::gr::test {
namespace {

// A translation whose table is entry(i) for 256 entries.
struct Translation {
    // The engine object points at the table inside this same struct, so the struct has to outlive
    // the writer call, and a copy of it would still refer to the first one's table.
    explicit Translation(const std::function<ULONG(ULONG)>& entry, FLONG flags = XO_TABLE) {
        for (ULONG i = 0; i < 256; ++i) table[i] = entry(i);
        object = XLATEOBJ{1, flags, 0, 0, 256, table};
    }
    ULONG table[256];
    XLATEOBJ object;
};

// The palette bytes a record should carry for a translation: three per entry, lowest byte first,
// with the top byte dropped. Entry 5 of Tinted is 0x050001 and gives 01 00 05.
Bytes Palette(const std::function<ULONG(ULONG)>& entry, ULONG entries) {
    Bytes bytes;
    for (ULONG i = 0; i < entries; ++i) {
        const ULONG c = entry(i);
        bytes.insert(bytes.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16)});
    }
    return bytes;
}

// Entry i has all three colour bytes equal to i, for example 0x050505 for 5. A pixel's index is
// then its grey level, and the record can go without a palette.
ULONG GreyLevel(ULONG i) { return i * 0x010101; }
// The low byte is 1 and the middle byte 0 in every entry, so no entry is grey and the palette has
// to be sent.
ULONG Tinted(ULONG i) { return i << 16 | 0x01; }

// Each case runs one writer on bitmaps that live only inside its function. They are deleted before
// StreamBytes flushes, so a writer must have copied the pixels into the stream by the time it
// returns.
TEST_F(ImageStreamTest, WritersBringEachSourceIntoARecord) {
    struct Case {
        const char* name;
        uint32_t machineColourType;
        std::function<BOOL(DeviceRecord*)> write;
        Bytes expected;
    };
    const Case cases[] = {
        {"8 bits through a grey ramp: no palette", 1,
         [](DeviceRecord* r) {
             TestBitmap source(BMF_8BPP, 2, 1, 4, {5, 6, 0, 0});
             Translation grey(GreyLevel);
             RECTL to{3, 4, 5, 5};
             POINTL from{0, 0};
             return WriteCopyImage(r, &grey.object, source.get(), &from, &to);
         },
         Concat({ImageHeader(0, 0x22, 0, 60, 3, 4, 2, 1, 2, 1), {5, 6, 0, 0}})},
        {"8 bits through colours: 256 palette entries (blue, green, red)", 1,
         [](DeviceRecord* r) {
             TestBitmap source(BMF_8BPP, 2, 1, 4, {5, 6, 0, 0});
             // The pixels stay the indexes 5 and 6, and the colours travel in the palette: 56 +
             // 768 + 4 = 828 bytes.
             Translation tinted(Tinted);
             RECTL to{5, 5, 3, 4};  // either corner order
             POINTL from{0, 0};
             return WriteCopyImage(r, &tinted.object, source.get(), &from, &to);
         },
         Concat({ImageHeader(0, 0x02, 0, 828, 3, 4, 2, 1, 2, 1), Palette(Tinted, 256), {5, 6, 0, 0}})},
        {"1 bit through black and white: no palette", 1,
         [](DeviceRecord* r) {
             TestBitmap source(BMF_1BPP, 1, 1, 4, {0x80, 0, 0, 0});
             // Entry 0 is black and entry 1 white, which is what a 1-bit record without a palette
             // stands for, so the bits go unchanged.
             ULONG blackWhite[] = {0, 0xFFFFFF};
             XLATEOBJ translation{1, XO_TABLE, 0, 0, 2, blackWhite};
             RECTL to{0, 0, 1, 1};
             POINTL from{0, 0};
             return WriteCopyImage(r, &translation, source.get(), &from, &to);
         },
         Concat({ImageHeader(0, 0x20, 0, 60, 0, 0, 1, 1, 1, 1), {0x80, 0, 0, 0}})},
        {"32 bits are converted to 24; host-managed colours set mode bit 3", 1,
         [](DeviceRecord* r) {
             // The fourth byte, 0xFF, is dropped in the conversion. The 0 that ends the expected
             // row is padding of the 3-byte row to 4 bytes.
             TestBitmap source(BMF_32BPP, 1, 1, 4, {0x33, 0x22, 0x11, 0xFF});
             // The flag alone sets the mode bit; the translation has no entries and no table.
             XLATEOBJ hostManaged{1, XO_HOST_ICM, 0, 0, 0, nullptr};
             RECTL to{0, 0, 1, 1};
             POINTL from{0, 0};
             return WriteCopyImage(r, &hostManaged, source.get(), &from, &to);
         },
         Concat({ImageHeader(0, 0x24, 0x08, 60, 0, 0, 1, 1, 1, 1), {0x33, 0x22, 0x11, 0}})},
        {"a 24-bit source larger than the destination: the destination's pixels at the source point", 1,
         [](DeviceRecord* r) {
             TestBitmap source(BMF_24BPP, 3, 2, 12, {1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0,  //
                                                     4, 4, 4, 5, 5, 5, 6, 6, 6, 0, 0, 0});
             RECTL to{7, 8, 9, 9};
             // The point (1, 1) picks the second row from its second pixel, so the 2 by 1
             // destination takes the pixels 5 and 6. Their 6 bytes are padded to 8, which gives
             // the length 64.
             POINTL from{1, 1};
             return WriteCopyImage(r, nullptr, source.get(), &from, &to);
         },
         Concat({ImageHeader(0, 0x24, 0, 64, 7, 8, 2, 1, 2, 1), {5, 5, 5, 6, 6, 6, 0, 0}})},
        {"a 24-bit blit stays 24 bits on a monochrome device", 0,
         [](DeviceRecord* r) {
             TestBitmap source(BMF_24BPP, 1, 1, 4, {0, 0, 0xFF, 0});
             RECTL to{0, 0, 1, 1};
             POINTL from{0, 0};
             // The blit writer takes the destination before the source point, the reverse of
             // WriteCopyImage. Both halves of 0xCCCC are a plain source copy, so no mask is
             // needed. The blit shows as bit 0x80 of the format byte, and the pixel stays in
             // colour.
             return WriteBltImage(r, nullptr, source.get(), &to, &from, nullptr, nullptr, 0xCCCC);
         },
         Concat({ImageHeader(0, 0xA4, 0, 60, 0, 0, 1, 1, 1, 1), {0, 0, 0xFF, 0}})},
        {"a 24-bit copy on a monochrome device is sent as grey", 0,
         [](DeviceRecord* r) {
             TestBitmap source(BMF_24BPP, 1, 1, 4, {0, 0, 0xFF, 0});
             RECTL to{0, 0, 1, 1};
             POINTL from{0, 0};
             // The same red pixel as in the blit case, but a copy lacks the blit bit and is
             // converted: 0.299 * 255 is about 76. One grey byte is padded to a row of 4.
             return WriteCopyImage(r, nullptr, source.get(), &from, &to);
         },
         Concat({ImageHeader(0, 0x32, 0, 60, 0, 0, 1, 1, 1, 1), {76, 0, 0, 0}})},
        {"a masked blit: the mask ORed, then the source through it on white ANDed", 1,
         [](DeviceRecord* r) {
             TestBitmap source(BMF_8BPP, 2, 1, 4, {5, 6, 0, 0});
             TestBitmap mask(BMF_1BPP, 2, 1, 4, {0x80, 0, 0, 0});
             RECTL to{0, 0, 2, 1};
             POINTL from{0, 0};
             // 0xAACC copies the source where the mask is 1 and keeps the page where it is 0. The
             // mask 0x80 sets only the first pixel. ORing the mask turns that pixel white and
             // ANDing the source then leaves 5; the second pixel is ORed with black and ANDed with
             // 0xFF, so the page shows through unchanged.
             return WriteBltImage(r, nullptr, source.get(), &to, &from, mask.get(), &from, 0xAACC);
         },
         Concat({{0x31, 0xEE, 0, 0}, ImageHeader(0, 0xA0, 0, 60, 0, 0, 2, 1, 2, 1), {0x80, 0, 0, 0},
                 {0x31, 0x88, 0, 0}, ImageHeader(0, 0xA2, 0, 60, 0, 0, 2, 1, 2, 1), {5, 0xFF, 0, 0}})},
        {"a stretch to a negative width mirrors the pixels", 1,
         [](DeviceRecord* r) {
             TestBitmap source(BMF_24BPP, 2, 1, 8, {1, 1, 1, 2, 2, 2, 0, 0});
             // Left is greater than right, which asks for mirroring. The header still gets the
             // ordered rectangle from 0 to 4, and the pixels are reversed before sending, whole
             // pixels at a time. The source stays 2 wide, so the enlargement is left to the
             // receiver of the record.
             RECTL to{4, 0, 0, 1};
             RECTL from{0, 0, 2, 1};
             return WriteStretchImage(r, nullptr, source.get(), nullptr, nullptr, &to, &from);
         },
         Concat({ImageHeader(0, 0x24, 0, 64, 0, 0, 4, 1, 2, 1), {2, 2, 2, 1, 1, 1, 0, 0}})},
        {"a stretch of a whole source sends it as it is", 1,
         [](DeviceRecord* r) {
             TestBitmap source(BMF_8BPP, 2, 1, 4, {5, 6, 0, 0});
             RECTL to{0, 0, 4, 2};
             // The cut leaves the 2 by 1 source, while the destination keeps its full 4 by 2 and
             // is not reduced in proportion.
             RECTL from{-5, -5, 9, 9};  // cut to the source
             return WriteStretchImage(r, nullptr, source.get(), nullptr, nullptr, &to, &from);
         },
         Concat({ImageHeader(0, 0x22, 0, 60, 0, 0, 4, 2, 2, 1), {5, 6, 0, 0}})},
        {"a 32-bit source shrunk in both directions goes halved", 1,
         [](DeviceRecord* r) {
             TestBitmap source(BMF_32BPP, 4, 2, 16, {1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 0, 4, 4, 4, 0,  //
                                                     5, 5, 5, 0, 6, 6, 6, 0, 7, 7, 7, 0, 8, 8, 8, 0});
             RECTL to{0, 0, 2, 1};
             // 4 by 2 onto 2 by 1 is half in both directions. Every second pixel of every second
             // row is kept, so 1 and 3 remain; averaging would have given other values. The header
             // then names the reduced 2 by 1 source and sets the scaling byte to 0x02.
             RECTL from{0, 0, 4, 2};
             return WriteStretchDirect(r, source.get(), &to, &from, nullptr, nullptr, nullptr, false) != nullptr;
         },
         Concat({ImageHeader(0x02, 0x24, 0, 64, 0, 0, 2, 1, 2, 1), {1, 1, 1, 3, 3, 3, 0, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        written_.clear();
        record_->machineColourType = c.machineColourType;
        // A failed write ends the test here, since its record would have nothing to compare.
        ASSERT_TRUE(c.write(record_.get()));
        EXPECT_EQ(StreamBytes(), c.expected);
    }
}

// The refused calls and the one successful conversion share a stream and a surface count, so the
// two checks at the end cover them all together.
TEST_F(ImageStreamTest, WritersRefuseMissingSourcesAndLeaveNoSurfaceBehind) {
    // Taken before the source bitmap exists, so that bitmap accounts for the one extra surface
    // expected at the end. A higher count would mean that a temporary conversion surface was not
    // deleted.
    const size_t surfacesBefore = engine::LiveSurfaceCount();
    TestBitmap source(BMF_16BPP, 2, 2, 4, {1, 2, 3, 4, 5, 6, 7, 8});
    RECTL to{0, 0, 2, 2}, empty{0, 0, 0, 0};
    POINTL from{0, 0};
    EXPECT_FALSE(WriteBltImage(record_.get(), nullptr, nullptr, &to, &from, nullptr, nullptr, 0xCCCC));
    EXPECT_FALSE(WriteBltImage(record_.get(), nullptr, source.get(), &to, nullptr, nullptr, nullptr, 0xCCCC));
    EXPECT_FALSE(WriteCopyImage(record_.get(), nullptr, source.get(), &from, &empty));
    EXPECT_FALSE(WriteStretchImage(record_.get(), nullptr, source.get(), nullptr, nullptr, &to, &empty));
    // This writer takes 24-bit sources only and gives null for another depth instead of
    // converting, unlike WriteCopyImage on the next line.
    EXPECT_EQ(WriteDirect24Image(record_.get(), source.get(), &from, &to), nullptr);  // not 24 bits
    EXPECT_TRUE(WriteCopyImage(record_.get(), nullptr, source.get(), &from, &to));  // 16 bits: converted
    EXPECT_EQ(engine::LiveSurfaceCount(), surfacesBefore + 1);
    // Two pixels of 3 bytes are padded to 8 bytes a row, so two rows and the header make 72 bytes.
    // A single record of that size also shows that the refused calls wrote nothing.
    EXPECT_EQ(StreamBytes().size(), 56u + 2 * 8);
}

}  // namespace
}  // namespace tavl::gr::test
