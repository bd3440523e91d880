// Text of each kind printed end to end from document scripts: fixed-pitch runs, vertical writing,
// glyph-index strings, underline and strike-out, and text sent as glyph bitmaps. Each must reach
// the printer as the records of its kind, and the job viewer's picture of the vector job must show
// what the raster print shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gr2k/document/document_print_fixture.h"
#include "support/face_text.h"
#include "platform/machine/machine_control.h"
#include "platform/windows/owner_draw.h"

namespace tavl::gr::test {
namespace {

using tavl::test::PngPicture;

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left when there is no ink
    bool Empty() const { return right < left; }
};

// The box around the ink inside the region.
Box InkBox(const PngPicture& picture, Box region) {
    Box ink{region.right + 1, region.bottom + 1, -1, -1};
    for (int y = std::max(region.top, 0); y <= std::min(region.bottom, picture.height - 1); ++y) {
        for (int x = std::max(region.left, 0); x <= std::min(region.right, picture.width - 1); ++x) {
            if (!Dark(picture, x, y)) continue;
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y)};
        }
    }
    return ink.right < 0 ? Box{} : ink;
}

void ExpectNear(const Box& vector, const Box& raster, int dots) {
    ASSERT_FALSE(raster.Empty());
    ASSERT_FALSE(vector.Empty());
    EXPECT_NEAR(vector.left, raster.left, dots);
    EXPECT_NEAR(vector.top, raster.top, dots);
    EXPECT_NEAR(vector.right, raster.right, dots);
    EXPECT_NEAR(vector.bottom, raster.bottom, dots);
}

// The decoded job's lines that hold the text.
std::vector<std::string> LinesWith(const std::string& decoded, const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < decoded.size()) {
        size_t end = decoded.find('\n', start);
        if (end == std::string::npos) end = decoded.size();
        const std::string line = decoded.substr(start, end - start);
        if (line.find(text) != std::string::npos) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The longest run of ink along the row.
int LongestInkRun(const PngPicture& picture, int y) {
    int longest = 0, run = 0;
    for (int x = 0; x < picture.width; ++x) {
        run = Dark(picture, x, y) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// A fixed-pitch font's string reaches the printer as one run with its one advance (a 100-dot em
// of the fixed-pitch face advances 60 dots), and the printer places every character by it.
TEST_F(DocumentPrintTest, FixedPitchTextGoesAsOneRunWithOneAdvance) {
    const Prints prints = PrintInBothModes("pen 0 000000\nfont Courier 100\ntext 200 300 iiiiiWWWWW\n");
    const auto runs = LinesWith(prints.vectorJob.text, "character string");
    ASSERT_EQ(runs.size(), 1u) << prints.vectorJob.text;
    EXPECT_NE(runs[0].find("10 characters, glyphs 003C, codes 0069 0069"), std::string::npos) << runs[0];
    ASSERT_EQ(prints.raster.size(), 1u);
    ASSERT_EQ(prints.vector.size(), 1u);
    const Box region{100, 150, 1200, 400};
    const Box raster = InkBox(prints.raster[0], region);
    // Ten cells of 60 dots from 200: the last W ends in the tenth.
    EXPECT_GT(raster.right, 200 + 9 * 60);
    EXPECT_LE(raster.right, 200 + 10 * 60);
    ExpectNear(InkBox(prints.vector[0], region), raster, 3);
}

// The ink inside the region, cut to its box, as rows ('#' ink); turned a quarter counter-clockwise
// when asked.
using Mask = std::vector<std::string>;
Mask InkMask(const PngPicture& picture, Box region, bool turn = false) {
    const Box ink = InkBox(picture, region);
    if (ink.Empty()) return {};
    const int w = ink.right - ink.left + 1, h = ink.bottom - ink.top + 1;
    Mask mask(static_cast<size_t>(turn ? w : h), std::string(static_cast<size_t>(turn ? h : w), '.'));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!Dark(picture, ink.left + x, ink.top + y)) continue;
            (turn ? mask[static_cast<size_t>(w - 1 - x)][static_cast<size_t>(y)]
                  : mask[static_cast<size_t>(y)][static_cast<size_t>(x)]) = '#';
        }
    }
    return mask;
}

// The share of ink two masks have in common, laid on each other at their top left corners.
double SharedInk(const Mask& a, const Mask& b) {
    int both = 0, either = 0;
    const size_t rows = std::max(a.size(), b.size());
    const size_t columns = std::max(a.empty() ? 0 : a[0].size(), b.empty() ? 0 : b[0].size());
    for (size_t y = 0; y < rows; ++y) {
        for (size_t x = 0; x < columns; ++x) {
            const bool inA = y < a.size() && x < a[y].size() && a[y][x] == '#';
            const bool inB = y < b.size() && x < b[y].size() && b[y][x] == '#';
            both += inA && inB;
            either += inA || inB;
        }
    }
    return either ? static_cast<double>(both) / either : 0;
}

// A line of text at an em of 100 dots, written from the cell's top left.
void Write(HDC dc, const char16_t* face, LONG escapement, int x, int y, std::u16string_view text) {
    tavl::test::WriteInFace(dc, face, 100, escapement, x, y, text);
}

// Vertical writing as Windows does it, through an application's GDI calls, in the printer's vertical
// Mincho face ("@明朝": the printer draws it in vector mode, the engine in raster mode) and in an
// installed face's vertical form ("@IPAGothic"). An "@" face lays its double-byte characters a
// quarter turn counter-clockwise: written at escapement 2700 its line runs down the page with every
// character standing as it stands in the horizontal face; at escapement 0 its line runs along the
// page with every such character on its side. Raster and vector prints show the same.
TEST_F(DocumentPrintTest, VerticalFacesWriteAsWindowsDoes) {
    struct Row {
        const char16_t* vertical;
        const char16_t* horizontal;
        int y;
    };
    const Row rows[] = {{u"@明朝", u"明朝", 200}, {u"@IPAGothic", u"IPAGothic", 1700}};
    constexpr char16_t kLine[] = u"縦書きの明朝体です。";
    const auto draw = [&](HDC dc) {
        SetBkMode(dc, TRANSPARENT);
        for (const Row& row : rows) {
            Write(dc, row.horizontal, 0, 200, row.y, u"き");     // the character as it stands
            Write(dc, row.vertical, 2700, 700, row.y, u"き");    // its cell from 600 to 700
            Write(dc, row.vertical, 0, 1000, row.y, u"き");
            Write(dc, row.vertical, 2700, 2000, row.y, kLine);    // down the page from y
            Write(dc, row.vertical, 0, 2200, row.y, kLine);       // along the page from 2200
        }
    };
    std::vector<PngPicture> pictures;
    for (const bool raster : {true, false}) {
        DriverDevModeBlock devMode = DevModeWith({{tavl::test::kImagePrintSetting, raster ? 1 : 0}});
        PrintOnePage(AsDevMode(devMode), u"Vertical", draw);
        auto picture = Pictures(raster ? "raster" : "vector", 1);
        ASSERT_EQ(picture.size(), 1u);
        pictures.push_back(std::move(picture[0]));
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row at " << row.y);
        const Box upright{100, row.y - 50, 400, row.y + 200}, down{500, row.y - 50, 800, row.y + 200},
            along{900, row.y - 50, 1200, row.y + 200};
        const Box downLine{1800, row.y - 50, 2100, row.y + 1300}, alongLine{2150, row.y - 50, 3500, row.y + 200};
        for (const PngPicture& picture : pictures) {
            SCOPED_TRACE(&picture == &pictures[0] ? "raster" : "vector");
            const Mask standing = InkMask(picture, upright), lying = InkMask(picture, upright, true);
            ASSERT_FALSE(standing.empty());
            const Mask atDown = InkMask(picture, down), atAlong = InkMask(picture, along);
            EXPECT_GT(SharedInk(atDown, standing), 0.6);
            EXPECT_GT(SharedInk(atDown, standing), SharedInk(atDown, lying) + 0.2);
            EXPECT_GT(SharedInk(atAlong, lying), 0.6);
            EXPECT_GT(SharedInk(atAlong, lying), SharedInk(atAlong, standing) + 0.2);
            // Ten characters of an em: a column down the page in the cell left of x, and a row.
            const Box column = InkBox(picture, downLine), line = InkBox(picture, alongLine);
            EXPECT_GE(column.left, 1895);
            EXPECT_LE(column.right, 2005);
            EXPECT_GT(column.bottom - column.top, 900);
            EXPECT_GE(line.left, 2195);
            EXPECT_GT(line.right - line.left, 900);
            EXPECT_LT(line.bottom - line.top, 110);
        }
        // Within a twelfth of the em: the printer's substitute face and the engine's face measure
        // their lines apart by a few dots, which a turned character carries along and across.
        for (const Box region : {down, along, downLine, alongLine}) {
            ExpectNear(InkBox(pictures[1], region), InkBox(pictures[0], region), 8);
        }
    }
}

// A string of glyph indices draws the glyphs its characters have: the raster print of the indices
// is the print of the text, and the printer gets each glyph's outline under its index.
TEST_F(DocumentPrintTest, GlyphIndexTextDrawsTheGlyphsOfItsCharacters) {
    const std::string lines = "pen 0 000000\nfont Arial 100\n%s 200 300 AVAWAY\nfont IPAGothic 100\n%s 200 600 日本語\n";
    auto script = [&](const char* verb) {
        char text[256];
        std::snprintf(text, sizeof text, lines.c_str(), verb, verb);
        return std::string(text);
    };
    const Prints glyphs = PrintInBothModes(script("glyphs"));
    const auto text = Print(script("text"), printhost::OutputMode::Raster);
    ASSERT_EQ(text.pages, 1u);
    const auto textPictures = Pictures("text", 1);
    ASSERT_EQ(textPictures.size(), 1u);
    ASSERT_EQ(glyphs.raster.size(), 1u);
    ASSERT_EQ(glyphs.vector.size(), 1u);
    EXPECT_EQ(tavl::test::PixelsDiffering(glyphs.raster[0], textPictures[0]), 0u);

    FONTOBJ* arial = engine::CreateTextFont({u"Arial", 100});
    ASSERT_NE(arial, nullptr);
    const std::u16string indices = engine::GlyphIndicesOf(arial, u"AVAWAY");
    engine::DeleteTextFont(arial);
    ASSERT_NE(indices[0], u'A');
    const auto outlines = LinesWith(glyphs.vectorJob.text, "kind 1 cell");
    ASSERT_EQ(outlines.size(), 9u) << glyphs.vectorJob.text;  // AVAWAY, 日本語
    char code[16];
    std::snprintf(code, sizeof code, "code 0x%04X", static_cast<unsigned>(indices[0]));
    EXPECT_NE(outlines[0].find(code), std::string::npos) << outlines[0];
    EXPECT_TRUE(LinesWith(glyphs.vectorJob.text, "character string").empty());
    for (const Box region : {Box{100, 150, 1200, 400}, Box{100, 450, 1200, 700}}) {
        ExpectNear(InkBox(glyphs.vector[0], region), InkBox(glyphs.raster[0], region), 3);
    }
}

// Underline and strike-out lines span the text in both prints; the printer gets them as rectangles.
TEST_F(DocumentPrintTest, UnderlineAndStrikeOutSpanTheText) {
    const Prints prints = PrintInBothModes(
        "pen 0 000000\nfont Arial 100 underline\ntext 200 300 Under\nfont Arial 100 strikeout\ntext 200 600 Struck\n");
    EXPECT_EQ(LinesWith(prints.vectorJob.text, "rectangle").size(), 2u) << prints.vectorJob.text;
    ASSERT_EQ(prints.raster.size(), 1u);
    ASSERT_EQ(prints.vector.size(), 1u);
    struct Line {
        const char* what;
        int from, to;  // the rows the line lies in
        Box text;      // the text's region
    };
    const Line lines[] = {{"underline", 301, 330, {100, 150, 1200, 340}}, {"strike-out", 540, 590, {100, 450, 1200, 640}}};
    for (const Line& line : lines) {
        SCOPED_TRACE(line.what);
        for (const PngPicture* picture : {&prints.raster[0], &prints.vector[0]}) {
            const Box ink = InkBox(*picture, line.text);
            ASSERT_FALSE(ink.Empty());
            int longest = 0;
            for (int y = line.from; y <= line.to; ++y) longest = std::max(longest, LongestInkRun(*picture, y));
            EXPECT_GE(longest, ink.right - ink.left - 8);
        }
    }
}

// With the model's text-as-bitmap option a glyph's bitmap goes to the printer once a page and the
// strings refer to it; rotated text goes glyph by glyph; the printer's own face goes as characters;
// without the option no glyph bitmap is sent.
// A bold asked of a face without a bold design (the Japanese faces) is drawn heavier, as Windows
// simulates it, and of Courier New in its bold design, in raster and vector mode and as glyph
// bitmaps, on the same advances as the regular line: the same run of text ends where the regular one
// ends.
TEST_F(DocumentPrintTest, BoldFacesWithoutABoldDesignPrintHeavier) {
    struct Line {
        const char* font;
        const char* text;
    };
    const Line lines[] = {{"IPAGothic 100", "太字の文字列"}, {"Courier 100", "Fixed pitch 0123"}};
    for (const char* mode : {"textmode font\n", "textmode bitmap\n"}) {
        for (const Line& line : lines) {
            SCOPED_TRACE(std::string(mode) + line.font);
            const std::string script = std::string(mode) + "font " + line.font + "\ntext 200 300 " + line.text +
                                       "\nfont " + line.font + " bold\ntext 200 600 " + line.text + "\n";
            const Prints prints = PrintInBothModes(script);
            ASSERT_EQ(prints.raster.size(), 1u);
            ASSERT_EQ(prints.vector.size(), 1u);
            for (const PngPicture* picture : {&prints.raster[0], &prints.vector[0]}) {
                int regular = 0, bold = 0;
                for (int y = 180; y < 460; ++y) {  // the text's baseline is at 300
                    for (int x = 150; x < 2800; ++x) {
                        regular += Dark(*picture, x, y);
                        bold += Dark(*picture, x, y + 300);
                    }
                }
                EXPECT_GT(bold, regular * 5 / 4) << (picture == &prints.raster[0] ? "raster" : "vector");
                const Box plain = InkBox(*picture, {150, 180, 2800, 459});
                const Box heavy = InkBox(*picture, {150, 480, 2800, 759});
                EXPECT_NEAR(heavy.right, plain.right, 12);
            }
        }
    }
}

TEST_F(DocumentPrintTest, TextAsBitmapsSendsEachGlyphOncePerPage) {
    struct Case {
        const char* script;
        const char* record;
        size_t count;
    };
    const Case cases[] = {
        {"textmode bitmap\nfont Arial 100\ntext 200 300 abab\ntext 200 500 abba\npage\nfont Arial 100\ntext 200 300 ab\n",
         "glyph bitmap", 4},
        {"textmode bitmap\nfont Arial 100\ntext 200 300 abab\ntext 200 500 abba\npage\nfont Arial 100\ntext 200 300 ab\n",
         "glyph metrics", 3},
        {"textmode bitmap\nfont Arial 100 90\ntext 400 1000 aba\n", "glyph download", 3},
        {"textmode bitmap\nfont Arial 100\nglyphs 200 300 abab\n", "glyph bitmap", 2},
        {"textmode bitmap\nfont 明朝 100\ntext 200 300 明朝体\n", "character string", 1},
        {"textmode bitmap\nfont 明朝 100\ntext 200 300 明朝体\n", "font definition", 0},
        {"textmode font\nfont Arial 100\ntext 200 300 abab\n", "font definition", 0},
        {"textmode font\nfont Arial 100\ntext 200 300 abab\n", "glyph bitmap", 0},
    };
    // The printer's own face is named in Shift-JIS on a Western machine and a Japanese one alike.
    for (const UINT codePage : {1252u, 932u}) {
        SCOPED_TRACE(codePage);
        machine::SetAnsiCodePage(codePage);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.script);
            const size_t pages = std::string(c.script).find("page\n") != std::string::npos ? 2 : 1;
            const decoder::DecodeResult job = Print(c.script, printhost::OutputMode::Vector);
            EXPECT_EQ(job.pages, pages);
            EXPECT_EQ(LinesWith(job.text, c.record).size(), c.count) << job.text;
        }
    }
    // The downloaded glyphs print where the raster print draws them, on both pages.
    const Prints prints = PrintInBothModes(cases[0].script, 2);
    ASSERT_EQ(prints.raster.size(), 2u);
    ASSERT_EQ(prints.vector.size(), 2u);
    for (size_t page = 0; page < 2; ++page) {
        SCOPED_TRACE(page + 1);
        for (const Box region : {Box{100, 150, 1200, 400}, Box{100, 420, 1200, 600}}) {
            const Box raster = InkBox(prints.raster[page], region);
            if (page == 1 && region.top == 420) {
                EXPECT_TRUE(raster.Empty());
                continue;
            }
            ExpectNear(InkBox(prints.vector[page], region), raster, 1);
        }
    }
    machine::SetAnsiCodePage(1252);
}

// The text samples' vector prints as a person reviewed them, kept in golden/ as their grey levels in
// 32 x 32-dot blocks: at most 1% of the blocks may differ by more than 40 levels.
// TAVL_UPDATE_GOLDEN=1 writes them afresh (to be reviewed before they are kept).
TEST_F(DocumentPrintTest, TextSamplesLookAsReviewed) {
    // The printer's own faces print alike on a Western machine and a Japanese one.
    for (const UINT codePage : {1252u, 932u}) {
        SCOPED_TRACE(codePage);
        machine::SetAnsiCodePage(codePage);
        const std::string golden = std::string(TAVL_SOURCE_DIR) + "/tests/gr2k/document/golden/";
        const bool update = std::getenv("TAVL_UPDATE_GOLDEN") != nullptr;
        struct TextSample {
            const char* name;
            size_t pages;
        };
        for (const TextSample sample : {TextSample{"text_layouts", 1}, TextSample{"text_bitmaps", 2}}) {
            const decoder::DecodeResult job = Print(Sample(std::string(sample.name) + ".tdoc"), printhost::OutputMode::Vector);
            ASSERT_EQ(job.pages, sample.pages) << sample.name;
            const auto pictures = Pictures(sample.name, sample.pages);
            ASSERT_EQ(pictures.size(), sample.pages);
            for (size_t page = 0; page < sample.pages; ++page) {
                const std::string name = golden + sample.name + "-page" + std::to_string(page + 1) + ".pgm";
                SCOPED_TRACE(name);
                const tavl::test::GreyBlocks blocks = tavl::test::BlockGreys(pictures[page]);
                if (update) {
                    ASSERT_TRUE(tavl::test::WriteGreyBlocks(name, blocks));
                }
                const auto reviewed = tavl::test::ReadGreyBlocks(name);
                ASSERT_TRUE(reviewed);
                EXPECT_EQ(reviewed->columns, blocks.columns);
                EXPECT_EQ(reviewed->rows, blocks.rows);
                EXPECT_LE(tavl::test::DisagreeingShare(blocks, *reviewed), 0.01);
            }
        }
    }
    machine::SetAnsiCodePage(1252);
}

}  // namespace
}  // namespace tavl::gr::test
