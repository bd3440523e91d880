// What the sheets show as the user works them: the Utility page's buttons with their titles,
// descriptions and pictures whole; the Paper page's scale fields greyed while Scale is off; the
// device page without the Tray 2 row while Tray 2 is not installed, and on a printer its driver set
// up with the papers the model puts in the trays and the default media; the colour sample of the
// colour balance page following its sliders; the greyed controls' markers clear of the other
// controls; the Layout page's picture lists with their pictures whole, in portrait and in landscape,
// and its labels greyed with the lists they name;
// and the hint that the mouse brings up over a control painted on its window. Pictures are kept in
// TAVL_PICTURE_DIR when that is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/devmode/devmode_layout.h"
#include "platform/dialogs/prsht.h"
#include "platform/machine/machine_control.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/pointer_control.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_keys.h"
#include "platform/windows/window_mouse.h"
#include "platform/windows/window_picture_control.h"
#include "support/png_reading.h"
#include "support/sheet_control_ids.h"
#include "ui2k/sample_printer_fixture.h"

namespace tavl {
namespace {

using test::CurrentPage;
using test::kInitialSettings;
using test::kLayoutTab;
using test::kMarginButton;
using test::kMarginCheck;
using test::kPaperTab;
using test::kSetupTab;
using test::kUtilityTab;

bool Enabled(HWND page, int control) { return IsWindowEnabled(GetDlgItem(page, control)) != FALSE; }
bool Shown(HWND page, int control) { return IsWindowVisible(GetDlgItem(page, control)) != FALSE; }

// The window as the screen shows it now, kept in TAVL_PICTURE_DIR as "sheet_state_<name>.png".
std::optional<test::PngPicture> Picture(HWND window, const std::string& name) {
    machine::PumpMessages();
    const char* keep = std::getenv("TAVL_PICTURE_DIR");
    const std::filesystem::path folder = keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
    const std::string path = (folder / ("sheet_state_" + name + ".png")).string();
    HBITMAP bitmap = machine::PaintWindowPicture(window);
    const bool saved = bitmap && machine::SaveBitmapPicture(bitmap, path);
    if (bitmap) DeleteObject(bitmap);
    if (!saved) return std::nullopt;
    std::optional<test::PngPicture> picture = test::ReadPng(path);
    if (!keep) std::filesystem::remove(path);
    return picture;
}

class SheetStates : public test::SamplePrinter {
protected:
    void TearDown() override {
        machine::ClearDialogActions();
        machine::DestroyThreadWindows();
        test::SamplePrinter::TearDown();
    }
};

bool Dark(uint32_t pixel) { return ((pixel >> 16) & 0xFF) < 96 && ((pixel >> 8) & 0xFF) < 96 && (pixel & 0xFF) < 96; }

// The bounds of the pixels that pass the test within the area (right and bottom included); right
// below left when none does.
RECT InkBounds(const test::PngPicture& picture, RECT area, const std::function<bool(uint32_t)>& ink) {
    RECT bounds = {area.right, area.bottom, area.left - 1, area.top - 1};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (!ink(picture.At(x, y))) continue;
            bounds = {std::min<LONG>(bounds.left, x), std::min<LONG>(bounds.top, y), std::max<LONG>(bounds.right, x),
                      std::max<LONG>(bounds.bottom, y)};
        }
    }
    return bounds;
}

// A printer of each language, installed on a machine of that language from the start.
struct PrinterLanguage {
    const char* name;
    setup::MachineLanguage machine;
};
const PrinterLanguage kPrinterLanguages[] = {{"english", setup::MachineLanguage::English},
                                             {"japanese", setup::MachineLanguage::Japanese}};

class SheetStatesInLanguage : public SheetStates, public testing::WithParamInterface<PrinterLanguage> {
protected:
    setup::MachineLanguage MachineLanguage() const override { return GetParam().machine; }
};

// Each button of the Utility page shows, in the printer's language, its whole title, a rule below
// it, the description below the rule, and, left of them, its picture whole inside the button.
TEST_P(SheetStatesInLanguage, TheUtilityButtonsShowTitleDescriptionAndPictureWhole) {
    constexpr int kButtons[] = {2101, 25523, 2102, 2103, 2104, 2108, 2106, 2107, 2105, 2109};
    constexpr int kWithoutPicture = 2109;  // the version button: the model gives it none
    constexpr int kBevel = 2;
    const std::string language = GetParam().name;
    {
        std::vector<std::optional<test::PngPicture>> pictures;
        bool japanese = false;
        OnDocumentSheet([&](HWND sheet) {
            ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kUtilityTab));
            machine::PumpMessages();
            HWND utility = CurrentPage(sheet);
            for (int button : kButtons) {
                WCHAR text[256] = {};
                GetWindowTextW(GetDlgItem(utility, button), text, 256);
                for (const WCHAR* c = text; *c; ++c) japanese = japanese || *c >= 0x3000;
                pictures.push_back(
                    Picture(GetDlgItem(utility, button), "utility_" + language + "_" + std::to_string(button)));
            }
        });
        EXPECT_EQ(japanese, language == "japanese") << "the buttons speak the printer's language";
        ASSERT_EQ(pictures.size(), std::size(kButtons));
        for (size_t i = 0; i < pictures.size(); ++i) {
            SCOPED_TRACE(kButtons[i]);
            ASSERT_TRUE(pictures[i]);
            const test::PngPicture& button = *pictures[i];
            const int width = button.width, height = button.height;
            const uint32_t face = button.At(width - kBevel - 1, height / 2);
            // The rule: the text column's row that is dark from its left to its right.
            const RECT texts = {height, kBevel, width - kBevel, height - kBevel};
            int rule = -1;
            for (int y = texts.top; y < texts.bottom && rule < 0; ++y) {
                int dark = 0;
                for (int x = texts.left; x < texts.right; ++x) dark += Dark(button.At(x, y));
                if (dark > (texts.right - texts.left) * 3 / 5) rule = y;
            }
            ASSERT_GT(rule, 0) << "the rule between title and description";
            const RECT title = InkBounds(button, {texts.left, texts.top, texts.right, rule}, Dark);
            const RECT description = InkBounds(button, {texts.left, rule + 2, texts.right, texts.bottom}, Dark);
            EXPECT_GT(rule - title.bottom, 1) << "the title whole above the rule";
            EXPECT_GT(title.bottom - title.top, 6) << "a title";
            EXPECT_GT(description.bottom - description.top, 6) << "a description";
            EXPECT_LT(description.bottom, height - kBevel - 1) << "the description whole inside the button";
            // The picture: what differs from the face in the square left of the texts, clear of the
            // bevel on every side.
            const RECT picture = InkBounds(button, {kBevel, kBevel, height - 1, height - kBevel},
                                           [&](uint32_t pixel) { return pixel != face; });
            if (kButtons[i] == kWithoutPicture) {
                EXPECT_LT(picture.right, picture.left) << "no picture";
                continue;
            }
            EXPECT_GT(picture.right - picture.left, 16) << "a picture";
            EXPECT_GT(picture.top, kBevel);
            EXPECT_LT(picture.bottom, height - kBevel - 1) << "the picture whole";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Printers, SheetStatesInLanguage, testing::ValuesIn(kPrinterLanguages),
                         [](const testing::TestParamInfo<PrinterLanguage>& info) { return std::string(info.param.name); });

// The info marker beside a greyed control sits clear of the other controls the page shows: with
// Pages per sheet ticked the page orders' list appears beside the greyed stamp buttons, and the
// marker of the one that has a reason moves off the list's corner.
TEST_F(SheetStates, TheGreyedMarkerKeepsClearOfTheControlsShown) {
    constexpr int kLayoutTab = 2, kPagesPerSheet = 2082;
    constexpr DWORD kMarkerStyle = 0x5081000E;
    int markers = -1;
    std::vector<std::string> cut;
    OnDocumentSheet([&](HWND sheet) {
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kLayoutTab));
        machine::PumpMessages();
        HWND layout = CurrentPage(sheet);
        SendMessageW(GetDlgItem(layout, kPagesPerSheet), BM_CLICK, 0, 0);
        machine::PumpMessages();
        Picture(layout, "marker_beside_page_orders");
        const auto page = machine::DescribeWindow(layout);
        ASSERT_TRUE(page);
        markers = 0;
        for (HWND marker : page->children) {
            const auto record = machine::DescribeWindow(marker);
            if (!record || record->style != kMarkerStyle || !IsWindowVisible(marker)) continue;
            ++markers;
            const RECT& at = record->rect;
            for (HWND other : page->children) {
                const auto shown = machine::DescribeWindow(other);
                if (other == marker || !shown || !IsWindowVisible(other)) continue;
                const RECT& r = shown->rect;
                const bool overlaps = r.left < at.right && at.left < r.right && r.top < at.bottom && at.top < r.bottom;
                const bool encloses = r.left <= at.left && r.top <= at.top && at.right <= r.right && at.bottom <= r.bottom;
                if (overlaps && !encloses) cut.push_back(std::to_string(shown->id));
            }
        }
    });
    EXPECT_GT(markers, 0) << "a greyed control with a reason shows its marker";
    EXPECT_EQ(cut, std::vector<std::string>{}) << "controls that cut into a marker";
}

// The info marker's picture sits in the middle of its box, not over the box's top left corner: the
// greyed "Delete stamp" button of the Layout page has one.
TEST_F(SheetStates, TheGreyedMarkersPictureSitsInTheMiddleOfItsBox) {
    constexpr int kLayoutTab = 2;
    constexpr DWORD kMarkerStyle = 0x5081000E;
    int markers = 0;
    OnDocumentSheet([&](HWND sheet) {
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kLayoutTab));
        machine::PumpMessages();
        const auto page = machine::DescribeWindow(CurrentPage(sheet));
        ASSERT_TRUE(page);
        for (HWND marker : page->children) {
            const auto record = machine::DescribeWindow(marker);
            if (!record || record->style != kMarkerStyle || !IsWindowVisible(marker)) continue;
            ++markers;
            HBITMAP picture = machine::PaintWindowPicture(marker);
            ASSERT_NE(picture, nullptr);
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ previous = SelectObject(dc, picture);
            const int width = record->rect.right - record->rect.left, height = record->rect.bottom - record->rect.top;
            // The marker's blue disc, by its extent.
            int left = width, top = height, right = -1, bottom = -1;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const COLORREF pixel = GetPixel(dc, x, y);
                    if (GetBValue(pixel) < GetRValue(pixel) + 64) continue;
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            }
            SelectObject(dc, previous);
            DeleteDC(dc);
            DeleteObject(picture);
            ASSERT_GE(right, 0) << "the marker shows its picture";
            EXPECT_LE(std::abs(left - (width - 1 - right)), 1) << "left " << left << ", right " << right;
            EXPECT_LE(std::abs(top - (height - 1 - bottom)), 1) << "top " << top << ", bottom " << bottom;
        }
    });
    EXPECT_GT(markers, 0) << "a greyed control with a reason shows its marker";
}

// The Margin dialog's font size slider, greyed with its label and field, shows greyed signs on its
// buttons: no black is left on it.
TEST_F(SheetStates, AGreyedSliderShowsGreyedSigns) {
    constexpr int kLayoutTab = 2, kMarginCheck = 2094, kMarginButton = 2099, kSizeSlider = 2466, kSizeField = 2465;
    bool opened = false, sliderEnabled = true, fieldEnabled = true;
    int black = -1, drawn = 0;
    OnDocumentSheet([&](HWND sheet) {
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kLayoutTab));
        machine::PumpMessages();
        HWND layout = CurrentPage(sheet);
        SendMessageW(GetDlgItem(layout, kMarginCheck), BM_CLICK, 0, 0);
        machine::PumpMessages();
        machine::ScriptDialogActions({[&](HWND dialog) {
            opened = true;
            machine::PumpMessages();
            HWND slider = GetDlgItem(dialog, kSizeSlider);
            sliderEnabled = IsWindowEnabled(slider) != FALSE;
            fieldEnabled = IsWindowEnabled(GetDlgItem(dialog, kSizeField)) != FALSE;
            RECT client{};
            GetClientRect(slider, &client);
            HBITMAP picture = machine::PaintWindowPicture(slider);
            ASSERT_NE(picture, nullptr);
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ previous = SelectObject(dc, picture);
            black = 0;
            for (int y = 0; y < client.bottom; ++y) {
                for (int x = 0; x < client.right; ++x) {
                    const COLORREF pixel = GetPixel(dc, x, y);
                    black += pixel == RGB(0, 0, 0);
                    drawn += pixel != GetPixel(dc, 0, 0);
                }
            }
            SelectObject(dc, previous);
            DeleteDC(dc);
            DeleteObject(picture);
            SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }});
        SendMessageW(GetDlgItem(layout, kMarginButton), BM_CLICK, 0, 0);
        machine::ClearDialogActions();
    });
    ASSERT_TRUE(opened);
    EXPECT_FALSE(fieldEnabled) << "the size field is greyed";
    EXPECT_FALSE(sliderEnabled) << "so is its slider";
    EXPECT_GT(drawn, 0) << "the slider is drawn";
    EXPECT_EQ(black, 0) << "black ink on a greyed slider";
}

// The gamma dialog's "Light" and "Dark" name the two ends of each slider: "Dark" ends where the
// sliders end, in both languages.
TEST_P(SheetStatesInLanguage, TheGammaSlidersDarkEndIsNamedAtTheirEnd) {
    constexpr int kSetupTab = 0, kInitialSettings = 2004, kGammaButton = 2164, kDarkLabel = 2562, kCyanSlider = 2570;
    bool opened = false;
    RECT slider{}, label{};
    int inkRight = -1;
    OnDocumentSheet([&](HWND sheet) {
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kSetupTab));
        machine::PumpMessages();
        machine::ScriptDialogActions({[&](HWND initial) {
            machine::PumpMessages();
            machine::ScriptDialogActions({[&](HWND gamma) {
                opened = true;
                machine::PumpMessages();
                HWND dark = GetDlgItem(gamma, kDarkLabel);
                GetWindowRect(GetDlgItem(gamma, kCyanSlider), &slider);
                GetWindowRect(dark, &label);
                RECT dialog{};
                GetWindowRect(gamma, &dialog);
                // The dialog as the user sees it, read over the label's box.
                HBITMAP picture = machine::PaintWindowPicture(gamma);
                ASSERT_NE(picture, nullptr);
                HDC dc = CreateCompatibleDC(nullptr);
                HGDIOBJ previous = SelectObject(dc, picture);
                for (int y = label.top; y < label.bottom; ++y) {
                    for (int x = label.left; x < label.right; ++x) {
                        const COLORREF pixel = GetPixel(dc, x - dialog.left, y - dialog.top);
                        if (GetRValue(pixel) < 128 && GetGValue(pixel) < 128 && GetBValue(pixel) < 128) {
                            inkRight = std::max(inkRight, static_cast<int>(x - label.left));
                        }
                    }
                }
                SelectObject(dc, previous);
                DeleteDC(dc);
                DeleteObject(picture);
                SendMessageW(gamma, WM_COMMAND, IDCANCEL, 0);
            }});
            SendMessageW(GetDlgItem(initial, kGammaButton), BM_CLICK, 0, 0);
            SendMessageW(initial, WM_COMMAND, IDCANCEL, 0);
        }});
        SendMessageW(GetDlgItem(CurrentPage(sheet), kInitialSettings), BM_CLICK, 0, 0);
        machine::ClearDialogActions();
    });
    ASSERT_TRUE(opened);
    ASSERT_GE(inkRight, 0) << "the label shows its word";
    EXPECT_LE(slider.right - (label.left + inkRight + 1), 3) << "the word ends where the slider ends";
    EXPECT_GE(slider.right - (label.left + inkRight + 1), 0) << "and not past it";
}

// The rows of a list are whole inside it: the list is as high as its rows, or higher.
void ExpectRowsWhole(HWND page, int list) {
    HWND window = GetDlgItem(page, list);
    RECT client{};
    GetClientRect(window, &client);
    const LRESULT rows = SendMessageW(window, LB_GETCOUNT, 0, 0);
    const LRESULT height = SendMessageW(window, LB_GETITEMHEIGHT, 0, 0);
    EXPECT_GT(rows, 0) << list;
    EXPECT_LE(rows * height, client.bottom - client.top) << "list " << list << ": a row cut off";
}

// The Custom Paper Size dialog's list of the ten stored sizes shows six of them whole, and its scroll
// bar's thumb is as long as that share of the track (it was eight pixels under three rows).
TEST_F(SheetStates, TheStoredSizesListShowsSixWholeRowsAndAThumbToGrip) {
    constexpr int kSetupTab = 0, kInitialSettings = 2004, kCustomSizes = 2153, kSizeList = 2314;
    constexpr int kArrow = 17;  // the scroll bar's arrow buttons
    bool opened = false;
    LRESULT rows = 0, rowHeight = 0;
    RECT client{};
    int thumb = 0;
    OnDocumentSheet([&](HWND sheet) {
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kSetupTab));
        machine::PumpMessages();
        machine::ScriptDialogActions({[&](HWND initial) {
            machine::PumpMessages();
            machine::ScriptDialogActions({[&](HWND sizes) {
                opened = true;
                machine::PumpMessages();
                HWND list = GetDlgItem(sizes, kSizeList);
                rows = SendMessageW(list, LB_GETCOUNT, 0, 0);
                rowHeight = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
                GetClientRect(list, &client);
                RECT at{};
                GetWindowRect(list, &at);
                HBITMAP picture = machine::PaintWindowPicture(list);
                ASSERT_NE(picture, nullptr);
                HDC dc = CreateCompatibleDC(nullptr);
                HGDIOBJ previous = SelectObject(dc, picture);
                // Down the middle of the bar between its arrows: the white track, and the thumb.
                const int x = at.right - at.left - 1 - kArrow / 2;
                for (int y = kArrow + 2; y < at.bottom - at.top - kArrow - 2; ++y) thumb += GetPixel(dc, x, y) != RGB(255, 255, 255);
                SelectObject(dc, previous);
                DeleteDC(dc);
                DeleteObject(picture);
                SendMessageW(sizes, WM_COMMAND, IDCANCEL, 0);
            }});
            SendMessageW(GetDlgItem(initial, kCustomSizes), BM_CLICK, 0, 0);
            SendMessageW(initial, WM_COMMAND, IDCANCEL, 0);
        }});
        SendMessageW(GetDlgItem(CurrentPage(sheet), kInitialSettings), BM_CLICK, 0, 0);
        machine::ClearDialogActions();
    });
    ASSERT_TRUE(opened);
    ASSERT_EQ(rows, 10);
    ASSERT_GT(rowHeight, 0);
    EXPECT_GE((client.bottom - client.top) / rowHeight, 6) << "whole rows shown";
    EXPECT_LE((client.bottom - client.top) % rowHeight, 3) << "no row cut in half at the bottom";
    EXPECT_GE(thumb, 30) << "the thumb's length in pixels";
}

// The dark ink inside a list of the page's picture: the lines of its rows' pictures.
size_t InkInList(const test::PngPicture& picture, HWND page, int list) {
    RECT pageAt{}, at{};
    GetWindowRect(page, &pageAt);
    GetWindowRect(GetDlgItem(page, list), &at);
    const RECT inside = {at.left - pageAt.left + 2, at.top - pageAt.top + 2, at.right - pageAt.left - 2,
                         at.bottom - pageAt.top - 2};
    size_t ink = 0;
    for (int y = inside.top; y < inside.bottom; ++y) {
        for (int x = inside.left; x < inside.right; ++x) ink += Dark(picture.At(x, y)) ? 1 : 0;
    }
    return ink;
}

// The Layout page's picture lists show each row as its option's picture, whole. In portrait the
// binding edges are greyed until Two-sided is ticked. Landscape chosen on the Paper page, the page
// orders and binding edges show in lists of their own with the current choice selected, and the
// preset field names no preset: the settings are no longer those of the preset.
TEST_F(SheetStates, TheLayoutListsShowTheirPicturesWhole) {
    constexpr int kLayoutTab = 2, kLandscape = 2043, kPagesPerSheet = 2082, kTwoSided = 2092, kPresetName = 2023;
    constexpr int kPortraitEdges = 2086, kLandscapeOrders = 2097, kLandscapeEdges = 2098;
    const auto click = [](HWND page, int control) {
        SendMessageW(GetDlgItem(page, control), BM_CLICK, 0, 0);
        machine::PumpMessages();
    };
    OnDocumentSheet([&](HWND sheet) {
        HWND tabs = GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL);
        ASSERT_TRUE(machine::SelectTab(tabs, kLayoutTab));
        machine::PumpMessages();
        HWND layout = CurrentPage(sheet);
        EXPECT_TRUE(Shown(layout, kPortraitEdges));
        EXPECT_FALSE(Enabled(layout, kPortraitEdges)) << "greyed while Two-sided is unticked";
        click(layout, kTwoSided);
        EXPECT_TRUE(Enabled(layout, kPortraitEdges));
        ExpectRowsWhole(layout, kPortraitEdges);

        ASSERT_TRUE(machine::SelectTab(tabs, kPaperTab));
        machine::PumpMessages();
        click(CurrentPage(sheet), kLandscape);
        ASSERT_TRUE(machine::SelectTab(tabs, kLayoutTab));
        machine::PumpMessages();
        layout = CurrentPage(sheet);
        EXPECT_EQ(SendMessageW(GetDlgItem(layout, kPresetName), CB_GETCURSEL, 0, 0), CB_ERR) << "no preset named";
        click(layout, kPagesPerSheet);
        const std::optional<test::PngPicture> picture = Picture(layout, "layout_lists_landscape");
        ASSERT_TRUE(picture);
        for (int list : {kLandscapeOrders, kLandscapeEdges}) {
            SCOPED_TRACE(list);
            EXPECT_TRUE(Shown(layout, list));
            EXPECT_TRUE(Enabled(layout, list));
            EXPECT_NE(SendMessageW(GetDlgItem(layout, list), LB_GETCURSEL, 0, 0), LB_ERR) << "the current choice";
            ExpectRowsWhole(layout, list);
            EXPECT_GT(InkInList(*picture, layout, list), 50u) << "the rows' pictures";
        }
    });
}

// The Layout page's labels grey with the lists they name: "Page order:" with the pages-per-sheet
// choice while Pages per sheet is unticked, "Binding edge:" with the binding edges while Two-sided is
// unticked, in portrait and, landscape chosen on the Paper page, with the landscape edges.
TEST_F(SheetStates, TheLayoutLabelsGreyWithTheirLists) {
    constexpr int kLayoutTab = 2, kLandscape = 2043, kPagesPerSheet = 2082, kTwoSided = 2092;
    constexpr int kOrderLabel = 2081, kPageKinds = 2083, kEdgeLabel = 2093;
    struct Case {
        const char* orientation;
        int edges;
    };
    const auto click = [](HWND page, int control) {
        SendMessageW(GetDlgItem(page, control), BM_CLICK, 0, 0);
        machine::PumpMessages();
    };
    OnDocumentSheet([&](HWND sheet) {
        HWND tabs = GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL);
        for (const Case& c : {Case{"portrait", 2086}, Case{"landscape", 2098}}) {
            SCOPED_TRACE(c.orientation);
            if (c.edges == 2098) {
                ASSERT_TRUE(machine::SelectTab(tabs, kPaperTab));
                machine::PumpMessages();
                click(CurrentPage(sheet), kLandscape);
            }
            ASSERT_TRUE(machine::SelectTab(tabs, kLayoutTab));
            machine::PumpMessages();
            HWND layout = CurrentPage(sheet);
            ASSERT_TRUE(Shown(layout, c.edges));
            // Unticked, ticked, and unticked again.
            for (int step = 0; step < 3; ++step) {
                const bool ticked = step == 1;
                SCOPED_TRACE(ticked ? "ticked" : "unticked");
                EXPECT_EQ(Enabled(layout, kPageKinds), ticked);
                EXPECT_EQ(Enabled(layout, kOrderLabel), ticked);
                EXPECT_EQ(Enabled(layout, c.edges), ticked);
                EXPECT_EQ(Enabled(layout, kEdgeLabel), ticked);
                if (step == 2) break;
                click(layout, kPagesPerSheet);
                click(layout, kTwoSided);
            }
        }
    });
}

// Scale off: the scale type and the three scale fields are greyed; ticking Scale brings back the type
// and the percentage, each direction apart the two direction fields, and unticking it greys them all
// again.
TEST_F(SheetStates, TheScaleFieldsFollowTheScaleBox) {
    constexpr int kScale = 2052, kScaleType = 2059, kPercent = 2063, kVertical = 2065, kHorizontal = 2067;
    constexpr LRESULT kApart = 63;  // the scale type's option: each direction apart
    OnDocumentSheet([&](HWND sheet) {
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kPaperTab));
        machine::PumpMessages();
        HWND paper = CurrentPage(sheet);
        for (int field : {kScaleType, kPercent, kVertical, kHorizontal}) EXPECT_FALSE(Enabled(paper, field)) << field;
        SendMessageW(GetDlgItem(paper, kScale), BM_CLICK, 0, 0);
        machine::PumpMessages();
        EXPECT_TRUE(Enabled(paper, kScaleType));
        EXPECT_TRUE(Enabled(paper, kPercent));
        EXPECT_FALSE(Enabled(paper, kVertical)) << "one percentage for both directions";
        // Each direction apart (its dialog accepted): the two direction fields take over.
        machine::ScriptDialogActions({[](HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDOK, 0); }});
        HWND types = GetDlgItem(paper, kScaleType);
        int apart = 0;
        while (apart < SendMessageW(types, CB_GETCOUNT, 0, 0) && SendMessageW(types, CB_GETITEMDATA, apart, 0) != kApart)
            ++apart;
        ASSERT_TRUE(machine::ChooseListItem(types, apart));
        machine::PumpMessages();
        machine::ClearDialogActions();
        EXPECT_TRUE(Enabled(paper, kVertical));
        EXPECT_TRUE(Enabled(paper, kHorizontal));
        SendMessageW(GetDlgItem(paper, kScale), BM_CLICK, 0, 0);
        machine::PumpMessages();
        for (int field : {kScaleType, kPercent, kVertical, kHorizontal}) EXPECT_FALSE(Enabled(paper, field)) << field;
    });
}

// Tray 2 taken out of the installed options: its row of the tray table goes; put back, it returns.
// The printer's device does not answer, so what the user sets is what the printer keeps (a device
// that answers is asked each time the sheet opens).
TEST_F(SheetStates, TheTray2RowFollowsTheInstalledOptions) {
    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\WINDOWS\\system32\\TavlDevices.ini",
                                       "[TAVL Office 5000]\r\nModel=TAVL Office 5000\r\nAnswer=fail\r\n"));
    constexpr int kOptions = 2123, kTray2Row = 0;
    constexpr int kTray2Frame = 2125, kTray2Label = 2127, kTray2Size = 2131, kTray2Media = 2133;
    std::vector<int> shownInstalled, shownRemoved, shownBack;
    const auto shownRow = [](HWND page) {
        std::vector<int> shown;
        for (int control : {kTray2Frame, kTray2Label, kTray2Size, kTray2Media}) {
            if (Shown(page, control)) shown.push_back(control);
        }
        return shown;
    };
    RunDeviceSheet({[&](HWND sheet) {
        machine::PumpMessages();
        HWND page = CurrentPage(sheet);
        HWND options = GetDlgItem(page, kOptions);
        shownInstalled = shownRow(page);
        Picture(page, "tray2_installed");
        ASSERT_TRUE(machine::ChooseListItem(options, kTray2Row));
        ASSERT_TRUE(machine::PressKey(options, VK_SPACE));
        machine::PumpMessages();
        shownRemoved = shownRow(page);
        Picture(page, "tray2_removed");
        ASSERT_TRUE(machine::PressKey(options, VK_SPACE));
        machine::PumpMessages();
        shownBack = shownRow(page);
        SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    }});
    const std::vector<int> wholeRow = {kTray2Frame, kTray2Label, kTray2Size, kTray2Media};
    EXPECT_EQ(shownInstalled, wholeRow);
    EXPECT_EQ(shownRemoved, std::vector<int>{});
    EXPECT_EQ(shownBack, wholeRow);

    // Taken out and kept with OK: the sheet opens without the row.
    std::vector<int> shownReopened = {-1};
    RunDeviceSheet({[&](HWND sheet) {
        machine::PumpMessages();
        HWND page = CurrentPage(sheet);
        ASSERT_TRUE(machine::ChooseListItem(GetDlgItem(page, kOptions), kTray2Row));
        ASSERT_TRUE(machine::PressKey(GetDlgItem(page, kOptions), VK_SPACE));
        machine::PumpMessages();
        SendMessageW(GetDlgItem(sheet, IDOK), BM_CLICK, 0, 0);
    }});
    RunDeviceSheet({[&](HWND sheet) {
        machine::PumpMessages();
        HWND page = CurrentPage(sheet);
        shownReopened = shownRow(page);
        Picture(page, "tray2_reopened");
        SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    }});
    EXPECT_EQ(shownReopened, std::vector<int>{});
}

// A printer its driver has set up shows on "Options" the papers the model puts in its trays, plain
// A4 in Tray 1 and plain A3 in Tray 2, and under the tray table the printer's default media.
TEST_F(SheetStates, ANewPrinterShowsItsTraysPapersAndItsDefaultMedia) {
    constexpr int kDefaultMedia = 2135;
    constexpr LRESULT kA4 = 41, kA3 = 40, kPlainPaper = 10;  // the rows' option values
    const struct {
        int combo;
        LRESULT shown;
    } trays[] = {{2130, kA4}, {2131, kA3}, {2132, kPlainPaper}, {2133, kPlainPaper}};
    std::vector<LRESULT> shown;
    std::u16string defaultMedia;
    RunDeviceSheet({[&](HWND sheet) {
        machine::PumpMessages();
        HWND page = CurrentPage(sheet);
        for (const auto& tray : trays) {
            HWND combo = GetDlgItem(page, tray.combo);
            shown.push_back(SendMessageW(combo, CB_GETITEMDATA, SendMessageW(combo, CB_GETCURSEL, 0, 0), 0));
        }
        WCHAR text[64] = {};
        GetWindowTextW(GetDlgItem(page, kDefaultMedia), text, 64);
        defaultMedia = text;
        SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    }});
    ASSERT_EQ(shown.size(), std::size(trays));
    for (size_t at = 0; at < shown.size(); ++at) EXPECT_EQ(shown[at], trays[at].shown) << "combo " << trays[at].combo;
    EXPECT_EQ(defaultMedia, u"Plain Paper");
}

// The mean of one channel (16 red, 8 green, 0 blue) over the picture.
double MeanChannel(const test::PngPicture& picture, int shift) {
    double sum = 0;
    for (uint32_t pixel : picture.pixels) sum += (pixel >> shift) & 0xFF;
    return sum / static_cast<double>(picture.pixels.size());
}

// The sliders of the colour balance page, moved as a user drags them, recolour the sample above them:
// brightness lightens it, more red reddens it, the Darker button darkens it again, and red typed into
// its field reddens it while the user types.
TEST_F(SheetStates, TheColourSampleFollowsTheBalanceSliders) {
    constexpr int kUserDefined = 2015, kQualitySettings = 2017, kBalanceTab = 1;
    constexpr int kSample = 2241, kBrightness = 2244, kRed = 2253, kRedField = 2252, kDarker = 2258;
    constexpr int kRed8 = 16, kGreen8 = 8;
    std::optional<test::PngPicture> start, brighter, redder, darker, typed;
    OnDocumentSheet([&](HWND sheet) {
        HWND setup = CurrentPage(sheet);
        SendMessageW(GetDlgItem(setup, kUserDefined), BM_CLICK, 0, 0);
        machine::PumpMessages();
        bool opened = false;
        machine::ScriptDialogActions({[&](HWND quality) {
            opened = true;
            ASSERT_TRUE(machine::SelectTab(GetDlgItem(quality, IDC_PROPSHEET_TABCONTROL), kBalanceTab));
            machine::PumpMessages();
            HWND balance = CurrentPage(quality);
            HWND sample = GetDlgItem(balance, kSample);
            const auto drag = [&](int slider, int position) {
                HWND bar = GetDlgItem(balance, slider);
                ASSERT_TRUE(machine::Scroll(bar, SB_THUMBTRACK, position));
                ASSERT_TRUE(machine::Scroll(bar, SB_THUMBPOSITION, position));
                ASSERT_TRUE(machine::Scroll(bar, SB_ENDSCROLL, 0));
                machine::PumpMessages();
            };
            start = Picture(sample, "colour_sample");
            drag(kBrightness, 50);
            brighter = Picture(sample, "colour_sample_brighter");
            drag(kBrightness, 0);
            drag(kRed, 50);
            redder = Picture(sample, "colour_sample_redder");
            drag(kRed, 0);
            for (int press = 0; press < 5; ++press) SendMessageW(GetDlgItem(balance, kDarker), BM_CLICK, 0, 0);
            machine::PumpMessages();
            darker = Picture(sample, "colour_sample_darker");
            // Red typed into its field: the sample takes it while the user types.
            HWND redField = GetDlgItem(balance, kRedField);
            ASSERT_TRUE(machine::FocusControl(redField));
            SendMessageW(redField, EM_SETSEL, 0, -1);
            for (UINT key : {UINT{VK_BACK}, UINT{'5'}, UINT{'0'}}) ASSERT_TRUE(machine::PressKey(redField, key));
            machine::PumpMessages();
            typed = Picture(sample, "colour_sample_typed");
            SendMessageW(quality, WM_COMMAND, IDCANCEL, 0);
        }});
        SendMessageW(GetDlgItem(setup, kQualitySettings), BM_CLICK, 0, 0);
        machine::ClearDialogActions();
        EXPECT_TRUE(opened);
    });
    ASSERT_TRUE(start && brighter && redder && darker);
    const auto lightness = [](const test::PngPicture& picture) {
        return MeanChannel(picture, 16) + MeanChannel(picture, 8) + MeanChannel(picture, 0);
    };
    EXPECT_GT(lightness(*brighter), lightness(*start) + 30) << "lighter";
    EXPECT_GT(MeanChannel(*redder, kRed8) - MeanChannel(*redder, kGreen8),
              MeanChannel(*start, kRed8) - MeanChannel(*start, kGreen8) + 10) << "redder";
    EXPECT_LT(lightness(*darker), lightness(*start) - 10) << "darker";
    EXPECT_GT(MeanChannel(*typed, kRed8) - MeanChannel(*typed, kGreen8),
              MeanChannel(*darker, kRed8) - MeanChannel(*darker, kGreen8) + 10) << "typed";
}

// The mouse resting on a control with a hint: after a second the hint shows, painted on its window as
// black text on a pale yellow face.
TEST_F(SheetStates, TheHintShowsItsTextOnAPaleFace) {
    constexpr int kScale = 2052;
    constexpr uint32_t kHintFace = 0xFFFFD8;  // as the PNG holds it: red, green, blue
    std::optional<test::PngPicture> hint;
    OnDocumentSheet([&](HWND sheet) {
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kPaperTab));
        machine::PumpMessages();
        HWND scale = GetDlgItem(CurrentPage(sheet), kScale);
        ASSERT_TRUE(machine::FocusControl(scale));
        RECT box{};
        GetWindowRect(scale, &box);
        const POINT middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        machine::SetCursorPosition(middle);
        SendMessageW(scale, WM_NCHITTEST, 0, MAKELPARAM(middle.x, middle.y));
        machine::AdvanceClock(1000);
        machine::PumpMessages();
        HWND popup = FindWindowW(u"Static", nullptr);
        ASSERT_NE(popup, nullptr) << "a hint window";
        EXPECT_TRUE(IsWindowVisible(popup));
        hint = Picture(popup, "hint");
    });
    ASSERT_TRUE(hint);
    const size_t face = static_cast<size_t>(std::count(hint->pixels.begin(), hint->pixels.end(), kHintFace));
    const size_t ink = static_cast<size_t>(std::count_if(hint->pixels.begin(), hint->pixels.end(), [](uint32_t pixel) {
        return ((pixel >> 16) & 0xFF) < 96 && ((pixel >> 8) & 0xFF) < 96 && (pixel & 0xFF) < 96;
    }));
    EXPECT_GT(face, hint->pixels.size() / 2) << "the pale face fills the hint";
    EXPECT_GT(ink, 20u) << "the text";
    EXPECT_LT(ink, hint->pixels.size() / 3) << "not a black box";
}

}  // namespace
}  // namespace tavl
