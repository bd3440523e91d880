// The test page drawn with the engine's services: black on the white band.
#include "test_page_drawing.h"

#include <array>
#include <cstring>

namespace tavl::printhost {
namespace {

constexpr ULONG kBlack = 0;
constexpr ROP4 kPatternCopy = 0xF0F0;
constexpr ROP4 kSourceCopy = 0xCCCC;
constexpr LONG kMargin = 100;
constexpr LONG kCheckerSize = 96;      // pixels of the checkered image's side
constexpr LONG kCheckerSquare = 12;    // pixels of one of its squares

// A rectangle of the page, in fractions (per thousand) of the page's width and height.
struct PageRect {
    LONG left, top, right, bottom;
};
constexpr PageRect kFilledRects[] = {
    {100, 100, 400, 160},
    {600, 100, 900, 130},
    {100, 700, 250, 900},
    {700, 750, 900, 800},
};
constexpr LONG kGridLines = 5;  // lines each way across the middle of the page

class BandPainter {
public:
    BandPainter(SURFOBJ* band, POINTL origin) : band_(band), origin_(origin) {}
    bool Fill(RECTL page) {
        BRUSHOBJ brush{kBlack, nullptr, 0};
        RECTL rect = ToBand(page);
        return EngBitBlt(band_, nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, &brush, nullptr,
                         kPatternCopy);
    }
    bool Line(LONG x1, LONG y1, LONG x2, LONG y2) {
        BRUSHOBJ brush{kBlack, nullptr, 0};
        RECTL bounds{};
        return EngLineTo(band_, nullptr, &brush, x1 - origin_.x, y1 - origin_.y, x2 - origin_.x, y2 - origin_.y, &bounds,
                         R2_COPYPEN);
    }
    bool Copy(SURFOBJ* source, RECTL page) {
        RECTL rect = ToBand(page);
        POINTL from{0, 0};
        return EngBitBlt(band_, source, nullptr, nullptr, nullptr, &rect, &from, nullptr, nullptr, nullptr, kSourceCopy);
    }

private:
    RECTL ToBand(RECTL page) const {
        return {page.left - origin_.x, page.top - origin_.y, page.right - origin_.x, page.bottom - origin_.y};
    }
    SURFOBJ* band_;
    POINTL origin_;
};

// A 1-bit checkerboard (bit 1 white, as in the band) in the caller's memory.
class CheckerImage {
public:
    CheckerImage() {
        for (LONG y = 0; y < kCheckerSize; ++y) {
            for (LONG x = 0; x < kCheckerSize; ++x) {
                const bool white = ((x / kCheckerSquare) + (y / kCheckerSquare)) % 2 == 0;
                if (white) bits_[y * kRowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
        handle_ = reinterpret_cast<HSURF>(
            EngCreateBitmap(SIZEL{kCheckerSize, kCheckerSize}, kRowBytes, BMF_1BPP, BMF_TOPDOWN, bits_.data()));
        object_ = handle_ ? EngLockSurface(handle_) : nullptr;
    }
    ~CheckerImage() {
        if (object_) EngUnlockSurface(object_);
        if (handle_) EngDeleteSurface(handle_);
    }
    CheckerImage(const CheckerImage&) = delete;
    CheckerImage& operator=(const CheckerImage&) = delete;
    SURFOBJ* get() const { return object_; }

private:
    static constexpr LONG kRowBytes = (kCheckerSize + 31) / 32 * 4;
    std::array<uint8_t, kRowBytes * kCheckerSize> bits_{};
    HSURF handle_ = nullptr;
    SURFOBJ* object_ = nullptr;
};

}  // namespace

bool DrawTestPageBand(SURFOBJ* band, POINTL origin, LONG pageWidth, LONG pageHeight) {
    BandPainter paint(band, origin);
    const LONG right = pageWidth - kMargin, bottom = pageHeight - kMargin;
    bool drawn = paint.Line(kMargin, kMargin, right, kMargin) && paint.Line(right, kMargin, right, bottom) &&
                 paint.Line(right, bottom, kMargin, bottom) && paint.Line(kMargin, bottom, kMargin, kMargin) &&
                 paint.Line(kMargin, kMargin, right, bottom) && paint.Line(right, kMargin, kMargin, bottom);
    for (const PageRect& r : kFilledRects) {
        drawn = drawn && paint.Fill(RECTL{pageWidth * r.left / 1000, pageHeight * r.top / 1000,
                                          pageWidth * r.right / 1000, pageHeight * r.bottom / 1000});
    }
    const LONG gridLeft = pageWidth * 3 / 10, gridTop = pageHeight * 3 / 10;
    const LONG gridStep = pageWidth / 10;
    for (LONG i = 0; i < kGridLines; ++i) {
        drawn = drawn && paint.Line(gridLeft, gridTop + i * gridStep, gridLeft + 4 * gridStep, gridTop + i * gridStep) &&
                paint.Line(gridLeft + i * gridStep, gridTop, gridLeft + i * gridStep, gridTop + 4 * gridStep);
    }
    CheckerImage checker;
    const LONG imageLeft = pageWidth / 2 - kCheckerSize / 2, imageTop = pageHeight * 6 / 10;
    return drawn && checker.get() &&
           paint.Copy(checker.get(), RECTL{imageLeft, imageTop, imageLeft + kCheckerSize, imageTop + kCheckerSize});
}

}  // namespace tavl::printhost
