// What an application's text calls ask of a font beyond its face reaches the renderer on the sample
// printer, directly and through an EMF spool file, on a Japanese and a Latin machine: underline and
// strike-out as rectangles placed by the face's metrics and spanning the measured line, glyph
// indices as glyph indices, one font drawn twice as one font, and a simulated italic leaning on a
// page printed as an image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "gr2k/printing/text_print_faces.h"
#include "machine_print_fixture.h"
#include "platform/gdi/wingdi_printing.h"
#include "support/face_text.h"
#include "support/sanitizer_sample.h"

namespace tavl::gr::test {
namespace {

const MachineKind kStyleMachines[] = {{"Japanese Windows 10", 932, 10, 0}, {"Latin Windows 10", 1252, 10, 0}};

// The records of a job that tell how its text went: the filled rectangles, the font records and the
// glyph records with their codes.
struct TextRecords : decoder::JobStreamVisitor {
    std::vector<RECTL> fills;
    size_t fontRecords = 0;  // selections (0x50) and definitions (0x56)
    std::vector<uint16_t> outlineCodes, bitmapCodes, characterCodes;
    std::vector<uint8_t> bitmapFlags;

    static uint16_t U16(std::string_view r, size_t at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(r[at]) | static_cast<uint8_t>(r[at + 1]) << 8);
    }
    static LONG I32(std::string_view r, size_t at) {
        return static_cast<LONG>(static_cast<uint32_t>(U16(r, at)) | static_cast<uint32_t>(U16(r, at + 2)) << 16);
    }
    void OnRecordStart(uint64_t, std::string_view head, uint64_t) override {
        if (head.size() < 4) return;
        const auto opcode = static_cast<uint8_t>(head[0]);
        const auto kind = static_cast<uint8_t>(head[2]);
        if (opcode == 0x10 && kind == 1 && head.size() >= 24) {
            fills.push_back({I32(head, 8), I32(head, 12), I32(head, 16), I32(head, 20)});
        } else if (opcode == 0x50 || opcode == 0x56) {
            ++fontRecords;
        } else if (opcode == 0x51 && head.size() >= 36) {
            (kind == 1 ? outlineCodes : characterCodes).push_back(U16(head, 32));
        } else if (opcode == 0x54 && head.size() >= 28) {
            bitmapCodes.push_back(U16(head, 24));
            bitmapFlags.push_back(kind);
        }
    }
};

// A font of the face at kEm as an application makes one, with the style's flags.
HFONT StyledFont(const char16_t* face, bool underline, bool strikeOut, bool italic = false) {
    LOGFONTW logfont{};
    logfont.lfHeight = -kEm;
    logfont.lfWeight = FW_NORMAL;
    logfont.lfItalic = italic;
    logfont.lfUnderline = underline;
    logfont.lfStrikeOut = strikeOut;
    logfont.lfCharSet = DEFAULT_CHARSET;
    std::u16string_view name(face);
    std::copy(name.begin(), name.end(), logfont.lfFaceName);
    return CreateFontIndirectW(&logfont);
}

class TextStylesPrintTest : public MachinePrintTest {
protected:
    TextRecords Records() {
        TextRecords records;
        decoder::JobStreamReader reader(records, decoder::Ending::Whole);
        EXPECT_TRUE(reader.Read(JobBytes()));
        EXPECT_TRUE(reader.Finish());
        return records;
    }
    // One page drawn by draw on the route with the settings (the page printed as an image or not, text
    // as bitmaps or not); false when the printer's datatype cannot be set.
    template <typename Draw>
    bool PrintWith(bool spooled, bool image, bool textAsBitmaps, Draw draw) {
        if (!tavl::test::SetPrinterDatatype(setup::kSamplePrinterName, spooled ? u"NT EMF 1.008" : u"RAW")) return false;
        devMode_ = DevModeWith({{tavl::test::kImagePrintSetting, image ? 1 : 0},
                                {kSettingSpoolType, spooled ? 3 : 0},
                                {kSettingExtOutputEmfSpool, spooled ? 1 : 0},
                                {kSettingTextBitmap, textAsBitmaps ? 1 : 0}});
        PrintOnePage(AsDevMode(devMode_), u"Styled text", draw);
        return true;
    }
};

// A line drawn by each of an application's text calls in a font asking for a line, where it lies.
struct StyledLine {
    const char* call;
    const char16_t* face;
    bool underline;
    std::u16string_view text;
    int y;
};
const StyledLine kStyledLines[] = {
    {"TextOutW", u"Arial", true, u"Underlined \u65E5\u672C\u8A9E", 200},  // the Japanese from the linked face
    {"ExtTextOutW", u"Times New Roman", false, u"Struck out line", 500},
    {"DrawTextW", u"Arial", true, u"Drawn and underlined", 800},
    {"TextOutW", u"明朝", true, u"AB明朝", 1100},  // the printer's own face
};

// Underline and strike-out reach the renderer as the engine's extra rectangles, one after each string:
// the underline at the face's underline position below the baseline, the strike-out at its strike-out
// position above it, each as thick as the face says and as long as the line GDI measured.
TEST_F(TextStylesPrintTest, UnderlineAndStrikeOutSpanTheMeasuredLine) {
    for (const MachineKind& machine : kStyleMachines) {
        SCOPED_TRACE(machine.name);
        BecomeMachine(machine);
        for (const bool spooled : {false, true}) {
            SCOPED_TRACE(spooled ? "through an EMF spool file" : "printed directly");
            std::vector<SIZE> extents;
            std::vector<int> ascents;
            ASSERT_TRUE(PrintWith(spooled, false, false, [&](HDC dc) {
                SetBkMode(dc, TRANSPARENT);  // no background rectangle
                for (const StyledLine& line : kStyledLines) {
                    HFONT font = StyledFont(line.face, line.underline, !line.underline);
                    HGDIOBJ old = SelectObject(dc, font);
                    SIZE extent{};
                    const auto* text = reinterpret_cast<LPCWSTR>(line.text.data());
                    const int count = static_cast<int>(line.text.size());
                    EXPECT_TRUE(GetTextExtentPoint32W(dc, text, count, &extent));
                    TEXTMETRICW metrics{};
                    EXPECT_TRUE(GetTextMetricsW(dc, &metrics));
                    extents.push_back(extent);
                    ascents.push_back(metrics.tmAscent);
                    const std::string call = line.call;
                    if (call == "TextOutW") {
                        EXPECT_TRUE(TextOutW(dc, 300, line.y, text, count));
                    } else if (call == "ExtTextOutW") {
                        EXPECT_TRUE(ExtTextOutW(dc, 300, line.y, 0, nullptr, text, static_cast<UINT>(count), nullptr));
                    } else {
                        RECT rect{300, line.y, 300 + extent.cx + 50, line.y + extent.cy};
                        EXPECT_GT(DrawTextW(dc, text, count, &rect, DT_SINGLELINE | DT_NOPREFIX), 0);
                    }
                    SelectObject(dc, old);
                    DeleteObject(font);
                }
            }));
            const TextRecords records = Records();
            // The lines of each string in order; a string cut into the runs of the faces that draw it
            // gives each run its line, the runs' lines joining into the line's.
            size_t at = 0;
            for (size_t i = 0; i < std::size(kStyledLines); ++i) {
                const StyledLine& line = kStyledLines[i];
                SCOPED_TRACE(std::string(line.call) + " at " + std::to_string(line.y));
                const int baseline = line.y + ascents[i];
                std::vector<RECTL> mine;
                while (at < records.fills.size() && records.fills[at].top < line.y + extents[i].cy &&
                       records.fills[at].top >= line.y) {
                    mine.push_back(records.fills[at++]);
                }
                ASSERT_FALSE(mine.empty()) << "no line drawn";
                EXPECT_EQ(mine.front().left, 300);
                EXPECT_EQ(mine.back().right, 300 + extents[i].cx);
                for (size_t r = 1; r < mine.size(); ++r) EXPECT_EQ(mine[r].left, mine[r - 1].right);
                // The face's metrics at the em (the printer's face by its driver's).
                FONTOBJ* face = std::u16string_view(line.face) == u"明朝" ? nullptr
                                                                        : engine::CreateTextFont({line.face, kEm});
                const RECTL& first = mine.front();
                const bool installed = face != nullptr;
                if (face) {
                    const IFIMETRICS* ifi = FONTOBJ_pifi(face);
                    ASSERT_NE(ifi, nullptr);
                    const double scale = static_cast<double>(kEm) / ifi->fwdUnitsPerEm;
                    if (line.underline) {
                        const int thickness = std::max(1, static_cast<int>(std::lround(ifi->fwdUnderscoreSize * scale)));
                        EXPECT_EQ(first.bottom - first.top, thickness);
                        EXPECT_NEAR((first.top + first.bottom) / 2.0, baseline - ifi->fwdUnderscorePosition * scale, 1.0);
                    } else {
                        EXPECT_EQ(first.bottom - first.top,
                                  std::max(1, static_cast<int>(std::lround(ifi->fwdStrikeoutSize * scale))));
                        EXPECT_NEAR(first.top, baseline - ifi->fwdStrikeoutPosition * scale, 1.0);
                    }
                    engine::DeleteTextFont(face);
                }
                // Below the baseline (within the descent of an installed face: the printer's face
                // places its line by its driver's metrics), about a third of the way up the ascent
                // for a strike-out.
                if (line.underline) {
                    EXPECT_GE(first.top, baseline);
                    if (installed) {
                        EXPECT_LE(first.bottom, line.y + extents[i].cy);
                    }
                } else {
                    EXPECT_LT(first.bottom, baseline - kEm / 10);
                    EXPECT_GT(first.top, baseline - kEm / 2);
                }
            }
            EXPECT_EQ(at, records.fills.size()) << "rectangles beyond the lines";
        }
    }
}

// DrawTextW underlines the character after an '&' (without DT_NOPREFIX) where the font's underline
// lies, as long as that character, and prints the text without the '&'.
TEST_F(TextStylesPrintTest, DrawTextUnderlinesThePrefixedCharacter) {
    for (const MachineKind& machine : kStyleMachines) {
        SCOPED_TRACE(machine.name);
        BecomeMachine(machine);
        for (const bool spooled : {false, true}) {
            SCOPED_TRACE(spooled ? "through an EMF spool file" : "printed directly");
            int before = 0, width = 0, ascent = 0, height = 0;
            ASSERT_TRUE(PrintWith(spooled, false, false, [&](HDC dc) {
                SetBkMode(dc, TRANSPARENT);  // no background rectangle
                HFONT font = StyledFont(u"Arial", false, false);
                HGDIOBJ old = SelectObject(dc, font);
                SIZE size{};
                EXPECT_TRUE(GetTextExtentPoint32W(dc, u"Save ", 5, &size));
                before = size.cx;
                EXPECT_TRUE(GetTextExtentPoint32W(dc, u"a", 1, &size));
                width = size.cx;
                height = size.cy;
                TEXTMETRICW metrics{};
                EXPECT_TRUE(GetTextMetricsW(dc, &metrics));
                ascent = metrics.tmAscent;
                RECT rect{300, 200, 2000, 400};
                EXPECT_GT(DrawTextW(dc, u"Save &as && close", -1, &rect, DT_SINGLELINE), 0);
                SelectObject(dc, old);
                DeleteObject(font);
            }));
            const TextRecords records = Records();
            ASSERT_EQ(records.fills.size(), 1u);
            const RECTL& line = records.fills[0];
            EXPECT_EQ(line.left, 300 + before);
            EXPECT_EQ(line.right, 300 + before + width);
            EXPECT_GE(line.top, 200 + ascent);
            EXPECT_LE(line.bottom, 200 + height);
            std::u16string printed;
            for (const PrintedRun& run : Runs()) printed += run.codes;
            EXPECT_EQ(printed, u"Save as & close");
        }
    }
}

// A string of glyph indices (ExtTextOutW with ETO_GLYPH_INDEX, as a shaping application writes it)
// reaches the renderer as glyph indices: drawn as the glyphs' outlines or, with text as bitmaps,
// downloaded as glyph-index bitmaps, each under its index; printed as an image it is the picture of
// the characters whose glyphs they are.
TEST_F(TextStylesPrintTest, GlyphIndicesPrintTheirGlyphs) {
    constexpr std::u16string_view kText = u"ABC";
    FONTOBJ* arial = engine::CreateTextFont({u"Arial", kEm});
    ASSERT_NE(arial, nullptr);
    const std::u16string indices = engine::GlyphIndicesOf(arial, kText);
    engine::DeleteTextFont(arial);
    ASSERT_EQ(indices.size(), kText.size());
    ASSERT_NE(indices, kText);
    const std::vector<uint16_t> expected(indices.begin(), indices.end());
    const auto write = [](HDC dc, std::u16string_view text, UINT options) {
        HFONT font = StyledFont(u"Arial", false, false);
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_RIGHT);  // placed by the glyphs' advances
        EXPECT_TRUE(ExtTextOutW(dc, 1000, 300, options, nullptr, reinterpret_cast<LPCWSTR>(text.data()),
                                static_cast<UINT>(text.size()), nullptr));
        SelectObject(dc, old);
        DeleteObject(font);
    };
    for (int machineIndex = 0; machineIndex < static_cast<int>(std::size(kStyleMachines)); ++machineIndex) {
        const MachineKind& machine = kStyleMachines[machineIndex];
        SCOPED_TRACE(machine.name);
        BecomeMachine(machine);
        for (const bool spooled : {false, true}) {
            SCOPED_TRACE(spooled ? "through an EMF spool file" : "printed directly");
            ASSERT_TRUE(PrintWith(spooled, false, false, [&](HDC dc) { write(dc, indices, ETO_GLYPH_INDEX); }));
            TextRecords records = Records();
            EXPECT_EQ(records.outlineCodes, expected);
            EXPECT_TRUE(Runs().empty()) << "printed as characters";
            ASSERT_TRUE(PrintWith(spooled, false, true, [&](HDC dc) { write(dc, indices, ETO_GLYPH_INDEX); }));
            records = Records();
            EXPECT_EQ(records.bitmapCodes, expected);
            EXPECT_EQ(records.bitmapFlags, std::vector<uint8_t>(expected.size(), 4));
            // As an image: the same picture as the characters' (under the sanitizers on one road of
            // each machine, alternating, since a page printed as an image is slow to draw there).
            if (!tavl::test::MakesCheckOfRound(machineIndex, spooled ? 1 : 0)) continue;
            ASSERT_TRUE(PrintWith(spooled, true, false, [&](HDC dc) { write(dc, indices, ETO_GLYPH_INDEX); }));
            const auto glyphs = Pictures("glyphs", 1);
            ASSERT_TRUE(PrintWith(spooled, true, false, [&](HDC dc) { write(dc, kText, 0); }));
            const auto characters = Pictures("characters", 1);
            ASSERT_EQ(glyphs.size(), 1u);
            ASSERT_EQ(characters.size(), 1u);
            EXPECT_EQ(tavl::test::PixelsDiffering(glyphs[0], characters[0]), 0u);
        }
    }
}

// A string of glyph indices longer than the engine's longest string prints whole, every glyph once
// in its order (the caller's advances of 0 keep the line on the page).
TEST_F(TextStylesPrintTest, AGlyphIndexStringLongerThanTheEnginesLongestStringPrintsWhole) {
    FONTOBJ* arial = engine::CreateTextFont({u"Arial", kEm});
    ASSERT_NE(arial, nullptr);
    const std::u16string indices = engine::GlyphIndicesOf(arial, u"ABC");
    engine::DeleteTextFont(arial);
    std::u16string line;
    while (line.size() < 5000) line += indices;
    line.resize(5000);
    const std::vector<INT> advances(line.size(), 0);
    for (const bool spooled : {false, true}) {
        SCOPED_TRACE(spooled ? "through an EMF spool file" : "printed directly");
        ASSERT_TRUE(PrintWith(spooled, false, false, [&](HDC dc) {
            HFONT font = StyledFont(u"Arial", false, false);
            HGDIOBJ old = SelectObject(dc, font);
            EXPECT_TRUE(ExtTextOutW(dc, 1000, 300, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<LPCWSTR>(line.data()),
                                    static_cast<UINT>(line.size()), advances.data()));
            SelectObject(dc, old);
            DeleteObject(font);
        }));
        EXPECT_EQ(Records().outlineCodes, std::vector<uint16_t>(line.begin(), line.end()));
    }
}

// One font drawn by two calls is one font to the renderer: one font record, and with text as bitmaps
// each glyph downloaded once.
TEST_F(TextStylesPrintTest, OneFontDrawnTwiceIsSelectedOnce) {
    for (const MachineKind& machine : kStyleMachines) {
        SCOPED_TRACE(machine.name);
        BecomeMachine(machine);
        for (const bool spooled : {false, true}) {
            SCOPED_TRACE(spooled ? "through an EMF spool file" : "printed directly");
            for (const bool bitmaps : {false, true}) {
                SCOPED_TRACE(bitmaps ? "text as bitmaps" : "text as characters");
                ASSERT_TRUE(PrintWith(spooled, false, bitmaps, [&](HDC dc) {
                    HFONT font = StyledFont(u"Arial", false, false);
                    HGDIOBJ old = SelectObject(dc, font);
                    EXPECT_TRUE(ExtTextOutW(dc, 300, 300, 0, nullptr, u"abab", 4, nullptr));
                    EXPECT_TRUE(ExtTextOutW(dc, 300, 500, 0, nullptr, u"abba", 4, nullptr));
                    SelectObject(dc, old);
                    DeleteObject(font);
                }));
                const TextRecords records = Records();
                EXPECT_EQ(records.fontRecords, 1u);
                EXPECT_EQ(records.bitmapCodes.size(), bitmaps ? 2u : 0u);
            }
        }
    }
}

// Italic printed as an image leans as the simulated italic's shear asks: the ink of an italic line's
// upright stroke ("l") moves right as it rises, by about a fifth of its height, where the upright
// line's does not move.
TEST_F(TextStylesPrintTest, ItalicLeansOnAPagePrintedAsAnImage) {
    for (int machineIndex = 0; machineIndex < static_cast<int>(std::size(kStyleMachines)); ++machineIndex) {
        const MachineKind& machine = kStyleMachines[machineIndex];
        SCOPED_TRACE(machine.name);
        BecomeMachine(machine);
        for (const bool spooled : {false, true}) {
            // Under the sanitizers one road of each machine, alternating (a page printed as an image
            // is slow to draw there).
            if (!tavl::test::MakesCheckOfRound(machineIndex, spooled ? 1 : 0)) continue;
            SCOPED_TRACE(spooled ? "through an EMF spool file" : "printed directly");
            ASSERT_TRUE(PrintWith(spooled, true, false, [&](HDC dc) {
                for (const bool italic : {false, true}) {
                    HFONT font = StyledFont(u"Arial", false, false, italic);
                    HGDIOBJ old = SelectObject(dc, font);
                    EXPECT_TRUE(TextOutW(dc, 300, italic ? 600 : 300, u"l", 1));
                    SelectObject(dc, old);
                    DeleteObject(font);
                }
            }));
            const auto pictures = Pictures("italic", 1);
            ASSERT_EQ(pictures.size(), 1u);
            // The stroke's ink from its foot to its head: the middle of its ink near each end.
            const auto lean = [&](int top) {
                int foot = -1, head = -1, footRow = 0, headRow = 0;
                for (int y = top; y < top + kEm; ++y) {
                    int sum = 0, count = 0;
                    for (int x = 250; x < 450; ++x) {
                        if (Dark(pictures[0], x, y)) sum += x, ++count;
                    }
                    if (count == 0) continue;
                    if (head < 0) head = sum / count, headRow = y;
                    foot = sum / count, footRow = y;
                }
                EXPECT_GE(head, 0);
                return footRow > headRow ? static_cast<double>(head - foot) / (footRow - headRow) : 0.0;
            };
            EXPECT_NEAR(lean(300), 0.0, 0.03);
            EXPECT_NEAR(lean(600), 0.2, 0.05);
        }
    }
}

}  // namespace
}  // namespace tavl::gr::test
