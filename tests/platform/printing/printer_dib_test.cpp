// Bitmaps below 24 bits on a printer context: StretchDIBits and SetDIBitsToDevice of each depth
// print the colours their tables or masks give, in the rows' order the height's sign gives; headers
// whose sizes or masks do not hold are refused.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/printing/printed_page.h"

namespace tavl {
namespace {

using PrinterDibTest = test::PrintedPageTest;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kBlack = 0x000000;

// A BITMAPINFO with room for 256 colours or three masks, and the bits it describes.
struct CallerDib {
    BITMAPINFOHEADER header{};
    uint32_t colours[256] = {};
    std::vector<uint8_t> bits;

    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};
static_assert(offsetof(CallerDib, colours) == sizeof(BITMAPINFOHEADER));

// The 16-bit value of a colour: 5-5-5, or 5-6-5 for the masks F800, 07E0, 001F.
uint16_t Packed16(uint32_t c, bool sixGreen) {
    return sixGreen ? static_cast<uint16_t>((c >> 19 & 31) << 11 | (c >> 10 & 63) << 5 | (c >> 3 & 31))
                    : static_cast<uint16_t>((c >> 19 & 31) << 10 | (c >> 11 & 31) << 5 | (c >> 3 & 31));
}

// A 2 x 2 bitmap of the depth showing shown[row][column] (top row first): indices into a table of
// the four colours (two for 1 bit) or the colours packed into 16 bits.
CallerDib TwoByTwo(WORD bitCount, DWORD compression, bool topDown, const uint32_t (&shown)[2][2]) {
    CallerDib dib;
    dib.header = {sizeof(BITMAPINFOHEADER), 2, topDown ? -2 : 2, 1, bitCount, compression, 0, 0, 0, 0, 0};
    const uint32_t table[4] = {kRed, kGreen, kBlue, kBlack};
    if (bitCount <= 8) {
        dib.header.biClrUsed = bitCount == 1 ? 2 : 4;
        std::memcpy(dib.colours, table, sizeof table);
    }
    if (compression == BI_BITFIELDS) {
        dib.colours[0] = 0xF800;
        dib.colours[1] = 0x07E0;
        dib.colours[2] = 0x001F;
    }
    auto index = [&](uint32_t c) { return static_cast<uint8_t>(c == kRed ? 0 : c == kGreen ? 1 : c == kBlue ? 2 : 3); };
    for (int stored = 0; stored < 2; ++stored) {
        const int row = topDown ? stored : 1 - stored;
        uint8_t bytes[4] = {};  // every row here fits 4 bytes
        for (int x = 0; x < 2; ++x) {
            const uint32_t c = shown[row][x];
            if (bitCount == 1) bytes[0] |= static_cast<uint8_t>(index(c) << (7 - x));
            if (bitCount == 4) bytes[0] |= static_cast<uint8_t>(index(c) << (x == 0 ? 4 : 0));
            if (bitCount == 8) bytes[x] = index(c);
            if (bitCount == 16) {
                const uint16_t v = Packed16(c, compression == BI_BITFIELDS);
                std::memcpy(bytes + 2 * x, &v, 2);
            }
        }
        dib.bits.insert(dib.bits.end(), bytes, bytes + 4);
    }
    return dib;
}

TEST_F(PrinterDibTest, EachDepthPrintsTheColoursItsTableOrMasksGive) {
    struct Case {
        WORD bitCount;
        DWORD compression;
        bool topDown;
        uint32_t shown[2][2];
    };
    const Case cases[] = {
        {1, BI_RGB, false, {{kRed, kGreen}, {kGreen, kRed}}},
        {4, BI_RGB, false, {{kRed, kGreen}, {kBlue, kBlack}}},
        {8, BI_RGB, true, {{kRed, kGreen}, {kBlue, kBlack}}},
        {16, BI_RGB, false, {{kRed, kGreen}, {kBlue, kBlack}}},
        {16, BI_BITFIELDS, true, {{kBlue, kRed}, {kGreen, kBlack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bitCount << " bits, compression " << c.compression);
        const CallerDib dib = TwoByTwo(c.bitCount, c.compression, c.topDown, c.shown);
        ASSERT_TRUE(PrintAndView([&](HDC dc) {
            // Each pixel stretched to 100 x 100 dots at (200, 200); the whole bitmap drawn unstretched
            // beside it through SetDIBitsToDevice.
            EXPECT_EQ(StretchDIBits(dc, 200, 200, 200, 200, 0, 0, 2, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS,
                                    SRCCOPY),
                      2);
            EXPECT_EQ(SetDIBitsToDevice(dc, 600, 200, 2, 2, 0, 0, 0, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS), 2);
        }));
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                const uint32_t expected = c.shown[row][column];  // a colour job on a colour machine
                EXPECT_EQ(At(250 + 100 * column, 250 + 100 * row), expected) << row << "," << column;
                EXPECT_EQ(At(600 + column, 200 + row), expected) << "unstretched " << row << "," << column;
            }
        }
    }
}

// A version 4 header (108 bytes) is followed by its colour table, as the bits' indexes expect.
TEST_F(PrinterDibTest, TheColourTableFollowsALongerHeader) {
    std::vector<uint8_t> info(108 + 4 * 4, 0);
    const BITMAPINFOHEADER header{108, 2, 1, 1, 8, BI_RGB, 0, 0, 0, 4, 0};
    std::memcpy(info.data(), &header, sizeof header);
    const uint32_t table[4] = {kRed, kGreen, kBlue, kBlack};
    std::memcpy(info.data() + 108, table, sizeof table);
    const uint8_t bits[4] = {2, 1, 0, 0};  // blue, green
    ASSERT_TRUE(PrintAndView([&](HDC dc) {
        EXPECT_EQ(StretchDIBits(dc, 200, 200, 200, 100, 0, 0, 2, 1, bits, reinterpret_cast<const BITMAPINFO*>(info.data()),
                                DIB_RGB_COLORS, SRCCOPY),
                  1);
    }));
    EXPECT_EQ(At(250, 250), kBlue);
    EXPECT_EQ(At(350, 250), kGreen);
}

TEST_F(PrinterDibTest, HeadersWhoseSizesOrMasksDoNotHoldAreRefused) {
    const uint32_t shown[2][2] = {{kRed, kGreen}, {kBlue, kBlack}};
    struct Case {
        const char* name;
        void (*spoil)(CallerDib&);
    };
    const Case cases[] = {
        {"image size short of the rows", [](CallerDib& d) { d.header.biSizeImage = 7; }},
        {"more colours than the depth holds", [](CallerDib& d) { d.header.biClrUsed = 17; }},
        {"more than 256 colours", [](CallerDib& d) { d.header.biClrUsed = 300; }},
        {"an unknown header size", [](CallerDib& d) { d.header.biSize = 64; }},
        {"a run-length bitmap", [](CallerDib& d) { d.header.biCompression = BI_RLE4; }},
        {"masks for 4 bits", [](CallerDib& d) { d.header.biCompression = BI_BITFIELDS; }},
        {"no width", [](CallerDib& d) { d.header.biWidth = 0; }},
        {"a height past the reader's side", [](CallerDib& d) { d.header.biHeight = 1 << 20; }},
    };
    const CallerDib masked = [] {
        const uint32_t s[2][2] = {{kRed, kGreen}, {kBlue, kBlack}};
        return TwoByTwo(16, BI_BITFIELDS, false, s);
    }();
    ASSERT_TRUE(PrintAndView([&](HDC dc) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            CallerDib dib = TwoByTwo(4, BI_RGB, false, shown);
            c.spoil(dib);
            SetLastError(0xdeadbeef);
            EXPECT_EQ(StretchDIBits(dc, 0, 0, 10, 10, 0, 0, 2, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY), 0);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        }
        // Masks that are empty or not one run of bits.
        for (const uint32_t bad : {0x0000u, 0xF00Fu, 0x10000u}) {
            SCOPED_TRACE(bad);
            CallerDib dib = masked;
            dib.colours[1] = bad;
            EXPECT_EQ(StretchDIBits(dc, 0, 0, 10, 10, 0, 0, 2, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY), 0);
        }
        // A source rectangle outside the bitmap, and no bits.
        EXPECT_EQ(StretchDIBits(dc, 0, 0, 10, 10, 1, 0, 2, 2, masked.bits.data(), masked.Info(), DIB_RGB_COLORS, SRCCOPY), 0);
        EXPECT_EQ(StretchDIBits(dc, 0, 0, 10, 10, 0, 0, 2, 2, nullptr, masked.Info(), DIB_RGB_COLORS, SRCCOPY), 0);
    }));
    EXPECT_EQ(Ink(0, 0, 20, 20), 0) << "nothing refused was printed";
}

}  // namespace
}  // namespace tavl
