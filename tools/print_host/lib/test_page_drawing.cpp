// The test page drawn through the engine host's drawing calls: black on white.
#include "test_page_drawing.h"

#include <array>
#include <cstring>

#include "page_canvas.h"
#include "platform/engine/engine_host_control.h"

namespace tavl::printhost {
namespace {

constexpr ULONG kBlack = 0x000000;
constexpr uint8_t kPatternCopy = 0xF0;
// The checkerboard's two colours: bit 0 black, bit 1 white.
constexpr ULONG kCheckerColours[] = {0x000000, 0xFFFFFF};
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
    PageCanvas paint(band, origin);
    paint.SolidBrush(kBlack);
    paint.SetPen(Pen{});
    const LONG right = pageWidth - kMargin, bottom = pageHeight - kMargin;
    bool drawn = paint.LineTo(kMargin, kMargin, right, kMargin) && paint.LineTo(right, kMargin, right, bottom) &&
                 paint.LineTo(right, bottom, kMargin, bottom) && paint.LineTo(kMargin, bottom, kMargin, kMargin) &&
                 paint.LineTo(kMargin, kMargin, right, bottom) && paint.LineTo(right, kMargin, kMargin, bottom);
    for (const PageRect& r : kFilledRects) {
        drawn = drawn && paint.Blit(RECTL{pageWidth * r.left / 1000, pageHeight * r.top / 1000,
                                          pageWidth * r.right / 1000, pageHeight * r.bottom / 1000},
                                    kPatternCopy);
    }
    const LONG gridLeft = pageWidth * 3 / 10, gridTop = pageHeight * 3 / 10;
    const LONG gridStep = pageWidth / 10;
    for (LONG i = 0; i < kGridLines; ++i) {
        drawn = drawn &&
                paint.LineTo(gridLeft, gridTop + i * gridStep, gridLeft + 4 * gridStep, gridTop + i * gridStep) &&
                paint.LineTo(gridLeft + i * gridStep, gridTop, gridLeft + i * gridStep, gridTop + 4 * gridStep);
    }
    CheckerImage checker;
    const LONG imageLeft = pageWidth / 2 - kCheckerSize / 2, imageTop = pageHeight * 6 / 10;
    RECTL image{imageLeft - origin.x, imageTop - origin.y, imageLeft + kCheckerSize - origin.x,
                imageTop + kCheckerSize - origin.y};
    POINTL from{0, 0};
    XLATEOBJ* translation = engine::CreateTranslation(kCheckerColours, 2, band->iBitmapFormat);
    drawn = drawn && checker.get() && translation &&
            engine::DrawCopyBits(band, checker.get(), nullptr, translation, &image, &from);
    engine::DeleteTranslation(translation);
    return drawn;
}

}  // namespace tavl::printhost
