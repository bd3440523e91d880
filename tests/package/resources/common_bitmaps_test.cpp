// The sample printer's common-bitmap DLL: every picture the model tables and the user interface
// name, at the size its layout row gives; and what the language DLLs hold for the pictures' pages
// beside their texts: the preset list's keys and the property sheets' icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/model_tables/option_names.h"
#include "common/model_tables/page_controls.h"
#include "common/model_tables/picture_layout_table.h"
#include "common/model_tables/picture_list.inc"
#include "platform/base/win32.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_picture_control.h"
#include "support/language_dlls.h"
#include "support/png_reading.h"
#include "support/test_machine.h"
#include "support/built_files.h"

namespace tavl {
namespace {

using test::kBitmapDll;
using test::kEnglishDll;
using test::kJapaneseDll;

constexpr uint16_t kSetupPage = 1001;
constexpr WORD kSheetIcon = 64082;
// The colour the driver draws transparent in a picture of at most 8 bits per pixel (0x3300CC).
constexpr COLORREF kKeyColour = RGB(0xCC, 0x00, 0x33);

std::vector<const PictureLayoutRow*> LayoutRows() {
    std::vector<const PictureLayoutRow*> rows;
    for (const PictureLayoutRow* row = GetPictureLayoutTable(); row->pictureId != 0; ++row) rows.push_back(row);
    return rows;
}

const PictureLayoutRow* FindLayoutRow(uint16_t id) {
    for (const PictureLayoutRow* row : LayoutRows()) {
        if (row->pictureId == id) return row;
    }
    return nullptr;
}

// A picture of the DLL read back from its device-independent bitmap: its colours by pixel, top row
// first, and which pixels have the key colour.
struct Picture {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

DWORD U32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | DWORD{p[3]} << 24; }

// The resource's pixels; nullopt when it is missing or not an uncompressed bitmap of 4 or 8 bits.
std::optional<Picture> ReadPicture(HMODULE module, uint16_t id) {
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), RT_BITMAP);
    if (!resource) return std::nullopt;
    const auto* data = static_cast<const BYTE*>(LoadResource(module, resource));
    const DWORD size = SizeofResource(module, resource);
    if (!data || size < 40 || U32(data) != 40 || U32(data + 16) != BI_RGB) return std::nullopt;
    Picture picture;
    picture.width = static_cast<int>(U32(data + 4));
    picture.height = static_cast<int>(U32(data + 8));
    picture.bitCount = data[14];
    if (picture.bitCount != 4 && picture.bitCount != 8) return std::nullopt;
    if (picture.width <= 0 || picture.height <= 0 || picture.width > 4096 || picture.height > 4096) return std::nullopt;
    const size_t colours = size_t{1} << picture.bitCount;
    const size_t stride = (static_cast<size_t>(picture.width) * picture.bitCount + 31) / 32 * 4;
    if (size < 40 + colours * 4 + stride * picture.height) return std::nullopt;
    const BYTE* table = data + 40;
    const BYTE* rows = table + colours * 4;
    for (int y = 0; y < picture.height; ++y) {
        const BYTE* row = rows + stride * (picture.height - 1 - y);
        for (int x = 0; x < picture.width; ++x) {
            const size_t index = picture.bitCount == 8 ? row[x] : (x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4);
            const BYTE* entry = table + index * 4;
            picture.pixels.push_back(RGB(entry[2], entry[1], entry[0]));
        }
    }
    return picture;
}

// Draws a picture's pixels into a device context at (x, y), leaving its key-coloured pixels out, as
// the driver's keyed drawing does.
void DrawKeyed(HDC dc, const Picture& picture, int x, int y) {
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column) {
            const COLORREF colour = picture.At(column, row);
            if (colour != kKeyColour) SetPixel(dc, x + column, y + row, colour);
        }
    }
}

// Where a picture test keeps its PNG: TAVL_PICTURE_DIR when set, else the test's machine root.
std::string PicturePath(const test::TestMachine& machine, const std::string& name) {
    const char* keep = std::getenv("TAVL_PICTURE_DIR");
    return std::string(keep ? keep : machine.Root().c_str()) + "/" + name;
}

class CommonBitmaps : public ::testing::Test {
protected:
    void SetUp() override { bitmaps_ = Load(kBitmapDll, "TVK7C1XX.DLL"); }
    void TearDown() override {
        for (HMODULE module : loaded_) EXPECT_TRUE(FreeLibrary(module));
        machine::DestroyThreadWindows();
    }

    HMODULE Load(const char16_t* path, const std::string& builtName) {
        EXPECT_TRUE(machine_.WriteHostFile(path, test::ReadBuiltFile(builtName)));
        HMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        EXPECT_NE(module, nullptr) << builtName << ": " << GetLastError();
        if (module) loaded_.push_back(module);
        return module;
    }

    test::TestMachine machine_;
    HMODULE bitmaps_ = nullptr;
    std::vector<HMODULE> loaded_;
};

// The pictures drawn only at their natural size, opaque: the gamma and colour-adjustment slider
// tracks and the colour-adjustment sample.
constexpr int kOpaquePictures[] = {6441, 6442, 6443, 6444, 6502, 6503, 6504, 6505, 6506, 6507, 6571};

TEST_F(CommonBitmaps, EveryLayoutRowHasItsPictureAtItsSizeWithTheKeyColourFirst) {
    ASSERT_NE(bitmaps_, nullptr);
    const std::vector<const PictureLayoutRow*> rows = LayoutRows();
    ASSERT_FALSE(rows.empty());
    for (const PictureLayoutRow* row : rows) {
        SCOPED_TRACE(row->pictureId);
        const std::optional<Picture> picture = ReadPicture(bitmaps_, row->pictureId);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, row->width);
        EXPECT_EQ(picture->height, row->height);
        EXPECT_EQ(picture->bitCount, 4);
        // The bottom-left pixel gives a 4-bit picture's key colour: every picture's background,
        // except in the pictures only ever drawn opaque at their natural size (the slider tracks and
        // the colour-adjustment sample), where a key-coloured corner would show as it is.
        const bool opaque = std::find(std::begin(kOpaquePictures), std::end(kOpaquePictures), row->pictureId) !=
                            std::end(kOpaquePictures);
        EXPECT_EQ(picture->At(0, picture->height - 1) == kKeyColour, !opaque);
        EXPECT_NE(std::count(picture->pixels.begin(), picture->pixels.end(), kKeyColour),
                  static_cast<long>(picture->pixels.size()))
            << "something is drawn";
        EXPECT_NE(LoadBitmapW(bitmaps_, MAKEINTRESOURCEW(row->pictureId)), nullptr);
    }
}

TEST_F(CommonBitmaps, LayoutRowsAreOrderedAndPlaceThePicturesTheInterfaceNames) {
    std::set<uint16_t> ids;
    uint16_t previous = 0;
    for (const PictureLayoutRow* row : LayoutRows()) {
        EXPECT_GT(row->pictureId, previous) << "rows in id order, each id once";
        previous = row->pictureId;
        ids.insert(row->pictureId);
        EXPECT_GE(row->pictureId, 6001);  // only these ids have a source DLL
        EXPECT_LE(row->pictureId, 30000);
        // A filled row names the colour its picture's background shows: the notes' own, white under
        // the machine pictures of the preview's lower part, the dialog face under the face's pictures.
        if (row->backgroundMode == kPictureBackgroundFill) {
            const bool known = row->keyFillColour == 0x87ECDFu || row->keyFillColour == 0xFFFFFFu ||
                               row->keyFillColour == 0xF0F0F0u;
            EXPECT_TRUE(known) << row->pictureId << " fills with " << std::hex << row->keyFillColour;
        } else {
            EXPECT_EQ(row->backgroundMode, 0u) << row->pictureId;
            EXPECT_EQ(row->keyFillColour, 0u) << row->pictureId;
        }
        EXPECT_EQ(row->secondPictureId, 0);
    }
    // Every picture the option names of the model tables give.
    const OptionValueTable& values = GetOptionValueTable();
    for (int16_t i = 0; i < values.count; ++i) {
        if (std::string_view(values.rows[i].name).starts_with("IDB_")) {
            EXPECT_TRUE(ids.count(values.rows[i].optionValue)) << values.rows[i].name;
        }
    }
    // The pictures the user interface names by id, with the sizes it gives some of them.
    struct Named {
        uint16_t id;
        int16_t width, height;  // 0 x 0: not given
    };
    const Named named[] = {{6001, 108, 91}, {6042, 108, 91}, {6441, 0, 0}, {6444, 0, 0}, {6499, 12, 12},
                           {6500, 0, 0},    {6502, 0, 0},    {6507, 0, 0},  {7001, 0, 0},  {7004, 0, 0},
                           {7005, 0, 0},    {7006, 0, 0},    {7007, 32, 32}, {28501, 0, 0}, {28503, 49, 48}};
    for (const Named& picture : named) {
        const PictureLayoutRow* row = FindLayoutRow(picture.id);
        ASSERT_NE(row, nullptr) << picture.id;
        if (picture.width) {
            EXPECT_EQ(row->width, picture.width) << picture.id;
            EXPECT_EQ(row->height, picture.height) << picture.id;
        }
    }
    EXPECT_EQ(FindLayoutRow(6001)->x, 9);
    EXPECT_EQ(FindLayoutRow(6001)->y, 16);
}

// The ids the user interface gives its own pictures (slider tracks, the output line's and the
// regional fit's markers) are not also the option values of named pictures, which would draw them.
TEST_F(CommonBitmaps, NamedPicturesDoNotTakeTheInterfacesOwnIds) {
    const std::set<uint16_t> own = {6441, 6442, 6443, 6444, 6499, 6500, 6502, 6503, 6504, 6505, 6506, 6507};
    const OptionValueTable& values = GetOptionValueTable();
    for (int16_t i = 0; i < values.count; ++i) {
        if (std::string_view(values.rows[i].name).starts_with("IDB_")) {
            EXPECT_FALSE(own.count(values.rows[i].optionValue)) << values.rows[i].name;
        }
    }
}

// The quality and colour pictures stand beside the words of their own radio buttons and show their
// symbol alone, at the left: a word of their own would read in one language on every language's
// pages, since both language DLLs share these pictures. Such a word would sit at the picture's right
// end, where no symbol reaches.
TEST_F(CommonBitmaps, QualityAndColourPicturesCarryNoWords) {
    ASSERT_NE(bitmaps_, nullptr);
    std::vector<uint16_t> ids;
#define SYMBOL_PICTURE(id, name, width, height, x, y, flags, mode, fill, recipe, ...) \
    if (std::string_view(#recipe) == "Quality" || std::string_view(#recipe) == "ColourMode") ids.push_back(id);
    TAVL_PICTURE_LIST(SYMBOL_PICTURE)
#undef SYMBOL_PICTURE
    ASSERT_FALSE(ids.empty());
    for (const uint16_t id : ids) {
        SCOPED_TRACE(id);
        const std::optional<Picture> picture = ReadPicture(bitmaps_, id);
        ASSERT_TRUE(picture);
        const COLORREF empty = picture->At(picture->width - 1, 0);
        for (int y = 0; y < picture->height; ++y) {
            for (int x = picture->width * 3 / 4; x < picture->width; ++x) {
                ASSERT_EQ(picture->At(x, y), empty) << "drawn at " << x << ", " << y;
            }
        }
    }
}

// The scale picture's percent sign under its arrow is one a user can read at its size: two rings and
// the stroke between them, not a 3 x 5 smudge.
TEST_F(CommonBitmaps, TheScalePicturesPercentSignIsReadable) {
    ASSERT_NE(bitmaps_, nullptr);
    constexpr uint16_t kScaleSymbol = 6567;
    constexpr int kBelowArrow = 27;
    const std::optional<Picture> picture = ReadPicture(bitmaps_, kScaleSymbol);
    ASSERT_TRUE(picture);
    const auto black = [&](int x, int y) { return picture->At(x, y) == RGB(0, 0, 0); };
    // Between the two sheets, under the arrow.
    int left = picture->width, top = picture->height, right = -1, bottom = -1, holes = 0;
    for (int y = kBelowArrow; y < picture->height - 1; ++y) {
        for (int x = 26; x < 56; ++x) {
            if (black(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            } else if (black(x - 1, y) && black(x + 1, y) && black(x, y - 1) && black(x, y + 1)) {
                ++holes;  // the inside of a ring
            }
        }
    }
    ASSERT_GE(right, 0) << "a sign under the arrow";
    EXPECT_GE(right - left + 1, 7);
    EXPECT_GE(bottom - top + 1, 9);
    EXPECT_EQ(holes, 2) << "the sign's two rings";
}

TEST_F(CommonBitmaps, PresetKeysLoadInBothLanguages) {
    for (const auto& [path, name] : {std::pair{kEnglishDll, "TVK7K1us.DLL"}, std::pair{kJapaneseDll, "TVK7K1jp.DLL"}}) {
        SCOPED_TRACE(name);
        HMODULE language = Load(path, name);
        ASSERT_NE(language, nullptr);
        for (int n = 0; n < 16; ++n) {
            WCHAR text[32] = {};
            const std::string expected = "PresetList" + std::to_string(n);
            ASSERT_EQ(LoadStringW(language, 119 + n, text, 32), static_cast<int>(expected.size())) << n;
            EXPECT_EQ(std::u16string(text), std::u16string(expected.begin(), expected.end()));
        }
        WCHAR text[32] = {};
        EXPECT_GT(LoadStringW(language, 118, text, 32), 0) << "the user size string beside them is kept";
    }
}

TEST_F(CommonBitmaps, SheetIconLoadsFromBothLanguageDlls) {
    for (const auto& [path, name] : {std::pair{kEnglishDll, "TVK7K1us.DLL"}, std::pair{kJapaneseDll, "TVK7K1jp.DLL"}}) {
        SCOPED_TRACE(name);
        HMODULE language = Load(path, name);
        ASSERT_NE(language, nullptr);
        HRSRC group = FindResourceW(language, MAKEINTRESOURCEW(kSheetIcon), RT_GROUP_ICON);
        ASSERT_NE(group, nullptr);
        const auto* entry = static_cast<const BYTE*>(LoadResource(language, group)) + 6;
        EXPECT_EQ(entry[0], 32);  // one 32 x 32 image
        EXPECT_EQ(entry[1], 32);
        EXPECT_NE(LoadIconW(language, MAKEINTRESOURCEW(kSheetIcon)), nullptr);
    }
    EXPECT_EQ(LoadIconW(bitmaps_, MAKEINTRESOURCEW(kSheetIcon)), nullptr) << "the bitmap DLL holds pictures only";
}

// Every picture side by side on a grey sheet (kept as common_bitmaps.png), for a person to look at.
TEST_F(CommonBitmaps, AllPicturesDrawOnOneSheet) {
    constexpr int kSheetWidth = 1280, kGap = 4;
    std::vector<std::pair<POINT, Picture>> placed;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const PictureLayoutRow* row : LayoutRows()) {
        std::optional<Picture> picture = ReadPicture(bitmaps_, row->pictureId);
        ASSERT_TRUE(picture) << row->pictureId;
        if (x + picture->width + kGap > kSheetWidth) {  // a new row
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        placed.push_back({POINT{x, y}, std::move(*picture)});
        x += placed.back().second.width + kGap;
        rowHeight = std::max(rowHeight, placed.back().second.height);
    }
    const int height = y + rowHeight + kGap;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP sheet = CreateCompatibleBitmap(dc, kSheetWidth, height);
    ASSERT_NE(sheet, nullptr);
    HGDIOBJ previous = SelectObject(dc, sheet);
    const RECT all{0, 0, kSheetWidth, height};
    HBRUSH face = CreateSolidBrush(RGB(0xD4, 0xD0, 0xC8));
    FillRect(dc, &all, face);
    DeleteObject(face);
    for (const auto& [at, picture] : placed) DrawKeyed(dc, picture, at.x, at.y);
    SelectObject(dc, previous);
    DeleteDC(dc);
    const std::string path = PicturePath(machine_, "common_bitmaps.png");
    EXPECT_TRUE(machine::SaveBitmapPicture(sheet, path));
    DeleteObject(sheet);
    const std::optional<test::PngPicture> png = test::ReadPng(path);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, kSheetWidth);
    EXPECT_EQ(png->height, height);
}

// The setup page of the English DLL drawn as a PNG (kept as setup_page_pictures.png), each picture
// control showing the first picture its option key names, placed by its layout row: what the page's
// picture controls show when the driver draws them.
TEST_F(CommonBitmaps, SetupPagePicturesRenderInTheirControls) {
    HMODULE language = Load(kEnglishDll, "TVK7K1us.DLL");
    ASSERT_NE(language, nullptr);
    HWND parent = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    HWND page = CreateDialogParamW(language, MAKEINTRESOURCEW(kSetupPage), parent, nullptr, 0);
    ASSERT_NE(page, nullptr) << GetLastError();
    HBITMAP picture = machine::PaintWindowPicture(page);
    ASSERT_NE(picture, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, picture);
    const OptionValueTable& values = GetOptionValueTable();
    int drawn = 0;
    for (const ControlRecord& control : GetPageControls(kSetupPage)) {
        if (control.kind != 2) continue;  // picture controls
        for (int16_t i = 0; i < values.count; ++i) {
            const OptionValueEntry& value = values.rows[i];
            if (value.optionKey != control.optionKey || !std::string_view(value.name).starts_with("IDB_")) continue;
            const PictureLayoutRow* row = FindLayoutRow(value.optionValue);
            const std::optional<Picture> shown = ReadPicture(bitmaps_, value.optionValue);
            ASSERT_TRUE(row && shown) << value.name;
            const auto window = machine::DescribeWindow(GetDlgItem(page, control.controlId));
            ASSERT_TRUE(window) << control.controlId;
            const RECT at = window->rect;  // pixels, in the page
            const int width = at.right - at.left, height = at.bottom - at.top;
            const bool centred = (row->placementFlags & 0x50) == 0x50;
            const int left = at.left + (centred ? (width - shown->width) / 2 : row->x);
            const int top = at.top + (centred ? (height - shown->height) / 2 : row->y);
            DrawKeyed(dc, *shown, left, top);
            ++drawn;
            break;
        }
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    EXPECT_GE(drawn, 4) << "the preview, the printer, the quality and the colour pictures";
    const std::string path = PicturePath(machine_, "setup_page_pictures.png");
    EXPECT_TRUE(machine::SaveBitmapPicture(picture, path));
    DeleteObject(picture);
    const std::optional<test::PngPicture> png = test::ReadPng(path);
    ASSERT_TRUE(png);
    size_t coloured = 0;
    for (uint32_t pixel : png->pixels) {
        const int r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
        coloured += std::max({r, g, b}) - std::min({r, g, b}) > 64;
    }
    EXPECT_GT(coloured, 500u) << "the pictures' colours show on the page";
}

}  // namespace
}  // namespace tavl
