// The pictures of the document sheet's pages follow the settings as a user changes them: the paper
// preview shows its page (upright or on its side), the colour picture and the preview lose their
// colours in black and white, and the orientation picture turns with the orientation. The previews
// of the dialogs the pages open follow the user's edits there too: the stamp being typed or chosen,
// the header and footer switched on, the preset picked in Maintenance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/bmp_files.h"
#include "common/devmode/devmode_layout.h"
#include "platform/dialogs/prsht.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/user32.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_picture_control.h"
#include "support/png_reading.h"
#include "support/sheet_control_ids.h"
#include "support/window_text.h"
#include "ui2k/sheet_user_fixture.h"

namespace tavl {
namespace {

using test::kDateCheck;
using test::kEditStamp;
using test::kInitialSettings;
using test::kLandscapeRadio;
using test::kLayoutTab;
using test::kMaintenanceButton;
using test::kMaintenanceList;
using test::kMarginButton;
using test::kMarginCheck;
using test::kMonoRadio;
using test::kNewTextStamp;
using test::kPaperTab;
using test::kSetupTab;
using test::kStampCheck;
using test::kStampName;
using test::kStampText;
using test::kUtilityTab;

constexpr int kPreview = 2026;           // the paper preview on Setup, Paper and Layout
constexpr int kColourPicture = 2011;     // beside "Colour" on Setup
constexpr int kOrientationPicture = 2047;  // in "Orientation" on Paper
constexpr int kPagesPerSheet = 2082;     // "Pages per sheet" on Layout
constexpr int kPageOrderList = 2084;     // its list of page orders, one picture a row
constexpr int kNewImageStamp = 2091;
constexpr int kNewOverlay = 2096;
constexpr int kStampImageFile = 2439;      // "File:" of the image stamp
constexpr int kImageStampName = 2437;      // "Name:" of the image stamp
constexpr int kMarginPositionList = 2502;  // a control of that dialog away from the preview
constexpr int kDialogPreview = 2182;       // the preview of those dialogs and of Maintenance

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

bool Saturated(uint32_t pixel) {
    const int red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
    return std::max({red, green, blue}) - std::min({red, green, blue}) > 96;
}

size_t CountPixels(const test::PngPicture& picture, bool (*test)(uint32_t)) {
    return static_cast<size_t>(std::count_if(picture.pixels.begin(), picture.pixels.end(), test));
}

// The bounds of the pixels of one colour (right and bottom included): the white paper of the
// orientation picture, the black edge of the preview's page (the preview itself lies on white).
RECT Bounds(const test::PngPicture& picture, uint32_t colour) {
    RECT bounds = {picture.width, picture.height, -1, -1};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y) != colour) continue;
            bounds = {std::min<LONG>(bounds.left, x), std::min<LONG>(bounds.top, y), std::max<LONG>(bounds.right, x),
                      std::max<LONG>(bounds.bottom, y)};
        }
    }
    return bounds;
}

SIZE Extent(const test::PngPicture& picture, uint32_t colour) {
    const RECT bounds = Bounds(picture, colour);
    return bounds.right < 0 ? SIZE{0, 0} : SIZE{bounds.right - bounds.left + 1, bounds.bottom - bounds.top + 1};
}

// The preview's page lies wholly inside its control: its black edge keeps clear of the control's
// borders on every side, so no part of it is cut off.
void ExpectWholePage(const test::PngPicture& preview) {
    const RECT page = Bounds(preview, kBlack);
    EXPECT_GT(page.left, 0);
    EXPECT_GT(page.top, 0);
    EXPECT_LT(page.right, preview.width - 1);
    EXPECT_LT(page.bottom, preview.height - 1);
}

bool Reddish(uint32_t pixel) { return Saturated(pixel) && ((pixel >> 16) & 0xFF) > 160 && ((pixel >> 8) & 0xFF) < 96; }
bool Greenish(uint32_t pixel) { return Saturated(pixel) && ((pixel >> 8) & 0xFF) > 96 && ((pixel >> 16) & 0xFF) < 96; }

class SheetPictures : public test::SheetUser {
protected:
    // The control as the screen shows it now, kept in TAVL_PICTURE_DIR as "<name>.png" when set.
    std::optional<test::PngPicture> Picture(HWND page, int control, const std::string& name) {
        machine::PumpMessages();
        const char* keep = std::getenv("TAVL_PICTURE_DIR");
        const std::filesystem::path folder = keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
        const std::string path = (folder / ("sheet_picture_" + name + ".png")).string();
        HBITMAP bitmap = machine::PaintWindowPicture(GetDlgItem(page, control));
        const bool saved = bitmap && machine::SaveBitmapPicture(bitmap, path);
        if (bitmap) DeleteObject(bitmap);
        if (!saved) return std::nullopt;
        std::optional<test::PngPicture> picture = test::ReadPng(path);
        if (!keep) std::filesystem::remove(path);
        return picture;
    }
    // Clicks the button of the window, lets the user act in the dialog it opens, and cancels it.
    static void InDialog(HWND window, int button, const std::function<void(HWND dialog)>& user) {
        bool opened = false;
        machine::ScriptDialogActions({[&](HWND dialog) {
            opened = true;
            machine::PumpMessages();
            user(dialog);
            SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }});
        SendMessageW(GetDlgItem(window, button), BM_CLICK, 0, 0);
        machine::ClearDialogActions();
        machine::PumpMessages();
        EXPECT_TRUE(opened) << "control " << button << " opened no dialog";
    }
};

// The pixels that changed from before to after, and how many of them lie outside the page of
// before (its black edge) or got lighter in some colour (the page must show through what is laid
// over it).
struct Overlay {
    size_t changed = 0, offPage = 0, lighter = 0;
};
Overlay Compare(const test::PngPicture& before, const test::PngPicture& after) {
    Overlay overlay;
    const RECT page = Bounds(before, kBlack);
    for (int y = 0; y < after.height && y < before.height; ++y) {
        for (int x = 0; x < after.width && x < before.width; ++x) {
            const uint32_t was = before.At(x, y), now = after.At(x, y);
            if (was == now) continue;
            ++overlay.changed;
            if (x < page.left || x > page.right || y < page.top || y > page.bottom) ++overlay.offPage;
            for (int shift : {0, 8, 16}) overlay.lighter += ((now >> shift) & 0xFF) > ((was >> shift) & 0xFF);
        }
    }
    return overlay;
}

TEST_F(SheetPictures, PreviewColourAndOrientationPicturesFollowTheChosenSettings) {
    std::optional<test::PngPicture> colourPreview, colourSymbol, monoPreview, monoSymbol;
    std::optional<test::PngPicture> portraitPreview, portraitPicture, landscapePreview, landscapePicture;
    machine::ScriptDialogActions({[&](HWND sheet) {
        HWND setup = CurrentPage(sheet);
        colourPreview = Picture(setup, kPreview, "preview_colour");
        colourSymbol = Picture(setup, kColourPicture, "colour_colour");
        SendMessageW(GetDlgItem(setup, kMonoRadio), BM_CLICK, 0, 0);
        monoPreview = Picture(setup, kPreview, "preview_mono");
        monoSymbol = Picture(setup, kColourPicture, "colour_mono");
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kPaperTab));
        HWND paper = CurrentPage(sheet);
        portraitPreview = Picture(paper, kPreview, "preview_portrait");
        portraitPicture = Picture(paper, kOrientationPicture, "orientation_portrait");
        SendMessageW(GetDlgItem(paper, kLandscapeRadio), BM_CLICK, 0, 0);
        landscapePreview = Picture(paper, kPreview, "preview_landscape");
        landscapePicture = Picture(paper, kOrientationPicture, "orientation_landscape");
        SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    }});
    std::vector<BYTE> output(GetFullDevModeSize(), 0);
    DocumentPropertiesW(nullptr, printer_, Name(), reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
                        DM_IN_PROMPT | DM_OUT_BUFFER);
    ASSERT_TRUE(colourPreview && colourSymbol && monoPreview && monoSymbol);
    ASSERT_TRUE(portraitPreview && portraitPicture && landscapePreview && landscapePicture);

    // The preview's paper: a page taller than wide, with the colour picture printed on it.
    const SIZE page = Extent(*colourPreview, kBlack);
    EXPECT_GT(page.cx, 20);
    EXPECT_GT(page.cy, page.cx) << "a portrait page";
    EXPECT_GT(CountPixels(*colourPreview, Saturated), 50u) << "the page's colour picture";
    for (const auto* preview : {&*colourPreview, &*portraitPreview, &*landscapePreview}) ExpectWholePage(*preview);
    EXPECT_GT(CountPixels(*colourSymbol, Saturated), 50u) << "the colour symbol";

    // Black and white: the same page, its picture and the colour symbol without colour.
    EXPECT_GT(test::PixelsDiffering(*colourPreview, *monoPreview), 50u);
    EXPECT_EQ(CountPixels(*monoPreview, Saturated), 0u);
    EXPECT_EQ(CountPixels(*monoSymbol, Saturated), 0u);

    // Landscape: the preview's page turns on its side and so does the orientation picture.
    EXPECT_GT(Extent(*portraitPreview, kBlack).cy, Extent(*portraitPreview, kBlack).cx);
    const SIZE turned = Extent(*landscapePreview, kBlack);
    EXPECT_GT(turned.cx, turned.cy) << "a page on its side";
    EXPECT_GT(test::PixelsDiffering(*portraitPicture, *landscapePicture), 50u);
    const SIZE upright = Extent(*portraitPicture, kWhite), sideways = Extent(*landscapePicture, kWhite);
    EXPECT_GT(upright.cy, upright.cx);
    EXPECT_GT(sideways.cx, sideways.cy);
}

// Pages per sheet: the preview shows two pages on the sheet (a red and a green one) where it showed
// one, and the list of page orders, hidden before, shows its pictures.
TEST_F(SheetPictures, PagesPerSheetShowsTwoPagesInThePreviewAndThePageOrderPictures) {
    std::optional<test::PngPicture> onePage, twoPages, orders;
    bool listShownBefore = true;
    machine::ScriptDialogActions({[&](HWND sheet) {
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kLayoutTab));
        HWND layout = CurrentPage(sheet);
        onePage = Picture(layout, kPreview, "preview_one_page");
        listShownBefore = IsWindowVisible(GetDlgItem(layout, kPageOrderList)) != FALSE;
        SendMessageW(GetDlgItem(layout, kPagesPerSheet), BM_CLICK, 0, 0);
        twoPages = Picture(layout, kPreview, "preview_two_pages");
        orders = Picture(layout, kPageOrderList, "page_orders");
        SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    }});
    std::vector<BYTE> output(GetFullDevModeSize(), 0);
    DocumentPropertiesW(nullptr, printer_, Name(), reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
                        DM_IN_PROMPT | DM_OUT_BUFFER);
    ASSERT_TRUE(onePage && twoPages && orders);
    EXPECT_FALSE(listShownBefore) << "the page orders are hidden while pages per sheet is off";
    EXPECT_GT(CountPixels(*onePage, Reddish), 50u);
    EXPECT_EQ(CountPixels(*onePage, Greenish), 0u) << "one page: one picture";
    EXPECT_GT(CountPixels(*twoPages, Reddish), 20u);
    EXPECT_GT(CountPixels(*twoPages, Greenish), 20u) << "the second page of the sheet";
    ExpectWholePage(*twoPages);
    const uint32_t background = orders->At(orders->width / 2, orders->height - 2);
    const size_t drawn = static_cast<size_t>(
        std::count_if(orders->pixels.begin(), orders->pixels.end(), [&](uint32_t p) { return p != background; }));
    EXPECT_GT(drawn, orders->pixels.size() / 10) << "the page orders' pictures";
}

// Stamp on the Layout page: the preview's page shows the printer's first stamp (grey text, half
// density, laid over the page) in its middle, and taking the tick away gives the page back as it
// was. Both languages'
// printers show it; the pictures are kept as "sheet_picture_stamp_<language>_<on|off>.png".
TEST_F(SheetPictures, StampShowsOnThePreviewsPage) {
    const struct {
        const char* name;
        const char16_t* helpFile;  // the printer's help file names its language
    } languages[] = {{"english", u"TVK8KSus.HLP"}, {"japanese", u"TVK8KSjp.HLP"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.name);
        const std::u16string helpFile = language.helpFile;
        ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"HelpFileName"), REG_SZ,
                                  reinterpret_cast<LPBYTE>(const_cast<char16_t*>(helpFile.c_str())),
                                  static_cast<DWORD>((helpFile.size() + 1) * sizeof(char16_t))),
                  static_cast<DWORD>(ERROR_SUCCESS));
        HANDLE printer = nullptr;
        ASSERT_TRUE(OpenPrinterW(Name(), &printer, nullptr));
        const std::string prefix = std::string("stamp_") + language.name;
        std::optional<test::PngPicture> off, on, offAgain;
        machine::ScriptDialogActions({[&](HWND sheet) {
            ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kLayoutTab));
            HWND layout = CurrentPage(sheet);
            off = Picture(layout, kPreview, prefix + "_off");
            SendMessageW(GetDlgItem(layout, kStampCheck), BM_CLICK, 0, 0);
            on = Picture(layout, kPreview, prefix + "_on");
            SendMessageW(GetDlgItem(layout, kStampCheck), BM_CLICK, 0, 0);
            offAgain = Picture(layout, kPreview, prefix + "_off_again");
            SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
        }});
        std::vector<BYTE> output(GetFullDevModeSize(), 0);
        DocumentPropertiesW(nullptr, printer, Name(), reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
                            DM_IN_PROMPT | DM_OUT_BUFFER);
        ClosePrinter(printer);
        ASSERT_TRUE(off && on && offAgain);
        ASSERT_EQ(off->pixels.size(), on->pixels.size());

        // The stamp's pixels: laid see-through over the page, so no pixel gets lighter in any colour,
        // the white paper turns grey under the stamp's black at half density, and all of them lie on
        // the page's middle.
        const RECT page = Bounds(*off, kBlack);
        const LONG middleX = (page.left + page.right) / 2, middleY = (page.top + page.bottom) / 2;
        size_t stamped = 0, greyOnWhite = 0, lighter = 0, offMiddle = 0;
        for (int y = 0; y < on->height; ++y) {
            for (int x = 0; x < on->width; ++x) {
                const uint32_t before = off->At(x, y), after = on->At(x, y);
                if (before == after) continue;
                ++stamped;
                for (int shift : {0, 8, 16}) lighter += ((after >> shift) & 0xFF) > ((before >> shift) & 0xFF);
                const int red = (after >> 16) & 0xFF, green = (after >> 8) & 0xFF, blue = after & 0xFF;
                greyOnWhite += before == kWhite && red == green && green == blue;
                if (std::abs(x - middleX) * 2 > page.right - page.left || std::abs(y - middleY) * 2 > page.bottom - page.top)
                    ++offMiddle;
            }
        }
        EXPECT_GT(stamped, 30u) << "the stamp's text";
        EXPECT_GT(greyOnWhite, 10u) << "grey text on the white paper";
        EXPECT_EQ(lighter, 0u) << "the page shows through the stamp";
        EXPECT_EQ(offMiddle, 0u) << "the stamp lies on the preview's page";
        EXPECT_EQ(test::PixelsDiffering(*off, *offAgain), 0u) << "without the stamp the page is as before";
    }
}

// A new text or image stamp: its dialog's preview shows the page alone until the user types the
// stamp's text or its picture's file, and then, while "Stamp" is ticked, the stamp laid over that
// page; while "Stamp" is off the preview stays the page alone.
TEST_F(SheetPictures, TheStampDialogsPreviewShowsTheStampTheUserTypesWhileStampsAreOn) {
    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\red.bmp", test::SolidBmp24File(300, 300, {0xFF, 0, 0})));
    const struct {
        const char* name;
        int newButton, field, next;
        std::u16string typed;
    } cases[] = {{"text", kNewTextStamp, kStampText, kStampName, u"SECRET"},
                 {"image", kNewImageStamp, kStampImageFile, kImageStampName, u"C:\\red.bmp"}};
    for (const bool stampOn : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (stampOn ? ", stamp on" : ", stamp off"));
            std::optional<test::PngPicture> before, after;
            OnDocumentSheet([&](HWND sheet) {
                ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kLayoutTab));
                HWND layout = CurrentPage(sheet);
                HWND stamp = GetDlgItem(layout, kStampCheck);
                if ((SendMessageW(stamp, BM_GETCHECK, 0, 0) == BST_CHECKED) != stampOn) {
                    SendMessageW(stamp, BM_CLICK, 0, 0);
                    machine::PumpMessages();
                }
                ASSERT_EQ(SendMessageW(stamp, BM_GETCHECK, 0, 0) == BST_CHECKED, stampOn);
                InDialog(layout, c.newButton, [&](HWND dialog) {
                    before = Picture(dialog, kDialogPreview, std::string(c.name) + "_stamp_before");
                    TypeInto(GetDlgItem(dialog, c.field), c.typed, GetDlgItem(dialog, c.next));
                    after = Picture(dialog, kDialogPreview, std::string(c.name) + "_stamp_after");
                });
            });
            ASSERT_TRUE(before && after);
            ExpectWholePage(*before);
            const Overlay stamp = Compare(*before, *after);
            if (!stampOn) {
                EXPECT_EQ(stamp.changed, 0u) << "the preview is left as it was while stamps are off";
                continue;
            }
            EXPECT_GT(stamp.changed, 30u) << "the stamp";
            EXPECT_EQ(stamp.offPage, 0u) << "the stamp lies on the preview's page";
            EXPECT_EQ(stamp.lighter, 0u) << "the page shows through the stamp";
        }
    }
}

// A new overlay: its dialog's preview shows the page with the overlay's form over it, where a new
// text stamp's shows the page alone.
TEST_F(SheetPictures, TheOverlayDialogsPreviewShowsTheFormOverThePage) {
    std::optional<test::PngPicture> page, overlay;
    OnDocumentSheet([&](HWND sheet) {
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kLayoutTab));
        HWND layout = CurrentPage(sheet);
        InDialog(layout, kNewTextStamp, [&](HWND dialog) { page = Picture(dialog, kDialogPreview, "page_alone"); });
        InDialog(layout, kNewOverlay, [&](HWND dialog) { overlay = Picture(dialog, kDialogPreview, "overlay"); });
    });
    ASSERT_TRUE(page && overlay);
    ExpectWholePage(*overlay);
    const Overlay form = Compare(*page, *overlay);
    EXPECT_GT(form.changed, 30u) << "the overlay's form";
    EXPECT_EQ(form.offPage, 0u) << "the form lies on the preview's page";
}

// Header and footer: ticking "Date" in the margin dialog puts the header and footer lines on the
// preview's page; the rest of the page stays as it was.
TEST_F(SheetPictures, TheHeaderAndFooterPreviewShowsTheLinesOnceTheUserTicksOne) {
    std::optional<test::PngPicture> before, after;
    OnDocumentSheet([&](HWND sheet) {
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kLayoutTab));
        HWND layout = CurrentPage(sheet);
        SendMessageW(GetDlgItem(layout, kMarginCheck), BM_CLICK, 0, 0);
        machine::PumpMessages();
        InDialog(layout, kMarginButton, [&](HWND dialog) {
            before = Picture(dialog, kDialogPreview, "header_footer_before");
            SendMessageW(GetDlgItem(dialog, kDateCheck), BM_CLICK, 0, 0);
            SetFocus(GetDlgItem(dialog, kMarginPositionList));
            after = Picture(dialog, kDialogPreview, "header_footer_after");
        });
    });
    ASSERT_TRUE(before && after);
    ExpectWholePage(*before);
    const Overlay lines = Compare(*before, *after);
    EXPECT_GT(lines.changed, 20u) << "the header and footer lines";
    EXPECT_EQ(lines.offPage, 0u) << "the lines lie on the preview's page";
}

// Maintenance: the preview shows the page of the preset picked in the list: the printer's second
// preset, "Black and white", shows its page without colours where the first showed them.
TEST_F(SheetPictures, TheMaintenancePreviewShowsThePageOfThePickedPreset) {
    std::optional<test::PngPicture> first, second;
    OnDocumentSheet([&](HWND sheet) {
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kSetupTab));
        InDialog(CurrentPage(sheet), kMaintenanceButton, [&](HWND dialog) {
            HWND list = GetDlgItem(dialog, kMaintenanceList);
            ASSERT_GE(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
            first = Picture(dialog, kDialogPreview, "maintenance_first");
            ASSERT_TRUE(machine::ChooseListItem(list, 1));
            second = Picture(dialog, kDialogPreview, "maintenance_second");
        });
    });
    ASSERT_TRUE(first && second);
    ExpectWholePage(*first);
    ExpectWholePage(*second);
    EXPECT_GT(Extent(*first, kBlack).cy, 20) << "the preset's page";
    EXPECT_GT(CountPixels(*first, Saturated), 50u) << "the first preset's page in colour";
    EXPECT_EQ(CountPixels(*second, Saturated), 0u) << "the second preset's page in black and white";
}

// The trays table of the initial settings (Tray 2 installed): one frame (the one-tray frame gives way
// to the two-tray frame), ruled over the frame window's whole width and height with the default
// (black) pen: columns at 37/290 and 164/290 of the width, rows at 14/50 and 32/50 of the height.
TEST_F(SheetPictures, TheTraysTableIsRuledOverTheWholeFrame) {
    constexpr int kInitialSettings = 2004, kOneTrayFrame = 2159, kTwoTrayFrame = 2160;
    std::optional<test::PngPicture> table;
    bool oneTrayFrameShown = true;
    machine::ScriptDialogActions({[&](HWND sheet) {
        InDialog(CurrentPage(sheet), kInitialSettings, [&](HWND initial) {
            oneTrayFrameShown = IsWindowVisible(GetDlgItem(initial, kOneTrayFrame)) != FALSE;
            table = Picture(initial, kTwoTrayFrame, "trays_table");
        });
        SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    }});
    std::vector<BYTE> output(GetFullDevModeSize(), 0);
    DocumentPropertiesW(nullptr, printer_, Name(), reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
                        DM_IN_PROMPT | DM_OUT_BUFFER);
    EXPECT_FALSE(oneTrayFrameShown) << "the one-tray frame gives way to the two-tray frame";
    ASSERT_TRUE(table);
    constexpr uint32_t kBlack = 0x000000;
    const int width = table->width, height = table->height;
    for (const int x : {width * 37 / 290, width * 164 / 290}) {
        for (const int y : {0, height / 2, height - 1}) EXPECT_EQ(table->At(x, y) & 0xFFFFFF, kBlack) << x << ", " << y;
    }
    for (const int y : {height * 14 / 50, height * 32 / 50}) {
        for (const int x : {0, width / 2, width - 1}) EXPECT_EQ(table->At(x, y) & 0xFFFFFF, kBlack) << x << ", " << y;
    }
}

// The version dialog's tab control holds its pages: the page counter's caption and number and the
// settings tree lie inside the tab control's body, under its strip, on either tab.
TEST_F(SheetPictures, TheVersionDialogsTabControlHoldsItsPagesControls) {
    constexpr int kUtilityTab = 3, kVersionButton = 2109, kTabs = 2620, kSettingsTree = 2621;
    constexpr int kPageControls[] = {2612, 2616, kSettingsTree};
    std::vector<RECT> pages;
    RECT tabs{};
    bool treeShownOnSecondTab = false;
    OnDocumentSheet([&](HWND sheet) {
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kUtilityTab));
        InDialog(CurrentPage(sheet), kVersionButton, [&](HWND dialog) {
            HWND tabControl = GetDlgItem(dialog, kTabs);
            ASSERT_NE(tabControl, nullptr);
            GetWindowRect(tabControl, &tabs);
            for (int id : kPageControls) {
                RECT at{};
                GetWindowRect(GetDlgItem(dialog, id), &at);
                pages.push_back(at);
            }
            ASSERT_TRUE(machine::SelectTab(tabControl, 1));
            machine::PumpMessages();
            treeShownOnSecondTab = IsWindowVisible(GetDlgItem(dialog, kSettingsTree)) != FALSE;
        });
    });
    ASSERT_EQ(pages.size(), std::size(kPageControls));
    EXPECT_TRUE(treeShownOnSecondTab);
    // The strip is a line of the dialog's text high, with room around it: at least 16 pixels.
    const LONG bodyTop = tabs.top + 16;
    for (const RECT& page : pages) {
        EXPECT_GE(page.left, tabs.left);
        EXPECT_LE(page.right, tabs.right);
        EXPECT_GE(page.top, bodyTop) << "under the tab strip";
        EXPECT_LE(page.bottom, tabs.bottom);
    }
}

// A "..." button's row caption greys with its button: "Edit stamp" on Layout is greyed, caption and
// button, while "Stamp" is off, and both come back when the user ticks it.
TEST_F(SheetPictures, ADotsButtonsCaptionGreysWithItsButton) {
    constexpr int kEditStamp = 2089;
    bool buttonOff = true, captionOff = true, buttonOn = false, captionOn = false;
    std::u16string caption;
    OnDocumentSheet([&](HWND sheet) {
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kLayoutTab));
        HWND layout = CurrentPage(sheet);
        HWND stamp = GetDlgItem(layout, kStampCheck);
        HWND button = GetDlgItem(layout, kEditStamp);
        HWND label = GetWindow(button, GW_HWNDPREV);
        ASSERT_NE(label, nullptr);
        caption = test::WindowText(label);
        if (SendMessageW(stamp, BM_GETCHECK, 0, 0) == BST_CHECKED) SendMessageW(stamp, BM_CLICK, 0, 0);
        machine::PumpMessages();
        buttonOff = IsWindowEnabled(button) != FALSE;
        captionOff = IsWindowEnabled(label) != FALSE;
        SendMessageW(stamp, BM_CLICK, 0, 0);
        machine::PumpMessages();
        buttonOn = IsWindowEnabled(button) != FALSE;
        captionOn = IsWindowEnabled(label) != FALSE;
    });
    EXPECT_EQ(caption, u"E&dit stamp");
    EXPECT_FALSE(buttonOff);
    EXPECT_FALSE(captionOff) << "the caption greys with its button";
    EXPECT_TRUE(buttonOn);
    EXPECT_TRUE(captionOn);
}

}  // namespace
}  // namespace tavl
