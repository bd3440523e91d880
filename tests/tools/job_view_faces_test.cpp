// The job viewer draws each face as the printer prints it: a page printed through GDI on the sample
// printer with a line in each of the machine's faces and the printer's own, drawn by tavl-job-view,
// shows every line in the free face of its face's kind (sans, serif, fixed pitch, Gothic and Mincho,
// fixed and proportional), the characters a Latin face lacks in a face of its kind beside them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "job_bytes.h"
#include "job_stream_decoder.h"
#include "platform/printing/printed_page.h"

namespace tavl {
namespace {

// The free faces the machine has, one of each kind, by their files' names.
constexpr const char* kSans = "LiberationSans-Regular.ttf";
constexpr const char* kSerif = "LiberationSerif-Regular.ttf";
constexpr const char* kMono = "LiberationMono-Regular.ttf";
constexpr const char* kGothic = "ipag.ttf";
constexpr const char* kPGothic = "ipagp.ttf";
constexpr const char* kMincho = "ipam.ttf";
constexpr const char* kPMincho = "ipamp.ttf";
constexpr const char* kFreeFaces[] = {kSans, kSerif, kMono, kGothic, kPGothic, kMincho, kPMincho};

// A font file installed under the system's font folder; empty when there is none of that name.
std::string InstalledFontFile(const std::string& name) {
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/fonts", error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->path().filename() == name) return it->path().string();
    }
    return {};
}

// Dots of ink in a rectangle of the page, row by row.
struct InkMask {
    int width = 0, height = 0;
    std::vector<uint8_t> ink;
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && ink[static_cast<size_t>(y) * width + x]; }
    size_t Count() const { return static_cast<size_t>(std::count(ink.begin(), ink.end(), 1)); }
};

// The ink of the picture in [left, right) x [top, bottom), cut to the box around it.
InkMask PageInk(const test::PngPicture& page, int left, int top, int right, int bottom) {
    int inkLeft = right, inkTop = bottom, inkRight = left, inkBottom = top;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (page.At(x, y) == test::kPageWhite) continue;
            inkLeft = std::min(inkLeft, x), inkTop = std::min(inkTop, y);
            inkRight = std::max(inkRight, x + 1), inkBottom = std::max(inkBottom, y + 1);
        }
    }
    InkMask mask{std::max(0, inkRight - inkLeft), std::max(0, inkBottom - inkTop), {}};
    mask.ink.assign(static_cast<size_t>(mask.width) * mask.height, 0);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) mask.ink[static_cast<size_t>(y) * mask.width + x] = page.At(inkLeft + x, inkTop + y) != test::kPageWhite;
    }
    return mask;
}

// Where a line's characters lie along it: each one's cell, from the line's start.
struct Cell {
    int left = 0, width = 0;
};

// The cells of the characters of each string the job's records hold, in their order: each
// character's advance, the last one's room up to the end of the string's box.
std::vector<std::vector<Cell>> JobCells(const std::string& job) {
    const decoder::DecodeResult decoded = decoder::DecodeJobStream(job);
    EXPECT_TRUE(decoded.ok) << decoded.fault;
    std::vector<std::vector<Cell>> strings;
    std::istringstream lines(decoded.text);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find("character string: ");
        if (at == std::string::npos) continue;
        long boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0, x = 0, y = 0, count = 0;
        if (std::sscanf(line.c_str() + line.find(" box "), " box (%ld,%ld)-(%ld,%ld) origin (%ld,%ld), %ld characters", &boxLeft,
                        &boxTop, &boxRight, &boxBottom, &x, &y, &count) != 7) {
            ADD_FAILURE() << line;
            continue;
        }
        // "glyphs 0057 0043 ..., codes ...": the advances, one for every character or one for all.
        const size_t from = line.find("glyphs ") + 7;
        std::istringstream advances(line.substr(from, line.find(", codes") - from));
        std::vector<int> steps;
        for (std::string word; advances >> word;) steps.push_back(std::stoi(word, nullptr, 16));
        if (steps.empty() || (steps.size() != 1 && static_cast<long>(steps.size()) != count)) {
            ADD_FAILURE() << line;
            continue;
        }
        std::vector<Cell> cells;
        int left = 0;
        for (long i = 0; i < count; ++i) {
            const int step = steps.size() == 1 ? steps[0] : steps[static_cast<size_t>(i)];
            const bool last = i + 1 == count && steps.size() > 1;
            cells.push_back({left, last ? static_cast<int>(boxRight - x) - left : step});
            left += step;
        }
        strings.push_back(std::move(cells));
    }
    return strings;
}

// Cells of one advance each.
std::vector<Cell> EvenCells(size_t count, int advance) {
    std::vector<Cell> cells;
    for (size_t i = 0; i < count; ++i) cells.push_back({static_cast<int>(i) * advance, advance});
    return cells;
}

// Which glyphs wider than their cells are narrowed to them: those of the fallback face, or all.
enum class Narrowed { Fallback, All };

// The text set by FreeType in the face file at an em of em dots, each character from its cell's
// left; a character the face lacks from the fallback file, narrowed to its cell where it is wider.
// Its ink cut to the box around it (coverage of half or more is ink); nothing when the face has
// none of the characters.
InkMask SetText(const std::string& file, const std::string& fallback, std::u16string_view text, int em,
                const std::vector<Cell>& cells, Narrowed narrowed = Narrowed::Fallback) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) return {};
    std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> ownLibrary(library, FT_Done_FreeType);
    FT_Face faces[2] = {};
    if (FT_New_Face(library, file.c_str(), 0, &faces[0]) || FT_New_Face(library, fallback.c_str(), 0, &faces[1])) return {};
    const int side = em * 2;
    const int width = (cells.empty() ? 0 : cells.back().left + cells.back().width) + side;
    std::vector<uint8_t> ink(static_cast<size_t>(width) * side, 0);
    size_t own = 0;
    for (size_t i = 0; i < text.size() && i < cells.size(); ++i) {
        const char16_t c = text[i];
        FT_Face face = FT_Get_Char_Index(faces[0], c) ? faces[0] : faces[1];
        own += face == faces[0] && c != u' ';
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em));
        FT_Matrix matrix{0x10000, 0, 0, 0x10000};
        if ((face == faces[1] || narrowed == Narrowed::All) && FT_Load_Char(face, c, FT_LOAD_NO_HINTING) == 0 &&
            face->glyph->advance.x > cells[i].width * 64) {
            matrix.xx = static_cast<FT_Fixed>(0x10000 * (cells[i].width * 64.0 / static_cast<double>(face->glyph->advance.x)));
        }
        FT_Set_Transform(face, &matrix, nullptr);
        const bool loaded = FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == 0;
        FT_Set_Transform(face, nullptr, nullptr);
        if (!loaded) continue;
        const FT_GlyphSlot glyph = face->glyph;
        const int left = em / 2 + cells[i].left + glyph->bitmap_left, top = em - glyph->bitmap_top;
        for (unsigned row = 0; row < glyph->bitmap.rows; ++row) {
            for (unsigned column = 0; column < glyph->bitmap.width; ++column) {
                const int x = left + static_cast<int>(column), y = top + static_cast<int>(row);
                if (x >= 0 && y >= 0 && x < width && y < side && glyph->bitmap.buffer[row * glyph->bitmap.pitch + column] >= 128) {
                    ink[static_cast<size_t>(y) * width + x] = 1;
                }
            }
        }
    }
    for (FT_Face face : faces) FT_Done_Face(face);
    if (own == 0) return {};
    test::PngPicture picture{width, side, std::vector<uint32_t>(ink.size())};
    for (size_t i = 0; i < ink.size(); ++i) picture.pixels[i] = ink[i] ? 0 : test::kPageWhite;
    return PageInk(picture, 0, 0, width, side);
}

// How far two masks laid on each other at their top left corners (moved by up to 3 dots for the
// best fit) agree: the share of each one's ink that has the other's within a dot, the smaller one.
double Likeness(const InkMask& a, const InkMask& b) {
    const auto near = [](const InkMask& mask, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (mask.At(x + dx, y + dy)) return true;
            }
        }
        return false;
    };
    const auto share = [&](const InkMask& of, const InkMask& in, int dx, int dy) {
        size_t found = 0, all = 0;
        for (int y = 0; y < of.height; ++y) {
            for (int x = 0; x < of.width; ++x) {
                if (!of.At(x, y)) continue;
                all += 1;
                found += near(in, x + dx, y + dy);
            }
        }
        return all ? static_cast<double>(found) / static_cast<double>(all) : 0.0;
    };
    double best = 0;
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) best = std::max(best, std::min(share(a, b, dx, dy), share(b, a, -dx, -dy)));
    }
    return best;
}

// Checks that the drawn ink is the text set in the expected free face at the cells (the characters
// it lacks in the lacking face, narrowed as said): like it throughout, and clearly less like the
// text set so in any other of the faces.
void ExpectSetIn(const InkMask& drawn, const char* expected, const char* lacking, std::u16string_view text, int em,
                 const std::vector<Cell>& cells, Narrowed narrowed = Narrowed::Fallback,
                 std::span<const char* const> faces = kFreeFaces) {
    const std::string fallback = InstalledFontFile(lacking);
    ASSERT_FALSE(fallback.empty()) << lacking;
    double likeExpected = 0, likeOther = 0;
    const char* other = "";
    for (const char* face : faces) {
        const std::string file = InstalledFontFile(face);
        ASSERT_FALSE(file.empty()) << face;
        const double likeness = Likeness(drawn, SetText(file, fallback, text, em, cells, narrowed));
        if (std::string_view(face) == expected) {
            likeExpected = likeness;
        } else if (likeness > likeOther) {
            likeOther = likeness;
            other = face;
        }
    }
    EXPECT_GT(likeExpected, 0.9);
    EXPECT_GT(likeExpected, likeOther + 0.05) << "more like " << other;
}

// One line of text through GDI in the face at an em of em dots from (x, y).
void WriteLine(HDC dc, const char16_t* face, int em, int x, int y, std::u16string_view text) {
    LOGFONTW logfont{};
    logfont.lfHeight = -em;
    logfont.lfWeight = FW_NORMAL;
    logfont.lfCharSet = DEFAULT_CHARSET;
    for (size_t i = 0; face[i] && i + 1 < LF_FACESIZE; ++i) logfont.lfFaceName[i] = face[i];
    HFONT font = CreateFontIndirectW(&logfont);
    HGDIOBJ old = SelectObject(dc, font);
    EXPECT_TRUE(TextOutW(dc, x, y, reinterpret_cast<LPCWSTR>(text.data()), static_cast<int>(text.size())));
    SelectObject(dc, old);
    DeleteObject(font);
}

class JobViewFaces : public test::PrintedPageTest {
protected:
    static constexpr int kEm = 120, kTop = 150, kPitch = 200, kLeft = 200;

    // The cells of the strings of the job just printed.
    std::vector<std::vector<Cell>> PrintedCells() { return JobCells(machine_.ReadHostFile(kJobFile)); }
};

// A line in each of the machine's faces and the printer's own, printed on the sample printer: each
// is drawn in the free face of its kind, each character where the job places it (Japanese
// characters of a Latin face in the Gothic or Mincho face of its kind).
TEST_F(JobViewFaces, EachFaceIsDrawnInTheFreeFaceOfItsKind) {
    struct Line {
        const char16_t* face;
        std::u16string_view text;
        const char* freeFace;
        const char* lacking;  // the free face of the characters the face lacks
    };
    const Line lines[] = {
        {u"Arial", u"Hamburgefonts 価格", kSans, kGothic},
        {u"Times New Roman", u"Hamburgefonts 価格", kSerif, kMincho},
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
        for (const Line& line : lines) WriteLine(dc, line.face, kEm, kLeft, kTop + kPitch * static_cast<int>(&line - lines), line.text);
    }));
    const std::vector<std::vector<Cell>> cells = PrintedCells();
    ASSERT_EQ(cells.size(), std::size(lines));
    for (size_t i = 0; i < std::size(lines); ++i) {
        const int y = kTop + kPitch * static_cast<int>(i);
        SCOPED_TRACE(testing::Message() << "the line at " << y << " in " << lines[i].freeFace);
        const InkMask drawn = PageInk(page_, kLeft - 50, y - 30, page_.width, y + kPitch - 30);
        ASSERT_GT(drawn.Count(), 1000u);
        ExpectSetIn(drawn, lines[i].freeFace, lines[i].lacking, lines[i].text, kEm, cells[i]);
    }
}

// Characters a Latin face lacks are drawn in the Gothic or Mincho face of its kind within the room
// the job gives them, never into their neighbours': each cell alone holds its character, narrowed
// to the cell where the face's glyph is wider.
TEST_F(JobViewFaces, CharactersALatinFaceLacksKeepToTheirCells) {
    struct Line {
        const char16_t* face;
        const char* freeFace;  // of the characters the face lacks
    };
    const Line lines[] = {{u"Arial", kGothic}, {u"Times New Roman", kMincho}, {u"Courier New", kGothic}};
    // The kanji of a fixed and a proportional face are alike: the kinds told apart are Gothic and Mincho.
    constexpr const char* kJapaneseKinds[] = {kGothic, kMincho};
    constexpr std::u16string_view kText = u"Ab価格表示";
    constexpr size_t kFirstLacking = 2;
    ASSERT_TRUE(PrintAndView([&](HDC dc) {
        SetBkMode(dc, TRANSPARENT);
        for (const Line& line : lines) WriteLine(dc, line.face, kEm, kLeft, kTop + kPitch * static_cast<int>(&line - lines), kText);
    }));
    const std::vector<std::vector<Cell>> cells = PrintedCells();
    ASSERT_EQ(cells.size(), std::size(lines));
    for (size_t i = 0; i < std::size(lines); ++i) {
        const int y = kTop + kPitch * static_cast<int>(i);
        for (size_t c = kFirstLacking; c < kText.size(); ++c) {
            SCOPED_TRACE(testing::Message() << "the line at " << y << ", character " << c);
            const Cell cell = cells[i][c];
            const InkMask drawn = PageInk(page_, kLeft + cell.left, y - 30, kLeft + cell.left + cell.width, y + kPitch - 30);
            ASSERT_GT(drawn.Count(), 300u);
            ExpectSetIn(drawn, lines[i].freeFace, lines[i].freeFace, kText.substr(c, 1), kEm, {{0, cell.width}}, Narrowed::All,
                        kJapaneseKinds);
        }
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
        ExpectSetIn(drawn, row.freeFace, row.freeFace, row.text, kEm, EvenCells(row.text.size(), kAdvance));
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tavl
