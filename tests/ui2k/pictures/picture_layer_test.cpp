// The picture layer on a page of the sample printer: pictures of the common-bitmap DLL drawn keyed,
// copied and colour-adjusted, ".bmp" files read through the bitmap reader, and the picture controls
// stepping through their options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/model_image/model_image_layout.h"
#include "common/model_tables/page_control_kind_data.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/rules/rules_option_state.h"
#include "ui2k/controls/button_captions.h"
#include "ui2k/controls/controls_needs.h"
#include "ui2k/controls/page_fixture.h"
#include "ui2k/pictures/control_drawing.h"
#include "ui2k/pictures/picture_drawing.h"
#include "ui2k/pictures/picture_ids.h"
#include "ui2k/pictures/picture_resources.h"
#include "ui2k/pictures/preview_colour.h"

namespace tavl {
namespace {

using test::kPortraitPaper;

// Expected in the pixel checks of the bitmap file test, and the backdrop of the solid fill there
// is measured against.
constexpr COLORREF kWhite = RGB(255, 255, 255);
// The backdrop of nearly all canvases. Counting the pixels still green tells how much a drawing
// call left alone, so a colour chosen here must not occur in the picture being drawn: the plain
// copy test expects a count of exactly 0.
constexpr COLORREF kGreen = RGB(0, 200, 0);

// A memory device context over a bitmap filled with one colour.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill) : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateCompatibleBitmap(dc_, width, height)) {
        // The bitmap that came with the device context is kept, because the destructor has to put
        // it back before it can delete its own.
        old_ = SelectObject(dc_, bitmap_);
        HBRUSH brush = CreateSolidBrush(fill);
        // FillRect leaves out the right and bottom edges, so these bounds cover the pixels 0 to
        // width - 1 and 0 to height - 1.
        const RECT all = {0, 0, width, height};
        FillRect(dc_, &all, brush);
        // The selected bitmap holds the filled pixels now; the brush was never selected into the
        // context and can go at once.
        DeleteObject(brush);
        width_ = width;
        height_ = height;
    }
    // The order matters: GDI does not delete a bitmap while it is selected into a device context,
    // so the old one goes back first, then the bitmap and the context are released.
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC Dc() const { return dc_; }
    // Counts exact matches only, adding 1 for each true comparison. A pixel blended even one step
    // away from the colour is not counted.
    int Count(COLORREF colour) const {
        int n = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) n += GetPixel(dc_, x, y) == colour;
        return n;
    }

private:
    // Must stay declared before bitmap_: members are initialised in declaration order, and the
    // bitmap is created from this context.
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    int width_ = 0, height_ = 0;
};

// Adds machine files to the open-page fixture, from which the tests take context_, page_, Open and
// Control. Much of what they check is state in context_->workArea->ui, which the drawing calls
// share, so a test sets the fields it depends on before it draws.
class PictureLayer : public test::OpenPage {
protected:
    // Writes the bytes to C:\<name> of the test machine; its Windows path.
    static std::u16string WriteMachineFile(const char* name, const std::vector<uint8_t>& bytes) {
        std::u16string path = u"C:\\";
        // Widens byte by byte without any code page, so the name has to be plain ASCII.
        for (const char* c = name; *c; ++c) path += static_cast<char16_t>(*c);
        // CREATE_ALWAYS replaces a file of the same name, so a test may write a name again.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        // An EXPECT, not an ASSERT: the fatal form returns without a value, which does not compile
        // in a function returning a string.
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        // Opened with share mode 0, the file could not be opened by the code under test until this
        // handle is closed.
        CloseHandle(file);
        return path;
    }
};

TEST_F(PictureLayer, ColourAdjustmentFollowsItsSixValues) {
    struct Case {
        std::vector<int32_t> adjust;  // brightness, contrast, saturation, red, green, blue
        COLORREF in;
        bool grey;
        COLORREF out;
    };
    // In the balance row red 60 lifts 100 to 110 and green 40 lowers it to 90, while blue 50
    // leaves 100. In the grey row pure red 100 becomes 30 in all three channels. Full brightness
    // takes 200 to 232 but leaves 0 at 0, so it scales rather than adds.
    const Case cases[] = {
        {{50, 50, 50, 50, 50, 50}, RGB(12, 34, 56), true, RGB(12, 34, 56)},  // neutral: unchanged even in grey
        {{50, 100, 50, 50, 50, 50}, RGB(255, 255, 255), false, RGB(255, 255, 255)},  // 304 clamped
        {{50, 100, 50, 50, 50, 50}, RGB(0, 0, 0), false, RGB(0, 0, 0)},              // -50 clamped
        {{50, 50, 50, 60, 40, 50}, RGB(100, 100, 100), false, RGB(110, 90, 100)},
        {{50, 50, 50, 60, 50, 50}, RGB(100, 0, 0), true, RGB(30, 30, 30)},  // grey: balance ignored
        {{100, 50, 50, 50, 50, 50}, RGB(0, 0, 0), false, RGB(0, 0, 0)},     // brighter black stays black
        {{100, 50, 50, 50, 50, 50}, RGB(200, 200, 200), false, RGB(232, 232, 232)},
    };
    for (const Case& c : cases) {
        int i = 0;
        // All six values are written for each case, so no case depends on what the one before it
        // left in the work area.
        for (int32_t v : c.adjust) context_->workArea->ui.previewAdjust[i++] = v;
        // On failure the input is printed in hex as a COLORREF, blue first: RGB(12, 34, 56) shows
        // as 38220c.
        EXPECT_EQ(AdjustPreviewColour(context_, c.in, c.grey), c.out) << std::hex << c.in;
    }
    EXPECT_EQ(SetPreviewPalette(nullptr, 0, 0), nullptr) << "a true-colour display";
}

TEST_F(PictureLayer, ResourcePicturesAreDrawnKeyedOrCopiedAndUnknownIdsDrawNothing) {
    ASSERT_NE(Open(1001), nullptr);
    // Loaded here only to learn the picture's size, from which the canvases and the expected pixel
    // counts are made.
    HBITMAP paper = LoadPictureBitmap(context_, kPortraitPaper);
    ASSERT_NE(paper, nullptr);
    BITMAP size{};
    ASSERT_TRUE(GetObjectW(paper, sizeof size, &size));
    DeleteObject(paper);
    const PictureResource raw = LoadPictureResource(context_, kPortraitPaper);
    ASSERT_TRUE(raw);
    EXPECT_GT(raw.size, 40u);
    EXPECT_FALSE(LoadPictureResource(context_, 31000)) << "outside every range";
    EXPECT_EQ(LoadPictureBitmap(context_, 31000), nullptr);

    const RECT area = {0, 0, size.bmWidth, size.bmHeight};
    // Each way of drawing gets a fresh canvas, so the green left on one says nothing about
    // another.
    Canvas untouched(size.bmWidth, size.bmHeight, kGreen);
    DrawPicture(context_, untouched.Dc(), &area, 0, 0, 31000, kPictureKeyedOverBackground);
    EXPECT_EQ(untouched.Count(kGreen), size.bmWidth * size.bmHeight) << "an unknown picture draws nothing";

    Canvas keyed(size.bmWidth, size.bmHeight, kGreen);
    DrawPicture(context_, keyed.Dc(), &area, 0, 0, kPortraitPaper, kPictureKeyedOverBackground);
    Canvas filled(size.bmWidth, size.bmHeight, kGreen);
    // Set before the call with flags 0, which paints the key-coloured pixels in this colour
    // instead of leaving the background.
    context_->workArea->ui.keyFillColour = RGB(255, 0, 255);
    DrawPicture(context_, filled.Dc(), &area, 0, 0, kPortraitPaper, 0);
    Canvas copied(size.bmWidth, size.bmHeight, kGreen);
    DrawPicture(context_, copied.Dc(), &area, 0, 0, kPortraitPaper, kPicturePlainCopy);
    // The yardstick for all three ways: the pixels left green by the keyed drawing must be as many
    // as those filled magenta by the second and those showing the raw key colour in the third.
    const int keyPixels = keyed.Count(kGreen);
    EXPECT_GT(keyPixels, 0) << "the key colour shows the background";
    EXPECT_LT(keyPixels, size.bmWidth * size.bmHeight) << "the picture is drawn";
    EXPECT_EQ(filled.Count(RGB(255, 0, 255)), keyPixels) << "the key colour filled where it would show through";
    EXPECT_EQ(copied.Count(kGreen), 0) << "a plain copy covers everything";
    EXPECT_EQ(copied.Count(RGB(0xCC, 0x00, 0x33)), keyPixels) << "and shows the key colour itself";
}

// The image preview's way: the picture at its natural size with its colours adjusted into the
// buffer, then stretched from that size into the preview rectangle.
TEST_F(PictureLayer, AdjustedPicturesAreStretchedFromTheirNaturalSize) {
    ASSERT_NE(Open(1001), nullptr);
    HBITMAP paper = LoadPictureBitmap(context_, kPortraitPaper);
    BITMAP size{};
    ASSERT_TRUE(GetObjectW(paper, sizeof size, &size));
    DeleteObject(paper);
    // Runs one whole buffered paint: brightness and target are set, the buffer is opened, the
    // picture goes in at natural size, and the flush stretches it into the preview rectangle. The
    // checks between the calls pin the hand-over: adjustedDrawn is 1 with the natural width after
    // drawing, and 0 with no buffer context after the flush.
    const auto paint = [&](int32_t brightness, Canvas& target, RECT preview) {
        context_->workArea->ui.previewAdjust[0] = brightness;
        // The flush is given neither a window nor a device context, so the target stays in the
        // work area from before the buffer is opened until after the flush.
        context_->workArea->ui.paintDc = target.Dc();
        BeginPictureBuffer(context_);
        DrawPicture(context_, target.Dc(), &preview, 0, 0, kPortraitPaper, kPictureNaturalSize);
        EXPECT_EQ(context_->workArea->ui.adjustedDrawn, 1u);
        EXPECT_EQ(context_->workArea->ui.adjustedWidth, size.bmWidth);
        FlushPictureBuffer(context_, nullptr, &preview);
        EXPECT_EQ(context_->workArea->ui.adjustedDrawn, 0u);
        EXPECT_EQ(context_->workArea->ui.bufferDc, nullptr);
        context_->workArea->ui.paintDc = nullptr;
        // Back to the neutral 50, so that nothing of this paint's brightness is carried into later
        // drawing.
        context_->workArea->ui.previewAdjust[0] = 50;
    };
    // Twice the natural size in both directions: a picture drawn without stretching would cover
    // only a quarter and leave green behind.
    const RECT twice = {0, 0, 2 * size.bmWidth, 2 * size.bmHeight};
    Canvas neutral(twice.right, twice.bottom, kGreen), brighter(twice.right, twice.bottom, kGreen);
    paint(50, neutral, twice);
    paint(100, brighter, twice);
    EXPECT_EQ(neutral.Count(kGreen), 0) << "the picture fills the preview, stretched";
    int darker = 0, lighter = 0;
    for (int y = 0; y < twice.bottom; ++y) {
        for (int x = 0; x < twice.right; ++x) {
            // Both canvases went through the same stretch, so equal coordinates show the same spot
            // of the picture and can be compared directly. The green channel stands for all three.
            const COLORREF a = GetPixel(neutral.Dc(), x, y), b = GetPixel(brighter.Dc(), x, y);
            darker += GetGValue(b) < GetGValue(a);
            lighter += GetGValue(b) > GetGValue(a);
        }
    }
    // Without this check a brightness that had no effect would pass, as nothing would be darker
    // either.
    EXPECT_GT(lighter, 0);
    EXPECT_EQ(darker, 0) << "more brightness never darkens";
}

// A ".bmp" file: 2 x 2 pixels, 24 bits, height sign and header size as given.
std::vector<uint8_t> BmpFile(int32_t height, uint32_t headerSize) {
    // 14 bytes of file header, the info header, and two rows of 2 x 3 = 6 bytes, each padded to 8,
    // which makes 16. With a 40-byte header the file has 70 bytes. Fields not set below stay 0,
    // among them the compression, which means uncompressed.
    std::vector<uint8_t> file(14 + headerSize + 16, 0);
    // Stores a value low byte first, as the format requires, whatever the byte order of the
    // machine running the test.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    // Where the pixels start: 54 with a 40-byte header, 122 with one of 108 bytes.
    put32(10, 14 + headerSize);
    put32(14, headerSize);
    put32(18, 2);
    // A negative height is stored as its two's complement, so -2 becomes 0xFFFFFFFE, the format's
    // mark for rows stored top to bottom.
    put32(22, static_cast<uint32_t>(height));
    // One plane and, below, 24 bits per pixel. Both are 16-bit fields whose high byte is already
    // 0.
    file[26] = 1;
    file[28] = 24;
    for (size_t i = 14 + headerSize; i < file.size(); ++i) file[i] = 0xFF;  // white
    file[14 + headerSize] = 0x00;  // the first pixel (bottom left) red: blue 0, green 0, red 0xFF
    file[14 + headerSize + 1] = 0x00;
    return file;
}

TEST_F(PictureLayer, BitmapFilesAreReadThroughTheBitmapReader) {
    int width = 0, height = 0;
    const std::u16string path = WriteMachineFile("good.bmp", BmpFile(2, 40));
    HBITMAP bitmap = LoadBitmapFile(path.c_str(), &width, &height);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 0, 0)) << "the first stored row is the bottom one";
    EXPECT_EQ(GetPixel(dc, 1, 0), kWhite);
    // Selected out before the deletes, for a bitmap still held by a context would not be freed.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    // Two well-formed files the reader refuses: one with rows from the top down, one with a header
    // longer than 40 bytes.
    for (const auto& [name, bytes] : {std::pair{"topdown.bmp", BmpFile(-2, 40)}, std::pair{"v4.bmp", BmpFile(2, 108)}}) {
        const std::u16string wide = WriteMachineFile(name, bytes);
        EXPECT_EQ(LoadBitmapFile(wide.c_str(), &width, &height), nullptr) << name;
        // The good file left 2 here, so 0 shows that a refused file resets the width instead of
        // leaving the old one.
        EXPECT_EQ(width, 0);
    }
    EXPECT_EQ(LoadBitmapFile(u"C:\\missing.bmp", &width, &height), nullptr);
}

// The option values of a control's item, in list order.
std::vector<LONG_PTR> ItemOptions(PrinterContext* context, const ControlRecord& control) {
    std::vector<LONG_PTR> options;
    const ImageRecord item = GetControlImageItem(context, &control);
    // A control without an item gives an empty list. The limit of 1000 ends the walk should the
    // links ever run in a circle.
    for (ImageRecord node = item ? item.Link(image::item::kValueBlock) : ImageRecord{}; node && options.size() < 1000;
         node = node.Link(image::option::kNext)) {
        // A value id of 0 ends the list just as a null link does.
        if (node.U16(image::option::kValueId) == 0) break;
        options.push_back(node.U16(image::option::kValueId));
    }
    return options;
}

TEST_F(PictureLayer, IconsOfTheLanguageDllAreDrawnOverTheBackground) {
    constexpr uint16_t kSheetIcon = 64082;
    Canvas canvas(40, 40, kGreen);
    DrawResourceIcon(context_, canvas.Dc(), 4, 4, kSheetIcon);
    const int background = canvas.Count(kGreen);
    EXPECT_LT(background, 40 * 40) << "the icon is drawn";
    // At 4, 4 the icon's square ends at 36, inside the canvas, so at least 1600 - 1024 = 576
    // pixels must stay green.
    EXPECT_GE(background, 40 * 40 - 32 * 32) << "within its 32 x 32 pixels";
    Canvas untouched(40, 40, kGreen);
    DrawResourceIcon(context_, untouched.Dc(), 4, 4, 1);  // no such icon
    // Without a context the call must return without drawing. Both calls share one canvas, which
    // has to stay wholly green.
    DrawResourceIcon(nullptr, untouched.Dc(), 4, 4, kSheetIcon);
    EXPECT_EQ(untouched.Count(kGreen), 40 * 40);
}

TEST_F(PictureLayer, ButtonFacesAreBevelledAndCaptioned) {
    Canvas raised(60, 24, kGreen), pressed(60, 24, kGreen);
    const RECT face = {0, 0, 60, 24};
    HWND button = CreateWindowExW(0, u"Button", u"", WS_VISIBLE | WS_POPUP, 0, 0, 60, 24, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    ClearButtonCaption(context_);  // "..."
    // The return value is the width of the caption drawn, compared below with the measured width
    // of the three dots.
    const int width = DrawButtonFace(context_, button, raised.Dc(), &face, kButtonFaceBevel, false, false);
    SIZE dots{};
    MeasureText(raised.Dc(), u"...", &dots);
    EXPECT_EQ(width, dots.cx);
    EXPECT_GT(width, 0);
    // Only the caption is skipped without a window: the pressed bevel is still drawn, and the
    // pixel checks below rely on it.
    EXPECT_EQ(DrawButtonFace(context_, nullptr, pressed.Dc(), &face, kButtonFaceBevel, true, false), 0) << "no window, no caption";
    // Raised: light top-left, dark bottom-right; pressed the other way round.
    EXPECT_EQ(GetPixel(raised.Dc(), 0, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
    // Columns 59 and 58 are the outer and inner line of the bevel on a face 60 wide. Row 5 keeps
    // clear of the corners, where the edges meet.
    EXPECT_EQ(GetPixel(raised.Dc(), 59, 5), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(GetPixel(raised.Dc(), 58, 5), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(pressed.Dc(), 0, 5), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(pressed.Dc(), 1, 5), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(GetPixel(pressed.Dc(), 59, 5), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(raised.Count(kGreen), 0) << "the face covers the rectangle";
    SIZE average{};
    // With no text the call gives the font's average character size, which must be taller than it
    // is wide.
    MeasureText(raised.Dc(), nullptr, &average);
    EXPECT_GT(average.cx, 0);
    EXPECT_GT(average.cy, average.cx);
    Canvas solid(10, 10, kWhite);
    const RECT inner = {2, 2, 8, 8};
    FillSolidRect(solid.Dc(), &inner, kGreen);
    // The rectangle runs from 2 up to but not including 8, so 6 x 6 = 36 pixels.
    EXPECT_EQ(solid.Count(kGreen), 36) << "outline and inside in the colour";
    DestroyWindow(button);
}

// A "<" or ">" caption draws a filled triangle: in a narrow button a square of its width centred
// up and down; in a wide button (the balance dialog's Darker and Lighter) a square of its height less
// a pixel of face above and below, centred across, so the arrow stays inside the face.
TEST_F(PictureLayer, ArrowCaptionsDrawATriangleInsideTheButton) {
    struct Case {
        uint16_t controlId;  // 2258 "<", 2259 ">"
        int width, height;
        bool pointsRight;
    };
    const Case cases[] = {
        {2258, 180, 23, false},
        {2259, 180, 23, true},
        {2258, 16, 40, false},
        {2259, 16, 40, true},
    };
    // One window serves all the cases; the rectangle passed with each drawing, not the window's
    // own size, sets the shape of the face.
    HWND button = CreateWindowExW(0, u"Button", u"", WS_VISIBLE | WS_POPUP, 0, 0, 200, 40, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.controlId << " in " << c.width << "x" << c.height);
        Canvas canvas(c.width, c.height, kGreen);
        const RECT face = {0, 0, c.width, c.height};
        ControlRecord control{};
        control.controlId = c.controlId;
        // The chosen caption is kept in the context, not passed to the drawing call, so it has to
        // be selected before and cleared afterwards.
        SelectButtonCaption(context_, &control);
        DrawButtonFace(context_, button, canvas.Dc(), &face, kButtonFaceBevel, false, false);
        ClearButtonCaption(context_);
        const COLORREF ink = GetSysColor(COLOR_MENUTEXT);
        // Starts inside out, so the first ink pixel sets all four sides. If no ink is found, left
        // stays greater than right and the assertion after the loops fails.
        RECT found = {c.width, c.height, 0, 0};  // the ink's bounds, right and bottom excluded
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                if (GetPixel(canvas.Dc(), x, y) != ink) continue;
                found = {std::min<LONG>(found.left, x), std::min<LONG>(found.top, y),
                         std::max<LONG>(found.right, x + 1), std::max<LONG>(found.bottom, y + 1)};
            }
        }
        ASSERT_LT(found.left, found.right) << "an arrow is drawn";
        const int arrowWidth = found.right - found.left, arrowHeight = found.bottom - found.top;
        // For a centred arrow the gap on the left equals the gap on the right, so left + right
        // equals the width: an arrow from 82 to 98 in 180 gives 180. A tolerance of 2 allows it to
        // sit one pixel off.
        EXPECT_NEAR(found.left + found.right, c.width, 2) << "centred across";
        EXPECT_NEAR(found.top + found.bottom, c.height, 2) << "centred up and down";
        if (c.width > c.height) {
            // Inside the face within the two-pixel bevel, a pixel of face above and below.
            EXPECT_GE(found.top, 3);
            EXPECT_LE(found.bottom, c.height - 3);
            // For the 23-pixel button the ink must lie in rows 3 to 19 and be at least 11 high,
            // which leaves heights of 11 to 17.
            EXPECT_GE(arrowHeight, c.height / 2);
            EXPECT_LE(arrowWidth, arrowHeight + 2) << "a small arrow, not a band across the button";
        } else {
            EXPECT_GE(arrowWidth, c.width - 4) << "a square of the button's width";
            EXPECT_NEAR(arrowHeight, arrowWidth, 2);
        }
        int firstColumn = 0, lastColumn = 0;  // the flat side is a full column, the point a pixel or two
        for (int y = 0; y < c.height; ++y) {
            // Counted one column inside each end, so that rounding at the very edge does not
            // matter. The right bound is excluded, hence the 2.
            firstColumn += GetPixel(canvas.Dc(), found.left + 1, y) == ink;
            lastColumn += GetPixel(canvas.Dc(), found.right - 2, y) == ink;
        }
        if (c.pointsRight) EXPECT_GT(firstColumn, lastColumn + 6);
        else EXPECT_GT(lastColumn, firstColumn + 6);
    }
    DestroyWindow(button);
}

// The sample model gives the pictures of its pages no items yet, so a picture control is bound here to
// the media list's item, as the binding of a picture item would bind it.
TEST_F(PictureLayer, AClickStepsAPictureToItsNextOptionAndWraps) {
    ASSERT_NE(Open(1001), nullptr);
    ControlRecord& picture = Control(2009);
    const ControlRecord& media = Control(2003);
    const ImageRecord item = GetControlImageItem(context_, &media);
    ASSERT_TRUE(item);
    // The item supplies the list of options, and the setting assigned next holds the current
    // value. Stepping needs both, and they must belong together.
    SetControlImageItem(context_, &picture, item);
    picture.setting = FindSettingItem(context_, item.U16(image::item::kItemId));
    ASSERT_NE(picture.setting, nullptr);
    const std::vector<LONG_PTR> options = ItemOptions(context_, picture);
    ASSERT_GE(options.size(), 3u);
    // Each step takes the next option that a rule leaves enabled; past the last it wraps to the first.
    std::vector<LONG_PTR> enabled;
    for (LONG_PTR option : options) {
        // The expected order leaves out options disabled by a rule, judged with the same context
        // that the stepping uses.
        if (!IsOptionDisabled(item, static_cast<uint16_t>(option), context_)) enabled.push_back(option);
    }
    ASSERT_GE(enabled.size(), 2u);
    // Starting on the last enabled option makes the very first click wrap. With A, B and C enabled
    // the value starts at C, and three clicks give A, B, C.
    WriteItemOptionValue(context_, picture.setting, enabled.back());
    std::vector<LONG_PTR> seen;
    for (size_t i = 0; i < enabled.size(); ++i) {
        ASSERT_EQ(StepPictureOption(context_, page_, &picture, WM_LBUTTONDOWN, 0, 0), 1);
        seen.push_back(ReadItemOptionValue(context_, picture.setting));
    }
    EXPECT_EQ(seen, enabled) << "from the last enabled option round to it again, in list order";

    // A paint leaves the picture layer as it found it: adjustments neutral, key colour and buffer closed.
    static const ColourSampleData sample = {kKindDataColourSample, 0, 0, {853, 860, 862, 863, 867, 868}};
    picture.kindData = const_cast<ColourSampleData*>(&sample);
    // An arbitrary colour, so the check after the paint can tell a restored value from one that
    // was merely reset.
    context_->workArea->ui.keyFillColour = RGB(1, 2, 3);
    PaintPictureControl(context_, page_, &picture, nullptr, nullptr);
    for (int32_t value : context_->workArea->ui.previewAdjust) EXPECT_EQ(value, 50);
    EXPECT_EQ(context_->workArea->ui.keyFillColour, RGB(1, 2, 3));
    EXPECT_EQ(context_->workArea->ui.bufferActive, 0u);
    EXPECT_EQ(context_->workArea->ui.bufferDc, nullptr);
    picture.kindData = nullptr;

    WriteItemOptionValue(context_, picture.setting, 0x7FFF);  // a value not in the list
    // With the current value missing from the list there is no place to step from, and the click
    // reports 0.
    EXPECT_EQ(StepPictureOption(context_, page_, &picture, WM_LBUTTONDOWN, 0, 0), 0);
    // Without an item there are no options at all, and the click is again reported as not handled.
    picture.itemNode = nullptr;
    EXPECT_EQ(StepPictureOption(context_, page_, &picture, WM_LBUTTONDOWN, 0, 0), 0);
}

}  // namespace
}  // namespace tavl
