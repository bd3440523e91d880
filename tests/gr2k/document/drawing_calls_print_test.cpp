// Drawing calls as an application's reach the engine, printed end to end through the print host in
// raster and in vector mode: what the renderer answers, that the job decodes, and that the vector
// print looks as the raster print does.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>
#include <vector>

#include "gr2k/document/document_print_fixture.h"
#include "gr2k/drawing/drawing_fixture.h"
#include "platform/machine/machine_control.h"
#include "tools/grey_blocks.h"

namespace tavl::gr::test {
namespace {

using printhost::OutputMode;
using tavl::test::DisagreeingShare;
using tavl::test::GreyLevel;
using tavl::test::PngPicture;

// A rectangle of the page in the surface's coordinates (less the band's origin).
RECTL OnSurface(RECTL page, POINTL origin) {
    return {page.left - origin.x, page.top - origin.y, page.right - origin.x, page.bottom - origin.y};
}

// A brush made for the surface, deleted with the drawing.
struct Brush {
    BRUSHOBJ* object;
    explicit Brush(BRUSHOBJ* made) : object(made) {}
    ~Brush() { engine::DeleteBrush(object); }
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;
};

// An engine bitmap of the format, its rows filled by fill(y, row), deleted with the drawing.
class Bitmap {
public:
    template <typename Fill>
    Bitmap(LONG width, LONG height, ULONG format, LONG stride, Fill fill) {
        handle_ = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{width, height}, stride, format, BMF_TOPDOWN, nullptr));
        object_ = handle_ ? EngLockSurface(handle_) : nullptr;
        if (!object_) return;
        for (LONG y = 0; y < height; ++y) fill(y, static_cast<uint8_t*>(object_->pvScan0) + y * object_->lDelta);
    }
    ~Bitmap() {
        if (object_) EngUnlockSurface(object_);
        if (handle_) EngDeleteSurface(handle_);
    }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    SURFOBJ* get() const { return object_; }

private:
    HSURF handle_ = nullptr;
    SURFOBJ* object_ = nullptr;
};

// The mean grey level of a rectangle of the picture (page dots).
long MeanGrey(const PngPicture& picture, RECTL r) {
    long sum = 0, count = 0;
    for (LONG y = r.top; y < r.bottom; ++y) {
        for (LONG x = r.left; x < r.right; ++x, ++count) sum += GreyLevel(picture.At(x, y));
    }
    return count ? sum / count : -1;
}

using DrawingCallsPrintTest = DocumentPrintTest;

// Strokes and fills through an XOR mix, the white of each brush turning white paper black, one shape
// a case on one page: with a patterned pen the device cannot stroke, so the whole call is the
// engine's; with a patterned fill the device draws the fill and then the stroke; with two solid
// brushes it draws them as one. Each part is drawn once (a second XOR fill would take the first off
// the page again), and the vector print looks as the raster print does.
TEST_F(DrawingCallsPrintTest, StrokesAndFillsThroughXorDrawEachPartOnce) {
    struct Case {
        const char* name;
        bool hatchedPen, hatchedFill;
        RECTL shape;
        long darkestInside;  // the highest mean grey inside the fill
    };
    const Case cases[] = {
        {"a hatched pen", true, false, {600, 300, 2000, 1100}, 20},
        {"a hatched fill", false, true, {600, 1500, 2000, 2300}, 200},
        {"solid brushes", false, false, {600, 2700, 2000, 3500}, 20},
    };
    const MIX xorMix = R2_XORPEN | R2_XORPEN << 8;
    std::vector<BOOL> answers;
    const Prints prints = PrintInBothModes([&](size_t, SURFOBJ* surface, POINTL origin, SIZEL, std::string&) {
        LINEATTRS line{};
        line.fl = LA_GEOMETRIC;
        line.elWidth.e = 40.0f;
        line.iJoin = JOIN_MITER;
        line.iEndCap = ENDCAP_SQUARE;
        line.eMiterLimit = 10.0f;
        POINTL brushOrigin{-origin.x, -origin.y};
        for (const Case& c : cases) {
            RectanglesPath path({OnSurface(c.shape, origin)});
            Brush fill(c.hatchedFill ? engine::CreateHatchBrush(surface, HS_DIAGCROSS, 0xFFFFFF, 0x000000)
                                     : engine::CreateSolidBrush(surface, 0xFFFFFF));
            Brush pen(c.hatchedPen ? engine::CreateHatchBrush(surface, HS_DIAGCROSS, 0x000000, 0xFFFFFF)
                                   : engine::CreateSolidBrush(surface, 0xFFFFFF));
            answers.push_back(engine::DrawStrokeAndFillPath(surface, path.get(), nullptr, nullptr, pen.object, &line,
                                                            fill.object, &brushOrigin, xorMix, FP_ALTERNATEMODE));
        }
        return true;
    });
    for (BOOL answer : answers) EXPECT_EQ(answer, TRUE);
    ASSERT_EQ(prints.raster.size(), 1u);
    ASSERT_EQ(prints.vector.size(), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECTL inside{c.shape.left + 200, c.shape.top + 200, c.shape.right - 200, c.shape.bottom - 200};
        const long raster = MeanGrey(prints.raster[0], inside), vector = MeanGrey(prints.vector[0], inside);
        EXPECT_LE(raster, c.darkestInside);
        EXPECT_NEAR(vector, raster, 20);
    }
    EXPECT_LE(DisagreeingShare(prints.raster[0], prints.vector[0]), 0.01);
}

// A stroke and fill whose fill cannot be drawn while its stroke could be: on a machine that gives the
// page no memory beyond its first block, the fill's colour pattern finds no room there. The call
// reports the failure instead of passing off the stroke alone as the drawing.
TEST_F(DrawingCallsPrintTest, AStrokeAndFillWhoseFillFailsReportsTheFailure) {
    static constexpr LONG kFillerRows = 78;  // an image of grey rows of 100 bytes: most of the first block
    const RECTL shape{600, 1000, 2000, 1600};
    SIZE_T largestBlock = 0;
    BOOL answer = -1;
    const printhost::DrawPage draw = [&](size_t, SURFOBJ* surface, POINTL origin, SIZEL, std::string&) {
        Bitmap filler(100, kFillerRows, BMF_24BPP, 300, [](LONG, uint8_t* row) { std::fill(row, row + 300, 0x00); });
        // An 8 x 8 pattern of many colours: the device takes it as a colour pattern of 3,100 bytes.
        Bitmap pattern(8, 8, BMF_24BPP, 24, [](LONG y, uint8_t* row) {
            for (LONG x = 0; x < 24; ++x) row[x] = static_cast<uint8_t>(x * 10 + y * 30);
        });
        RectanglesPath path({OnSurface(shape, origin)});
        Brush fill(engine::CreatePatternBrush(surface, pattern.get(), nullptr, 0));
        Brush pen(engine::CreateSolidBrush(surface, 0x000000));
        LINEATTRS line{};
        line.elWidth.l = 1;
        POINTL from{0, 0}, brushOrigin{-origin.x, -origin.y};
        RECTL place{200 - origin.x, 200 - origin.y, 300 - origin.x, 200 + kFillerRows - origin.y};
        machine::SetLargestGlobalBlock(largestBlock);  // while the page is drawn
        engine::DrawCopyBits(surface, filler.get(), nullptr, nullptr, &place, &from);
        answer = engine::DrawStrokeAndFillPath(surface, path.get(), nullptr, nullptr, pen.object, &line, fill.object,
                                               &brushOrigin, R2_COPYPEN | R2_COPYPEN << 8, FP_ALTERNATEMODE);
        machine::SetLargestGlobalBlock(0);
        return true;
    };
    bool printed = false;
    EXPECT_TRUE(PrintDrawing(OutputMode::Raster, 1, draw, printed).ok);
    EXPECT_TRUE(printed);
    EXPECT_EQ(answer, TRUE);  // the engine draws both into the band
    largestBlock = 8192;
    answer = -1;
    const decoder::DecodeResult vector = PrintDrawing(OutputMode::Vector, 1, draw, printed);
    EXPECT_TRUE(printed);
    ASSERT_TRUE(vector.ok) << vector.fault;
    EXPECT_NE(vector.text.find("record 20 image"), std::string::npos);
    EXPECT_EQ(answer, FALSE) << vector.text;
    // Nothing of the shape was drawn: no path record follows the image.
    EXPECT_EQ(vector.text.find("record 12"), std::string::npos) << vector.text;
}

// Blits of an image to a rectangle with nothing in it, or to one whose extent a 32-bit number cannot
// hold, in vector mode: nothing to draw is drawn without a record, and an extent that does not fit
// is refused. The job decodes, and the image drawn after them prints as in the raster print.
TEST_F(DrawingCallsPrintTest, ImageBlitsToEmptyOrOverflowingRectanglesWriteNoRecord) {
    struct Case {
        const char* name;
        RECTL target;
        BOOL answer;
    };
    const Case cases[] = {
        {"no width", {500, 500, 500, 540}, TRUE},
        {"no height", {500, 500, 540, 500}, TRUE},
        {"a width past 32 bits", {INT32_MIN, 500, INT32_MAX, 520}, FALSE},
        {"a height past 32 bits", {500, INT32_MAX, 520, INT32_MIN}, FALSE},
    };
    bool vectorRun = false;
    std::vector<BOOL> copyAnswers, bitBltAnswers, stretchAnswers;
    const printhost::DrawPage draw = [&](size_t, SURFOBJ* surface, POINTL origin, SIZEL, std::string& why) {
        Bitmap image(64, 64, BMF_24BPP, 192, [](LONG y, uint8_t* row) {
            for (LONG x = 0; x < 192; ++x) row[x] = static_cast<uint8_t>((x / 24 + y / 8) % 2 ? 0x00 : 0xFF);
        });
        POINTL from{0, 0};
        RECTL whole{0, 0, 64, 64};
        for (const Case& c : cases) {
            if (!vectorRun) break;
            RECTL target = c.target;
            copyAnswers.push_back(engine::DrawCopyBits(surface, image.get(), nullptr, nullptr, &target, &from));
            bitBltAnswers.push_back(engine::DrawBitBlt(surface, image.get(), nullptr, nullptr, nullptr, &target, &from,
                                                       nullptr, nullptr, nullptr, 0xCCCC));
            stretchAnswers.push_back(
                engine::DrawStretchBlt(surface, image.get(), nullptr, nullptr, &target, &whole, COLORONCOLOR));
        }
        RECTL place{1000 - origin.x, 1000 - origin.y, 1064 - origin.x, 1064 - origin.y};
        if (engine::DrawCopyBits(surface, image.get(), nullptr, nullptr, &place, &from)) return true;
        why += "the image was not drawn\n";
        return false;
    };
    bool printed = false;
    EXPECT_TRUE(PrintDrawing(OutputMode::Raster, 1, draw, printed).ok);
    EXPECT_TRUE(printed);
    const auto raster = Pictures("raster", 1);
    vectorRun = true;
    const decoder::DecodeResult vector = PrintDrawing(OutputMode::Vector, 1, draw, printed);
    EXPECT_TRUE(printed);
    ASSERT_TRUE(vector.ok) << vector.fault << " at " << vector.faultOffset;
    ASSERT_EQ(copyAnswers.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(copyAnswers[i], cases[i].answer);
        EXPECT_EQ(bitBltAnswers[i], cases[i].answer);
        EXPECT_EQ(stretchAnswers[i], cases[i].answer);
    }
    // One image record: the image drawn after the blits.
    size_t images = 0;
    for (size_t at = vector.text.find("record 20 image"); at != std::string::npos; at = vector.text.find("record 20 image", at + 1)) {
        ++images;
    }
    EXPECT_EQ(images, 1u) << vector.text;
    const auto pictures = Pictures("vector", 1);
    ASSERT_EQ(raster.size(), 1u);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_LE(DisagreeingShare(raster[0], pictures[0]), 0.01);
}

// A machine short of memory: no block of more than 256 KiB. A large image's record cannot get the
// block for its rows and is written again row by row. When that record's first write finds more
// than the flush threshold (1 MiB) pending, the flush it starts sends only the records before it,
// so the record's failure takes back the record alone: the job goes on and prints as the raster
// print of the same page.
TEST_F(DrawingCallsPrintTest, AnImageRecordShortOfMemoryAfterAFlushFailsAloneAndIsWrittenRowByRow) {
    // Colour images (grey in this black and white job, their rows in one reservation) written row
    // by row in colour, each row (10,200 bytes) in a block of its own with 40 bytes of room: the
    // first one's 103 rows end just past the threshold without a flush (102 are below it), so the
    // second one's header (56 bytes) needs a new block, and that first write starts the flush.
    static constexpr LONG kWidth = 3400, kFirstRows = 103, kSecondRows = 120;
    const printhost::DrawPage draw = [&](size_t, SURFOBJ* surface, POINTL origin, SIZEL, std::string& why) {
        auto stripes = [](LONG y, uint8_t* row) {
            for (LONG x = 0; x < kWidth * 3; ++x) row[x] = static_cast<uint8_t>((x / 3 / 100 + y / 40) % 2 ? 0x00 : 0xFF);
        };
        Bitmap first(kWidth, kFirstRows, BMF_24BPP, kWidth * 3, stripes);
        Bitmap second(kWidth, kSecondRows, BMF_24BPP, kWidth * 3, stripes);
        POINTL from{0, 0};
        RECTL firstPlace{0 - origin.x, 300 - origin.y, kWidth - origin.x, 300 + kFirstRows - origin.y};
        RECTL secondPlace{0 - origin.x, 600 - origin.y, kWidth - origin.x, 600 + kSecondRows - origin.y};
        const bool drawn = first.get() && second.get() &&
                           engine::DrawCopyBits(surface, first.get(), nullptr, nullptr, &firstPlace, &from) &&
                           engine::DrawCopyBits(surface, second.get(), nullptr, nullptr, &secondPlace, &from);
        if (!drawn) why += "an image was not drawn\n";
        return drawn;
    };
    bool printed = false;
    EXPECT_TRUE(PrintDrawing(OutputMode::Raster, 1, draw, printed).ok);
    ASSERT_TRUE(printed);
    const auto raster = Pictures("raster", 1);
    machine::SetLargestGlobalBlock(256 * 1024);
    const decoder::DecodeResult vector = PrintDrawing(OutputMode::Vector, 1, draw, printed);
    machine::SetLargestGlobalBlock(0);
    EXPECT_TRUE(printed);
    ASSERT_TRUE(vector.ok) << vector.fault;
    EXPECT_EQ(vector.pages, 1u);
    const auto pictures = Pictures("vector", 1);
    ASSERT_EQ(raster.size(), 1u);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_LE(DisagreeingShare(raster[0], pictures[0]), 0.01);
    EXPECT_NEAR(MeanGrey(pictures[0], RECTL{0, 600, 3200, 720}), 128, 20);  // the second image is there
}

}  // namespace
}  // namespace tavl::gr::test
