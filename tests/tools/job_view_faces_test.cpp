// The job viewer draws each face as the printer prints it: a page printed through GDI on the sample
// printer with a line in each of the machine's faces and the printer's own, drawn by tavl-job-view,
// shows every line in the free face of its face's kind (sans, serif, fixed pitch, Gothic and Mincho,
// fixed and proportional), the characters a Latin face lacks in the face the machine links it to, or
// where it links none, in a face of its kind beside them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "job_bytes.h"
#include "platform/machine/machine_control.h"
#include "platform/printing/printed_page.h"
#include "support/face_text.h"
#include "support/os_versions.h"
#include "tools/face_likeness.h"

namespace tavl {
namespace {

using test::ExpectSetIn;
using test::InkMask;
using test::JobString;
using test::kGothic;
using test::kMincho;
using test::kMono;
using test::kPGothic;
using test::kPMincho;
using test::kSans;
using test::kSerif;
using test::Narrowed;
using test::PageInk;


class JobViewFaces : public test::PrintedPageTest {
protected:
    static constexpr int kEm = 120, kTop = 150, kPitch = 200, kLeft = 200;

    void TearDown() override {
        machine::SetOsVersion({});
        test::PrintedPageTest::TearDown();
    }
    // The strings of the job just printed.
    std::vector<test::JobString> PrintedStrings() { return test::JobStrings(machine_.ReadHostFile(kJobFile)); }
    // The strings of the job joined into its lines of text: a line printed in several faces (the
    // characters its face lacks in the face it links to) is one string per face, each from its own
    // origin along the line.
    static std::vector<test::JobString> JoinedLines(const std::vector<test::JobString>& strings,
                                                    std::span<const std::u16string_view> texts) {
        std::vector<test::JobString> lines;
        size_t next = 0;
        for (const std::u16string_view text : texts) {
            if (next >= strings.size()) break;
            test::JobString line = strings[next++];
            while (line.text.size() < text.size() && next < strings.size()) {
                const test::JobString& more = strings[next++];
                for (test::Cell cell : more.cells) {
                    cell.left += more.x - line.x;
                    line.cells.push_back(cell);
                }
                line.text += more.text;
            }
            lines.push_back(std::move(line));
        }
        return lines;
    }
};

// A line in each of the machine's faces and the printer's own, printed on the sample printer: each
// is drawn in the free face of its kind, each character where the job places it (Japanese
// characters of a Latin face printed from the linked Gothic face, and drawn in its free face).
TEST_F(JobViewFaces, EachFaceIsDrawnInTheFreeFaceOfItsKind) {
    // A Latin machine with every Japanese face: Windows 6.1 (a Latin Windows 10 has no MS Mincho).
    machine::SetOsVersion(test::WindowsVersion(6, 1));
    struct Line {
        const char16_t* face;
        std::u16string_view text;
        const char* freeFace;
        const char* lacking;  // the free face of the characters the face lacks
    };
    const Line lines[] = {
        {u"Arial", u"Hamburgefonts 価格", kSans, kGothic},
        {u"Times New Roman", u"Hamburgefonts 価格", kSerif, kGothic},
        {u"Courier New", u"Hamburgefonts 価格", kMono, kGothic},
        {u"MS Gothic", u"MS Gothic ゴシック体", kGothic, kGothic},
        {u"MS PGothic", u"MS PGothic ゴシック体", kPGothic, kPGothic},
        {u"MS Mincho", u"MS Mincho 明朝体です", kMincho, kMincho},
        {u"MS PMincho", u"MS PMincho 明朝体です", kPMincho, kPMincho},
        {u"ＭＳ 明朝", u"Mincho 明朝体です", kMincho, kMincho},
        {u"ＭＳ Ｐゴシック", u"PGothic ゴシック体", kPGothic, kPGothic},
        {u"明朝", u"プリンタの明朝体です", kMincho, kMincho},
        {u"ｺﾞｼｯｸ", u"プリンタのゴシック体", kGothic, kGothic},
    };
    ASSERT_TRUE(PrintAndView([&](HDC dc) {
        SetBkMode(dc, TRANSPARENT);
        for (const Line& line : lines) {
            test::WriteInFace(dc, line.face, kEm, 0, kLeft, kTop + kPitch * static_cast<int>(&line - lines), line.text);
        }
    }));
    std::vector<std::u16string_view> texts;
    for (const Line& line : lines) texts.push_back(line.text);
    const std::vector<JobString> strings = JoinedLines(PrintedStrings(), texts);
    ASSERT_EQ(strings.size(), std::size(lines));
    for (size_t i = 0; i < std::size(lines); ++i) {
        const int y = kTop + kPitch * static_cast<int>(i);
        SCOPED_TRACE(testing::Message() << "the line at " << y << " in " << lines[i].freeFace);
        ASSERT_TRUE(strings[i].text == lines[i].text);
        const InkMask drawn = PageInk(page_, kLeft - 50, y - 30, page_.width, y + kPitch - 30);
        ASSERT_GT(drawn.Count(), 1000u);
        ExpectSetIn(drawn, lines[i].freeFace, lines[i].lacking, lines[i].text, strings[i].em, strings[i].cells);
    }
}

// Characters a Latin face lacks that the job carries in that face's string (a machine without a
// Japanese face to link to prints them so) are drawn in the Gothic or Mincho face of its kind within
// the room the job gives them, never into their neighbours': each cell alone holds its character,
// narrowed to the cell where the face's glyph is wider. A vertical Japanese face asked of such a
// machine is realised in a Latin face, whose characters stand as that face's do.
TEST_F(JobViewFaces, CharactersALatinFaceLacksKeepToTheirCells) {
    machine::SetOsVersion(test::WindowsVersion(5, 1));  // a Latin machine without a Japanese face
    struct Line {
        const char16_t* face;
        const char* freeFace;  // of the characters the face lacks
    };
    const Line lines[] = {{u"Arial", kGothic},      {u"Times New Roman", kMincho}, {u"Courier New", kGothic},
                          {u"@MS Mincho", kGothic}, {u"@MS Gothic", kGothic}};
    // The kanji of a fixed and a proportional face are alike: the kinds told apart are Gothic and Mincho.
    constexpr const char* kJapaneseKinds[] = {kGothic, kMincho};
    constexpr std::u16string_view kText = u"Ab価格表示";
    constexpr size_t kFirstLacking = 2;
    ASSERT_TRUE(PrintAndView([&](HDC dc) {
        SetBkMode(dc, TRANSPARENT);
        for (const Line& line : lines) {
            test::WriteInFace(dc, line.face, kEm, 0, kLeft, kTop + kPitch * static_cast<int>(&line - lines), kText);
        }
    }));
    const std::vector<JobString> strings = PrintedStrings();
    ASSERT_EQ(strings.size(), std::size(lines));
    for (size_t i = 0; i < std::size(lines); ++i) {
        const int y = kTop + kPitch * static_cast<int>(i);
        ASSERT_TRUE(strings[i].text == kText);
        for (size_t c = kFirstLacking; c < kText.size(); ++c) {
            SCOPED_TRACE(testing::Message() << "the line at " << y << ", character " << c);
            const test::Cell cell = strings[i].cells[c];
            const int left = strings[i].x + cell.left;
            const InkMask drawn = PageInk(page_, left, y - 30, left + cell.width, y + kPitch - 30);
            ASSERT_GT(drawn.Count(), 300u);
            ExpectSetIn(drawn, lines[i].freeFace, lines[i].freeFace, kText.substr(c, 1), strings[i].em, {{0, cell.width}},
                        Narrowed::All, kJapaneseKinds);
        }
    }
}

// How a tall, straight glyph's ink stands: how far its stroke leans (to the right for each dot up,
// from the middle of its upper part to the middle of its lower part, clear of serifs and tails) and
// how wide its stroke is (the mean ink across a row of its middle).
struct Stroke {
    double lean = 0;
    double width = 0;
};

Stroke StrokeOf(const InkMask& glyph) {
    const auto meanX = [&](double from, double to) {
        double sum = 0;
        size_t dots = 0;
        for (int y = static_cast<int>(glyph.height * from); y < static_cast<int>(glyph.height * to); ++y) {
            for (int x = 0; x < glyph.width; ++x) {
                if (glyph.At(x, y)) sum += x, ++dots;
            }
        }
        return dots ? sum / static_cast<double>(dots) : 0.0;
    };
    Stroke stroke;
    stroke.lean = (meanX(0.15, 0.35) - meanX(0.65, 0.85)) / (0.5 * glyph.height);
    size_t dots = 0;
    const int top = glyph.height * 2 / 5, bottom = glyph.height * 3 / 5;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < glyph.width; ++x) dots += glyph.At(x, y);
    }
    stroke.width = static_cast<double>(dots) / std::max(1, bottom - top);
    return stroke;
}

// An "l" in each kind of face, upright, italic, bold and both, printed on the sample printer: the
// viewer draws the italic ones leaning as the free face's italic or, where the free face has none
// (the Japanese faces, the printer's own too), slanted, and the bold ones with wider strokes.
TEST_F(JobViewFaces, ItalicLeansAndBoldIsBold) {
    machine::SetOsVersion(test::WindowsVersion(6, 1));  // a Latin machine with every Japanese face
    const char16_t* const faces[] = {u"Arial", u"Times New Roman", u"Courier New", u"MS Gothic", u"MS PMincho", u"明朝"};
    const test::FaceStyle styles[] = {{FW_NORMAL, false}, {FW_NORMAL, true}, {FW_BOLD, false}, {FW_BOLD, true}};
    constexpr int kTallEm = 200, kRoom = 400;
    ASSERT_TRUE(PrintAndView([&](HDC dc) {
        SetBkMode(dc, TRANSPARENT);
        for (size_t f = 0; f < std::size(faces); ++f) {
            for (size_t s = 0; s < std::size(styles); ++s) {
                test::WriteInFace(dc, faces[f], kTallEm, 0, kLeft + kRoom * static_cast<int>(s),
                                  kTop + kRoom * static_cast<int>(f), u"l", styles[s]);
            }
        }
    }));
    for (size_t f = 0; f < std::size(faces); ++f) {
        Stroke strokes[std::size(styles)];
        for (size_t s = 0; s < std::size(styles); ++s) {
            const int x = kLeft + kRoom * static_cast<int>(s), y = kTop + kRoom * static_cast<int>(f);
            const InkMask glyph = PageInk(page_, x - kRoom / 4, y - kRoom / 4, x + kRoom * 3 / 4, y + kRoom * 3 / 4);
            ASSERT_GT(glyph.height, kTallEm / 2) << "face " << f << ", style " << s;
            strokes[s] = StrokeOf(glyph);
        }
        SCOPED_TRACE(testing::Message() << "face " << f << ": leans " << strokes[0].lean << " " << strokes[1].lean << " "
                                        << strokes[2].lean << " " << strokes[3].lean << ", strokes " << strokes[0].width
                                        << " " << strokes[2].width);
        for (const size_t upright : {0, 2}) EXPECT_LT(std::abs(strokes[upright].lean), 0.04);
        for (const size_t italic : {1, 3}) EXPECT_GT(strokes[italic].lean, 0.15);
        EXPECT_GT(strokes[2].width, strokes[0].width * 1.25);
        EXPECT_GT(strokes[3].width, strokes[1].width * 1.25);
    }
}

// The Latin faces' italics are drawn in their free faces' italics, character by character where the
// job places them: like the italic's own glyphs, and clearly less like any upright face's.
TEST_F(JobViewFaces, ALatinFacesItalicIsItsFreeFacesItalic) {
    constexpr const char* kSansItalic = "LiberationSans-Italic.ttf";
    constexpr const char* kSerifItalic = "LiberationSerif-Italic.ttf";
    constexpr const char* kMonoItalic = "LiberationMono-Italic.ttf";
    constexpr const char* kSerifBoldItalic = "LiberationSerif-BoldItalic.ttf";
    constexpr const char* kCompared[] = {kSans,       kSerif,       kMono,           kSansItalic,
                                         kSerifItalic, kMonoItalic, kSerifBoldItalic};
    struct Line {
        const char16_t* face;
        LONG weight;
        const char* freeFace;
    };
    const Line lines[] = {{u"Arial", FW_NORMAL, kSansItalic},
                          {u"Times New Roman", FW_NORMAL, kSerifItalic},
                          {u"Courier New", FW_NORMAL, kMonoItalic},
                          {u"Times New Roman", FW_BOLD, kSerifBoldItalic}};
    constexpr std::u16string_view kText = u"Hamburgefonts";
    ASSERT_TRUE(PrintAndView([&](HDC dc) {
        SetBkMode(dc, TRANSPARENT);
        for (const Line& line : lines) {
            test::WriteInFace(dc, line.face, kEm, 0, kLeft, kTop + kPitch * static_cast<int>(&line - lines), kText,
                              {line.weight, true});
        }
    }));
    const std::vector<JobString> strings = PrintedStrings();
    ASSERT_EQ(strings.size(), std::size(lines));
    for (size_t i = 0; i < std::size(lines); ++i) {
        const int y = kTop + kPitch * static_cast<int>(i);
        SCOPED_TRACE(testing::Message() << "the line at " << y << " in " << lines[i].freeFace);
        ASSERT_TRUE(strings[i].text == kText);
        const InkMask drawn = PageInk(page_, kLeft - 50, y - 30, page_.width, y + kPitch - 30);
        ASSERT_GT(drawn.Count(), 1000u);
        ExpectSetIn(drawn, lines[i].freeFace, lines[i].freeFace, kText, strings[i].em, strings[i].cells,
                    Narrowed::Fallback, kCompared);
    }
}

// A glyph is drawn whole however it is turned or slanted, where its ink reaches further from its
// origin than its em: a solid square of a Japanese face and of the printer's own, upright and
// italic at escapements all round, keeps the dots of the upright one at the em the job gives it
// (turning and slanting keep a shape's area); a wide character's italic at escapement 0 is wider
// than its upright by the slant of its height.
TEST_F(JobViewFaces, AGlyphIsDrawnWholeHoweverItLeansOrTurns) {
    machine::SetOsVersion(test::WindowsVersion(6, 1));
    const char16_t* const faces[] = {u"MS Gothic", u"明朝"};
    constexpr LONG kEscapements[] = {0, 450, 1350, 2250, 3150};
    constexpr int kWideEm = 200, kRoom = 800;
    // Rows of squares, upright and italic, of each face; then a row of wide characters.
    const auto origin = [&](size_t row, size_t column) {
        return POINT{kRoom / 2 + kRoom * static_cast<LONG>(column), kRoom / 2 + kRoom * static_cast<LONG>(row)};
    };
    constexpr size_t kWideRow = 2 * std::size(faces);
    ASSERT_TRUE(PrintAndView([&](HDC dc) {
        SetBkMode(dc, TRANSPARENT);
        for (size_t f = 0; f < std::size(faces); ++f) {
            for (size_t slant = 0; slant < 2; ++slant) {
                for (size_t turn = 0; turn < std::size(kEscapements); ++turn) {
                    const POINT at = origin(2 * f + slant, turn);
                    test::WriteInFace(dc, faces[f], kWideEm, kEscapements[turn], at.x, at.y, u"■", {FW_NORMAL, slant == 1});
                }
                const POINT at = origin(kWideRow, 2 * f + slant);
                test::WriteInFace(dc, faces[f], kWideEm, 0, at.x, at.y, u"国", {FW_NORMAL, slant == 1});
            }
        }
    }));
    // The em's width times its height of each font selection, in their order.
    std::vector<double> emAreas;
    std::istringstream lines(decoder::DecodeJobStream(machine_.ReadHostFile(kJobFile)).text);
    for (std::string line; std::getline(lines, line);) {
        const size_t values = line.find("font selection: ");
        long weight = 0, angle = 0, width = 0, height = 0;
        if (values != std::string::npos && std::sscanf(line.c_str() + line.find("values ", values), "values %ld %ld %ld %ld",
                                                       &weight, &angle, &width, &height) == 4) {
            emAreas.push_back(static_cast<double>(width * height));
        }
    }
    ASSERT_EQ(emAreas.size(), std::size(faces) * 2 * (std::size(kEscapements) + 1));
    const auto inkAt = [&](POINT at) {
        return PageInk(page_, at.x - kRoom / 2, at.y - kRoom / 2, at.x + kRoom / 2, at.y + kRoom / 2);
    };
    for (size_t f = 0; f < std::size(faces); ++f) {
        const double upright = static_cast<double>(inkAt(origin(2 * f, 0)).Count());
        ASSERT_GT(upright, 10000);
        for (size_t slant = 0; slant < 2; ++slant) {
            for (size_t turn = 0; turn < std::size(kEscapements); ++turn) {
                SCOPED_TRACE(testing::Message() << "face " << f << (slant ? " italic" : " upright") << " at "
                                                << kEscapements[turn]);
                const double emArea = emAreas[(2 * f + slant) * (std::size(kEscapements) + 1) + turn];
                const double expected = upright * emArea / (kWideEm * kWideEm);
                EXPECT_NEAR(static_cast<double>(inkAt(origin(2 * f + slant, turn)).Count()), expected, 0.025 * expected);
            }
        }
        SCOPED_TRACE(testing::Message() << "face " << f << ", the wide character");
        const InkMask wide = inkAt(origin(kWideRow, 2 * f)), leaning = inkAt(origin(kWideRow, 2 * f + 1));
        EXPECT_NEAR(leaning.width, wide.width + 0.2 * wide.height, 3.0);
        EXPECT_NEAR(leaning.height, wide.height, 1.0);
    }
}

// A job's font selection record (0x50) of the face (its name's bytes as the job holds them) at an em
// of em dots, and a string record (0x52) of the text from (x, y) at one advance.
std::string PrinterText(std::string_view face, uint8_t charSet, uint8_t pitchAndFamily, uint16_t em, int32_t x,
                        int32_t y, uint16_t advance, std::u16string_view text) {
    using test::U16;
    using test::U32;
    std::string name(face);
    name.resize((name.size() + 2) / 2 * 2, '\0');
    const size_t selectSize = (name.size() + 28) & ~size_t{3};
    std::string select = std::string{'\x50', '\0', static_cast<char>(charSet), static_cast<char>(pitchAndFamily)} +
                         U16(0x2000) + U16(400) + U16(0) + U16(em / 2) + U16(em) + U16(static_cast<uint32_t>(selectSize)) +
                         U32(0) + U16(0) + U16(0) + name;
    select.resize(selectSize, '\0');
    std::string codes;
    for (const char16_t c : text) codes += U16(c);
    const size_t runSize = (36 + 2 + codes.size() + 3) & ~size_t{3};
    std::string run = std::string("\x52\0\0\0", 4) + U32(static_cast<uint32_t>(runSize)) + U32(x) + U32(y) +
                      U32(x + advance * static_cast<int32_t>(text.size())) + U32(y + em) + U32(x) + U32(y) +
                      U16(static_cast<uint32_t>(text.size())) + U16(0) + U16(advance) + codes;
    run.resize(runSize, '\0');
    return select + run;
}

// The printer prints a machine face in the face its substitution table in the job header names for
// it (names in either case; the last table read), a face the table does not name in its own, and a
// face it does not know by the kind its selection's character set and pitch and family byte tell:
// each job's line is drawn in that face's free face at the job's one advance.
TEST(JobViewSubstitutions, TheHeadersTableDecidesThePrintersFace) {
    const struct {
        const char* header;
        std::string_view face;
        uint8_t charSet, pitchAndFamily;
        std::u16string_view text;
        const char* freeFace;
    } rows[] = {
        {"", "Arial", 0, 0x22, u"Hamburgefonts", kSans},
        {"@PJL SET SUBFONTTABLE = \"Arial+CG Times\" \r\n", "Arial", 0, 0x22, u"Hamburgefonts", kSerif},
        {"@PJL SET SUBFONTTABLE = \"Times New Roman+CG Times/Arial+Courier\" \r\n", "Arial", 0, 0x22, u"Hamburgefonts", kMono},
        {"@PJL SET SUBFONTTABLE = \"Arial+Univers\" \r\n", "Times New Roman", 0, 0x12, u"Hamburgefonts", kSerif},
        {"@PJL SET SUBFONTTABLE = \"ARIAL+cg times\" \r\n", "arial", 0, 0x22, u"Hamburgefonts", kSerif},
        {"@PJL SET SUBFONTTABLE = \"Arial+Univers\" \r\n@PJL SET SUBFONTTABLE = \"Arial+CG Times\" \r\n", "Arial", 0,
         0x22, u"Hamburgefonts", kSerif},
        {"", "Some Roman Face", 0, 0x12, u"Hamburgefonts", kSerif},
        {"", "Some Modern Face", 0, 0x31, u"Hamburgefonts", kMono},
        {"", "Some Swiss Face", 0, 0x22, u"Hamburgefonts", kSans},
        {"", "Some Japanese Face", 128, 0x11, u"Mincho 明朝体", kMincho},
        {"", "Some Japanese Face", 128, 0x12, u"Mincho 明朝体", kPMincho},
        {"", "Some Japanese Face", 128, 0x21, u"Gothic ゴシック", kGothic},
        {"", "Some Japanese Face", 128, 0x22, u"Gothic ゴシック", kPGothic},
        {"", "\x82\x6C\x82\x72\x20\x82\x6F\x96\xBE\x92\xA9", 128, 0x11, u"Mincho 明朝体", kPMincho},  // ＭＳ Ｐ明朝
    };
    constexpr uint16_t kEm = 120, kAdvance = 84;
    const std::string folder = std::filesystem::temp_directory_path().string() + "/tavl-view-faces-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.header << row.face << " " << int{row.pitchAndFamily});
        const std::string page = test::PageSetup(1600, 300) +
                                 PrinterText(row.face, row.charSet, row.pitchAndFamily, kEm, 100, 100, kAdvance, row.text) +
                                 test::PageEnd();
        std::ofstream(folder + "/job.tavl", std::ios::binary) << test::Packet(0xF3, row.header) + test::Packet(0xF5, page);
        const test::ToolRun view = test::RunTool(std::string(TAVL_BINARY_DIR) + "/tavl-job-view", {folder + "/job.tavl"});
        ASSERT_EQ(view.exitCode, 0) << view.output;
        const std::optional<test::PngPicture> picture = test::ReadPng(folder + "/job-page1.png");
        ASSERT_TRUE(picture);
        const InkMask drawn = PageInk(*picture, 0, 0, picture->width, picture->height);
        ASSERT_GT(drawn.Count(), 1000u);
        ExpectSetIn(drawn, row.freeFace, row.freeFace, row.text, kEm, test::EvenCells(row.text.size(), kAdvance));
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tavl
