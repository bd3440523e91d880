// Telling which face a picture's text is drawn in: its ink compared with the same text set by
// FreeType in each of the machine's free faces, each character in the cell the job gives it.
#pragma once

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "job_stream_decoder.h"
#include "support/png_reading.h"

namespace tavl::test {

// A dot of a page that is not ink.
inline constexpr uint32_t kPaperWhite = 0xFFFFFF;

// The free faces the machine has, one of each kind, by their files' names.
inline constexpr const char* kSans = "LiberationSans-Regular.ttf";
inline constexpr const char* kSerif = "LiberationSerif-Regular.ttf";
inline constexpr const char* kMono = "LiberationMono-Regular.ttf";
inline constexpr const char* kGothic = "ipag.ttf";
inline constexpr const char* kPGothic = "ipagp.ttf";
inline constexpr const char* kMincho = "ipam.ttf";
inline constexpr const char* kPMincho = "ipamp.ttf";
inline constexpr const char* kFreeFaces[] = {kSans, kSerif, kMono, kGothic, kPGothic, kMincho, kPMincho};

// A font file installed under the system's font folder; empty when there is none of that name.
inline std::string InstalledFontFile(const std::string& name) {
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
inline InkMask PageInk(const PngPicture& page, int left, int top, int right, int bottom) {
    int inkLeft = right, inkTop = bottom, inkRight = left, inkBottom = top;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (page.At(x, y) == kPaperWhite) continue;
            inkLeft = std::min(inkLeft, x), inkTop = std::min(inkTop, y);
            inkRight = std::max(inkRight, x + 1), inkBottom = std::max(inkBottom, y + 1);
        }
    }
    InkMask mask{std::max(0, inkRight - inkLeft), std::max(0, inkBottom - inkTop), {}};
    mask.ink.assign(static_cast<size_t>(mask.width) * mask.height, 0);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) mask.ink[static_cast<size_t>(y) * mask.width + x] = page.At(inkLeft + x, inkTop + y) != kPaperWhite;
    }
    return mask;
}

// Where a line's characters lie along it: each one's cell, from the line's start.
struct Cell {
    int left = 0, width = 0;
};

// A string of characters a job's records hold (0x52): its characters, its origin, the em of its
// font selection, and each character's cell: its advance, the last one's room up to the end of the
// string's box.
struct JobString {
    std::u16string text;
    int x = 0, y = 0, em = 0;
    std::vector<Cell> cells;
};

// The job's strings of up to 16 characters in their order, read from the decoder's text.
inline std::vector<JobString> JobStrings(const std::string& job) {
    const decoder::DecodeResult decoded = decoder::DecodeJobStream(job);
    EXPECT_TRUE(decoded.ok) << decoded.fault;
    std::vector<JobString> strings;
    std::istringstream lines(decoded.text);
    int em = 0;
    for (std::string line; std::getline(lines, line);) {
        // "font selection: ... values WEIGHT ANGLE WIDTH HEIGHT, ..."
        const size_t values = line.find("font selection: ");
        if (values != std::string::npos) {
            long weight = 0, angle = 0, width = 0, height = 0;
            if (std::sscanf(line.c_str() + line.find("values ", values), "values %ld %ld %ld %ld", &weight, &angle, &width,
                            &height) == 4) {
                em = static_cast<int>(height);
            }
            continue;
        }
        // The decoder shows the first 16 characters of a longer string: those are not read.
        if (line.find("character string: ") == std::string::npos || line.find(" more)") != std::string::npos) continue;
        long boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0, x = 0, y = 0, count = 0;
        if (std::sscanf(line.c_str() + line.find(" box "), " box (%ld,%ld)-(%ld,%ld) origin (%ld,%ld), %ld characters", &boxLeft,
                        &boxTop, &boxRight, &boxBottom, &x, &y, &count) != 7) {
            ADD_FAILURE() << line;
            continue;
        }
        // "glyphs 0057 0043 ..., codes 0048 ...": the advances, one for every character or one for
        // all, and the characters.
        const auto hexWords = [&](size_t from, size_t to) {
            std::istringstream words(line.substr(from, to - from));
            std::vector<int> values;
            for (std::string word; words >> word;) values.push_back(std::stoi(word, nullptr, 16));
            return values;
        };
        const size_t glyphs = line.find("glyphs ") + 7, codes = line.find(", codes ");
        const std::vector<int> steps = hexWords(glyphs, codes), characters = hexWords(codes + 8, line.size());
        if (steps.empty() || (steps.size() != 1 && static_cast<long>(steps.size()) != count) ||
            static_cast<long>(characters.size()) != count) {
            ADD_FAILURE() << line;
            continue;
        }
        JobString string{{}, static_cast<int>(x), static_cast<int>(y), em, {}};
        int left = 0;
        for (long i = 0; i < count; ++i) {
            const int step = steps.size() == 1 ? steps[0] : steps[static_cast<size_t>(i)];
            const bool last = i + 1 == count && steps.size() > 1;
            string.text += static_cast<char16_t>(characters[static_cast<size_t>(i)]);
            string.cells.push_back({left, last ? static_cast<int>(boxRight - x) - left : step});
            left += step;
        }
        strings.push_back(std::move(string));
    }
    return strings;
}

// Cells of one advance each.
inline std::vector<Cell> EvenCells(size_t count, int advance) {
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
inline InkMask SetText(const std::string& file, const std::string& fallback, std::u16string_view text, int em,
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
    PngPicture picture{width, side, std::vector<uint32_t>(ink.size())};
    for (size_t i = 0; i < ink.size(); ++i) picture.pixels[i] = ink[i] ? 0 : kPaperWhite;
    return PageInk(picture, 0, 0, width, side);
}

// A mask's ink grown by one dot all round, with a border of one dot on each side: its dot (x + 1,
// y + 1) is inked when the mask has ink within a dot of (x, y).
struct GrownInk {
    explicit GrownInk(const InkMask& mask)
        : width(mask.width + 2), height(mask.height + 2), ink(static_cast<size_t>(width) * height) {
        for (int y = 0; y < mask.height; ++y) {
            for (int x = 0; x < mask.width; ++x) {
                if (!mask.At(x, y)) continue;
                for (int dy = 0; dy <= 2; ++dy) {
                    for (int dx = 0; dx <= 2; ++dx) ink[static_cast<size_t>(y + dy) * width + x + dx] = 1;
                }
            }
        }
    }

    int width, height;
    std::vector<uint8_t> ink;
};

// How far two masks laid on each other at their top left corners (moved by up to 3 dots for the
// best fit) agree: the share of each one's ink that has the other's within a dot, the smaller one.
inline double Likeness(const InkMask& a, const InkMask& b) {
    struct Dot {
        int x, y;
    };
    const auto dotsOf = [](const InkMask& mask) {
        std::vector<Dot> dots;
        for (int y = 0; y < mask.height; ++y) {
            for (int x = 0; x < mask.width; ++x) {
                if (mask.At(x, y)) dots.push_back({x, y});
            }
        }
        return dots;
    };
    const std::vector<Dot> dotsA = dotsOf(a), dotsB = dotsOf(b);
    const GrownInk nearA(a), nearB(b);
    // (A plain loop: the tests are built unoptimized, and this one runs for every face of every line.)
    const auto share = [](const std::vector<Dot>& of, const GrownInk& in, int dx, int dy) {
        size_t found = 0;
        const uint8_t* grown = in.ink.data();
        for (const Dot *dot = of.data(), *end = dot + of.size(); dot != end; ++dot) {
            const int x = dot->x + dx + 1, y = dot->y + dy + 1;
            found += x >= 0 && y >= 0 && x < in.width && y < in.height && grown[y * in.width + x];
        }
        return of.empty() ? 0.0 : static_cast<double>(found) / static_cast<double>(of.size());
    };
    double best = 0;
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            best = std::max(best, std::min(share(dotsA, nearB, dx, dy), share(dotsB, nearA, -dx, -dy)));
        }
    }
    return best;
}

// Checks that the drawn ink is the text set in the expected free face at the cells (the characters
// it lacks in the lacking face, narrowed as said): like it throughout, and clearly less like the
// text set so in any other of the faces.
inline void ExpectSetIn(const InkMask& drawn, const char* expected, const char* lacking, std::u16string_view text, int em,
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

}  // namespace tavl::test
