// Every page of both sheets of the sample printer, and every dialog a control of them opens, reached
// as a user reaches them (a tab chosen, a box ticked, a row of a list picked, a button clicked), for
// an English and a Japanese printer: no list, drop-down or field the user sees is empty, every
// drop-down and every choice of radio buttons shows its current value, every label that ends in a
// colon has its value beside it, and every button says what it does. Each page and
// dialog is drawn as "<name>_<language>.png" (a sheet's pages as "<name>_<language>_<n>.png") into
// TAVL_PICTURE_DIR when that is set, and compared with the reviewed picture of that name in golden/,
// within a tolerance for the font renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/context/context_cache.h"
#include "common/devmode/devmode_layout.h"
#include "platform/base/wide_string.h"
#include "platform/dialogs/compstui.h"
#include "platform/dialogs/prsht.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/machine/machine_control.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_picture_control.h"
#include "support/png_reading.h"
#include "support/sheet_control_ids.h"
#include "support/window_text.h"
#include "ui2k/sample_printer_fixture.h"

namespace tavl {
namespace {

using test::CurrentPage;
using test::kEditStamp;
using test::kInitialSettings;
using test::kLandscapeRadio;
using test::kLayoutTab;
using test::kMarginButton;
using test::kMarginCheck;
using test::kOutputSize;
using test::kPaperTab;
using test::kPrintMethod;
using test::kSetupTab;
using test::kStampCheck;
using test::kTextCheck;
using test::kTextForm;
using test::kUtilityTab;

// The printer's language: the language of the machine it is installed on.
struct Language {
    const char* name;
    setup::MachineLanguage machine;
};
const Language kLanguages[] = {{"english", setup::MachineLanguage::English},
                               {"japanese", setup::MachineLanguage::Japanese}};
void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

// One thing the user does on a page or dialog: clicks the control, or, given an option, picks the
// row of the list whose item data is that option.
constexpr LONG_PTR kClick = -1;
struct Step {
    int control;
    LONG_PTR option = kClick;
};

// A dialog reached from the one before: what the user does there, the last step opening the
// dialog with this (English) caption.
struct Hop {
    std::vector<Step> steps;
    std::u16string caption;
};

// The way to a dialog from a page of the document sheet, and the controls of that dialog left out
// of the look (each list of them says why). The name also names the dialog's picture.
struct Route {
    const char* name;
    int tab;
    std::vector<Hop> hops;
    std::vector<int> leftOut;
};

std::u16string Text(HWND window) { return test::WindowText(window); }

bool Contains(const std::vector<int>& ids, int id) {
    for (int each : ids) {
        if (each == id) return true;
    }
    return false;
}

bool HasJapanese(const std::u16string& text) {
    for (char16_t c : text) {
        if (c >= 0x3000) return true;
    }
    return false;
}

// A picture's file name made of a route's name: "Maintenance, Load" is "maintenance_load".
std::string FileStem(const std::string& name) {
    std::string stem;
    for (char c : name) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (c >= 'A' && c <= 'Z') {
            stem += static_cast<char>(c - 'A' + 'a');
        } else if (kept) {
            stem += c;
        } else if (!stem.empty() && stem.back() != '_') {
            stem += '_';
        }
    }
    return stem;
}

// A static label that names the value beside it ("Range:", "Print box:").
bool IsValueLabel(const machine::WindowRecord& control) {
    if (control.className != u"Static" || control.text.empty()) return false;
    const char16_t last = control.text.back();
    return last == u':' || last == u'\uFF1A';
}

constexpr DWORD kStaticKind = 0x1F;  // SS_TYPEMASK
constexpr DWORD kStaticIcon = 0x03, kStaticOwnerDrawn = 0x0D, kStaticBitmap = 0x0E;
constexpr DWORD kStaticFrames[] = {0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x10, 0x11, 0x12};

// Whether the control shows the user something: a drop-down's or list's rows, a field's, label's or
// button's text, a picture, a slider or scroll bar; the field with the focus too.
bool ShowsSomething(HWND window, const machine::WindowRecord& control) {
    if (!IsWindowVisible(window)) return false;
    if (control.className == u"ComboBox") return SendMessageW(window, CB_GETCOUNT, 0, 0) > 0;
    if (control.className == u"ListBox") return SendMessageW(window, LB_GETCOUNT, 0, 0) > 0;
    if (control.className == TRACKBAR_CLASSW || control.className == u"ScrollBar") return true;
    const DWORD kind = control.style & kStaticKind;
    if (control.className == u"Static" && (kind == kStaticIcon || kind == kStaticOwnerDrawn || kind == kStaticBitmap)) {
        return true;
    }
    return !control.text.empty() && control.text != u"...";
}

bool IsGroupBox(const machine::WindowRecord& control) {
    return control.className == u"Button" && (control.style & BS_TYPEMASK) == BS_GROUPBOX;
}

// A drop-down whose rows the user can only pick from: it always shows the current value.
bool IsDropDownList(const machine::WindowRecord& control) {
    return control.className == u"ComboBox" && (control.style & 0x3u) == CBS_DROPDOWNLIST;
}

bool IsRadioButton(const machine::WindowRecord& control) {
    const DWORD kind = control.style & BS_TYPEMASK;
    return control.className == u"Button" && (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON);
}

// How far right of its label a value may start on the label's row, in pixels.
constexpr int kBesideGap = 40;

struct Child {
    HWND window;
    machine::WindowRecord record;
};

// Whether one shown radio button of the group of the child at `at` is ticked: a choice always
// shows the current value.
bool GroupHasTickedRadio(const std::vector<Child>& shown, const std::vector<int>& groups, size_t at) {
    for (size_t other = 0; other < shown.size(); ++other) {
        if (groups[other] != groups[at] || !IsRadioButton(shown[other].record)) continue;
        if (SendMessageW(shown[other].window, BM_GETCHECK, 0, 0) == BST_CHECKED) return true;
    }
    return false;
}

// The control a label ending in a colon names: the one just below it (a label above its field, or a
// column's heading), or else the nearest one on its row to its right. Other labels and frames are passed over: a label
// whose row and room below hold neither has no value.
const Child* ValueOf(const Child& label, const std::vector<Child>& children) {
    const RECT& at = label.record.rect;
    const int height = at.bottom - at.top;
    const Child* right = nullptr;
    const Child* below = nullptr;
    for (const Child& other : children) {
        const RECT& r = other.record.rect;
        const DWORD kind = other.record.style & kStaticKind;
        const bool frame = IsGroupBox(other.record) ||
                           (other.record.className == u"Static" &&
                            std::find(std::begin(kStaticFrames), std::end(kStaticFrames), kind) != std::end(kStaticFrames));
        if (&other == &label || IsValueLabel(other.record) || frame) continue;
        const int middle = (at.top + at.bottom) / 2;
        if (r.left >= at.right - 2 && r.left <= at.right + kBesideGap && r.top <= middle && r.bottom >= middle) {
            if (!right || r.left < right->record.rect.left) right = &other;
        } else if (r.top >= at.bottom - 2 && r.top <= at.bottom + height && r.left < at.right && r.right > at.left) {
            if (!below || r.top < below->record.rect.top) below = &other;
        }
    }
    return below ? below : right;
}

// Faults the pictures show that are not mended yet, each with its reason: the check passes over the
// control on the pictures whose names start so (control 0: the whole picture), and says so.
struct KnownGap {
    const char* pictures;
    int control;
    const char* reason;
};
const std::vector<KnownGap> kKnownGaps = {};

const KnownGap* GapOf(const std::string& picture, int control) {
    for (const KnownGap& gap : kKnownGaps) {
        if (picture.rfind(gap.pictures, 0) == 0 && (gap.control == 0 || gap.control == control)) return &gap;
    }
    return nullptr;
}

bool PassedOver(const std::string& picture, int control) {
    const KnownGap* gap = GapOf(picture, control);
    if (gap) std::printf("known gap in %s, control %d: %s\n", picture.c_str(), control, gap->reason);
    return gap != nullptr;
}

// The window's visible children: lists and drop-downs hold rows, fields hold text, buttons have
// their labels (a "..." button the label in front of it; a group box is a frame, which may go
// without a caption under a label of its own), and a label ending in a colon has its value
// showing something.
void ExpectFilled(HWND window, const std::string& where, const std::vector<int>& leftOut = {}) {
    const auto record = machine::DescribeWindow(window);
    ASSERT_TRUE(record) << where;
    std::vector<Child> shown;
    std::vector<HWND> fronts;  // the sibling in front of each shown child
    std::vector<int> groups;   // the group (counted from WS_GROUP to WS_GROUP) of each shown child
    HWND before = nullptr;
    int group = 0;
    for (HWND child : record->children) {
        const HWND front = std::exchange(before, child);
        auto control = machine::DescribeWindow(child);
        if (control && (control->style & WS_GROUP)) ++group;
        if (!control || !IsWindowVisible(child)) continue;
        shown.push_back({child, std::move(*control)});
        fronts.push_back(front);
        groups.push_back(group);
    }
    EXPECT_FALSE(shown.empty()) << where << " shows nothing";
    for (size_t at = 0; at < shown.size(); ++at) {
        const Child& child = shown[at];
        const machine::WindowRecord& control = child.record;
        if (Contains(leftOut, control.id) || PassedOver(where, control.id)) continue;
        SCOPED_TRACE(where + ", control " + std::to_string(control.id));
        if (control.className == u"ComboBox" || control.className == u"ListBox") {
            EXPECT_TRUE(ShowsSomething(child.window, control)) << "an empty list";
            if (IsDropDownList(control)) {
                EXPECT_NE(SendMessageW(child.window, CB_GETCURSEL, 0, 0), CB_ERR) << "a drop-down without its value";
            }
        } else if (IsRadioButton(control)) {
            EXPECT_TRUE(GroupHasTickedRadio(shown, groups, at)) << "a choice of radio buttons with none ticked";
        } else if (control.className == u"Edit") {
            EXPECT_TRUE(ShowsSomething(child.window, control)) << "an empty field";
        } else if (control.className == u"Button" && control.text == u"...") {
            const auto label = fronts[at] ? machine::DescribeWindow(fronts[at]) : std::nullopt;
            EXPECT_TRUE(label && label->className == u"Static" && IsWindowVisible(fronts[at]) && !label->text.empty())
                << "a \"...\" button without its label";
        } else if (control.className == u"Button" && !IsGroupBox(control)) {
            EXPECT_TRUE(ShowsSomething(child.window, control)) << "a button without its label";
        } else if (IsValueLabel(control)) {
            const Child* value = ValueOf(child, shown);
            if (value && (Contains(leftOut, value->record.id) || GapOf(where, value->record.id))) continue;
            EXPECT_TRUE(value && ShowsSomething(value->window, value->record))
                << "the label \"" << Utf8FromWide(control.text) << "\" has no value beside it"
                << (value ? ": control " + std::to_string(value->record.id) + " shows nothing" : std::string());
        }
    }
}

// Looks at pages and dialogs as the user sees them in one language, and keeps their pictures.
class Looker {
public:
    // The pictures go to TAVL_PICTURE_DIR when that is set, else to the given folder.
    Looker(const Language& language, const std::string& folder) : language_(language.name) {
        const char* keep = std::getenv("TAVL_PICTURE_DIR");
        folder_ = keep ? keep : folder;
    }
    bool English() const { return language_ == "english"; }

    // A page or dialog: filled, in the printer's language, and drawn as "<name>_<language>.png".
    void Window(HWND window, const std::string& name, const std::vector<int>& leftOut = {}) const {
        ExpectFilled(window, name + "_" + language_, leftOut);
        Draw(window, name + "_" + language_);
    }
    // Every page of a sheet, each tab chosen in turn, drawn as "<name>_<language>_<n>.png".
    void Sheet(HWND sheet, const std::string& name) const {
        HWND tabs = GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL);
        ASSERT_NE(tabs, nullptr) << name;
        const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
        EXPECT_GT(count, 0) << name;
        for (int tab = 0; tab < count; ++tab) {
            ASSERT_TRUE(machine::SelectTab(tabs, tab));
            machine::PumpMessages();
            const std::string page = name + "_" + language_ + "_" + std::to_string(tab + 1);
            ExpectFilled(CurrentPage(sheet), page);
            Draw(CurrentPage(sheet), page);
        }
    }

private:
    // Draws the window to "<folder>/<file>.png": a picture of its size with its controls drawn, its
    // texts in the printer's language, as the reviewed picture of that name shows it.
    void Draw(HWND window, const std::string& file) const {
        SCOPED_TRACE(file);
        const auto record = machine::DescribeWindow(window);
        ASSERT_TRUE(record);
        bool japanese = false;
        for (HWND child : record->children) japanese = japanese || HasJapanese(Text(child));
        EXPECT_EQ(japanese, !English()) << "the window speaks the printer's language";

        const std::string path = folder_ + "/" + file + ".png";
        HBITMAP bitmap = machine::PaintWindowPicture(window);
        ASSERT_NE(bitmap, nullptr);
        const bool saved = machine::SaveBitmapPicture(bitmap, path);
        DeleteObject(bitmap);
        ASSERT_TRUE(saved);
        const std::optional<test::PngPicture> picture = test::ReadPng(path);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, record->rect.right - record->rect.left);
        EXPECT_EQ(picture->height, record->rect.bottom - record->rect.top);
        const uint32_t face = picture->At(0, 0);
        size_t drawn = 0;
        for (uint32_t pixel : picture->pixels) drawn += pixel != face;
        EXPECT_GT(drawn, picture->pixels.size() / 100) << "the controls are drawn";

        const std::optional<test::PngPicture> golden =
            test::ReadPng(std::string(TAVL_SOURCE_DIR) + "/tests/ui2k/sheets/golden/" + file + ".png");
        ASSERT_TRUE(golden) << "no reviewed picture " << file << ".png";
        EXPECT_LE(test::PixelsDiffering(*picture, *golden), picture->pixels.size() / 50) << "as reviewed";
    }

    std::string language_;
    std::string folder_;
};

void Do(HWND window, const Step& step) {
    HWND control = GetDlgItem(window, step.control);
    ASSERT_NE(control, nullptr) << "control " << step.control;
    if (step.option == kClick) {
        SendMessageW(control, BM_CLICK, 0, 0);
    } else {
        const LRESULT rows = SendMessageW(control, CB_GETCOUNT, 0, 0);
        int row = 0;
        while (row < rows && SendMessageW(control, CB_GETITEMDATA, static_cast<WPARAM>(row), 0) != step.option) ++row;
        ASSERT_LT(row, rows) << "control " << step.control << " offers option " << step.option;
        ASSERT_TRUE(machine::ChooseListItem(control, row));
    }
    machine::PumpMessages();
}

// Takes the route's hops from the window on: the last step of each opens the next dialog, and the
// last dialog is looked at and drawn, and every dialog closed again. The dialogs are known by the
// controls the steps use; their captions are checked in English.
void Follow(HWND window, const Route& route, size_t hop, const Looker& look) {
    const Hop& here = route.hops[hop];
    ASSERT_FALSE(here.steps.empty());
    for (size_t i = 0; i + 1 < here.steps.size(); ++i) Do(window, here.steps[i]);
    bool opened = false;
    machine::ScriptDialogActions({[&](HWND dialog) {
        opened = true;
        machine::PumpMessages();
        // A sheet is known by its first page's title.
        const bool sheet = GetDlgItem(dialog, IDC_PROPSHEET_TABCONTROL) != nullptr;
        const std::u16string caption = Text(sheet ? CurrentPage(dialog) : dialog);
        if (look.English()) {
            EXPECT_EQ(caption, here.caption) << route.name;
        } else {
            EXPECT_TRUE(HasJapanese(caption)) << route.name << ": the caption speaks the printer's language";
        }
        if (hop + 1 < route.hops.size()) {
            Follow(dialog, route, hop + 1, look);
        } else if (sheet) {
            look.Sheet(dialog, FileStem(route.name));
        } else {
            look.Window(dialog, FileStem(route.name), route.leftOut);
        }
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }});
    Do(window, here.steps.back());
    machine::ClearDialogActions();
    EXPECT_TRUE(opened) << route.name << ": control " << here.steps.back().control << " opened no dialog";
}

class EveryPageFilled : public test::SamplePrinter, public testing::WithParamInterface<Language> {
protected:
    // A Japanese printer stands on a Japanese machine and is installed there from the start.
    setup::MachineLanguage MachineLanguage() const override { return GetParam().machine; }
    void TearDown() override {
        machine::ClearDialogActions();
        machine::DestroyThreadWindows();
        FlushContextCache(1);
        test::SamplePrinter::TearDown();
    }

    const Looker look_{GetParam(), machine_.Root()};
};

TEST_P(EveryPageFilled, TheDocumentAndDeviceSheetsPages) {
    OnDocumentSheet([&](HWND sheet) { look_.Sheet(sheet, "document"); });
    // Printer Properties, as the printers folder opens them through the installed library.
    const auto deviceSheets = UiEntry<PFNPROPSHEETUI>("DrvDevicePropertySheets");
    ASSERT_NE(deviceSheets, nullptr);
    DEVICEPROPERTYHEADER device{sizeof(DEVICEPROPERTYHEADER), 0, printer_, Name()};
    bool shown = false;
    machine::ScriptDialogActions({[&](HWND sheet) {
        shown = true;
        look_.Sheet(sheet, "device");
        SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    }});
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, deviceSheets, reinterpret_cast<LPARAM>(&device), &result);
    machine::ClearDialogActions();
    EXPECT_TRUE(shown);
}

TEST_P(EveryPageFilled, EveryDialogTheDocumentSheetsControlsOpen) {
    // The controls, by their ids on the pages' templates, and the options their rows carry.
    constexpr int kMaintenance = 2024, kLoad = 2174, kSave = 2181, kSavePreset = 2025, kUserDefined = 2015,
                  kQualitySettings = 2017, kInitialSettings = 2004, kPrintMethod = 2006;
    constexpr int kRotation = 2151, kUnit = 2152, kCustomSizes = 2153, kTimer = 2150, kGamma = 2164;
    constexpr int kOutputSize = 2050, kScale = 2052, kScaleType = 2059;
    constexpr int kMarginCheck = 2094, kMarginButton = 2099, kTextCheck = 2478, kTextForm = 2481;
    constexpr int kStampCheck = 2087, kEditStamp = 2089, kTextStamp = 2090, kImageStamp = 2091, kOverlay = 2096,
                  kBrowse = 2445, kBrowseOverlay = 2458;
    constexpr int kVersion = 2109;
    constexpr LONG_PTR kJobBinding = 54, kOverlayPrinting = 432, kCustomOutputSize = 751, kScaleApart = 63,
                       kOwnText = 743;
    // A new stamp's and overlay's name, text and file, the header and footer's own text and the job
    // stacker's file name, which the user types; the file dialogs' lists of files, folders, file
    // types and drives, which the platform's old-style file dialog does not fill, and the file name
    // the user types there.
    const std::vector<int> newTextStamp = {2407, 2409}, newImageStamp = {2437, 2439}, newOverlay = {2454, 2456},
                           ownText = {2532}, stackerFile = {25001}, fileLists = {1120, 1121, 1136, 1137, 1152};
    const Route routes[] = {
        {"Maintenance", kSetupTab, {{{{kMaintenance}}, u"Preset Maintenance"}}, {}},
        {"Maintenance, Load", kSetupTab, {{{{kMaintenance}}, u"Preset Maintenance"}, {{{kLoad}}, u"Open"}}, fileLists},
        {"Maintenance, Save", kSetupTab, {{{{kMaintenance}}, u"Preset Maintenance"}, {{{kSave}}, u"Save"}}, fileLists},
        {"Save preset", kSetupTab, {{{{kSavePreset}}, u"Save Preset"}}, {}},
        {"User quality", kSetupTab, {{{{kUserDefined}, {kQualitySettings}}, u"Quality"}}, {}},
        {"Initial settings", kSetupTab, {{{{kInitialSettings}}, u"Initial Settings"}}, {}},
        {"Rotation", kSetupTab, {{{{kInitialSettings}}, u"Initial Settings"}, {{{kRotation}}, u"Rotation"}}, {}},
        {"Unit", kSetupTab, {{{{kInitialSettings}}, u"Initial Settings"}, {{{kUnit}}, u"Unit"}}, {}},
        {"Custom paper sizes", kSetupTab,
         {{{{kInitialSettings}}, u"Initial Settings"}, {{{kCustomSizes}}, u"Custom Paper Size"}}, {}},
        {"Timer", kSetupTab, {{{{kInitialSettings}}, u"Initial Settings"}, {{{kTimer}}, u"Timer"}}, {}},
        {"Printer gamma", kSetupTab, {{{{kInitialSettings}}, u"Initial Settings"}, {{{kGamma}}, u"Printer Gamma"}}, {}},
        {"Job binding", kSetupTab, {{{{kPrintMethod, kJobBinding}}, u"Job Stacker"}}, stackerFile},
        {"Overlay printing", kSetupTab, {{{{kPrintMethod, kOverlayPrinting}}, u"Save Overlay"}}, fileLists},
        {"Custom output size", kPaperTab, {{{{kOutputSize, kCustomOutputSize}}, u"Custom Size Input"}}, {}},
        {"Scale apart", kPaperTab, {{{{kScale}, {kScaleType, kScaleApart}}, u"Scale"}}, {}},
        {"Margin", kLayoutTab, {{{{kMarginCheck}, {kMarginButton}}, u"Margin, Header and Footer"}}, {}},
        {"Header and footer text", kLayoutTab,
         {{{{kMarginCheck}, {kMarginButton}}, u"Margin, Header and Footer"},
          {{{kTextCheck}, {kTextForm, kOwnText}}, u"Header and Footer Text"}},
         ownText},
        {"Edit stamp", kLayoutTab, {{{{kStampCheck}, {kEditStamp}}, u"Edit Text Stamp"}}, {}},
        {"Text stamp", kLayoutTab, {{{{kTextStamp}}, u"Text Stamp"}}, newTextStamp},
        {"Image stamp", kLayoutTab, {{{{kImageStamp}}, u"Image Stamp"}}, newImageStamp},
        {"Image stamp, Browse", kLayoutTab, {{{{kImageStamp}}, u"Image Stamp"}, {{{kBrowse}}, u"Browse"}}, fileLists},
        {"Overlay", kLayoutTab, {{{{kOverlay}}, u"Overlay"}}, newOverlay},
        {"Overlay, Browse", kLayoutTab, {{{{kOverlay}}, u"Overlay"}, {{{kBrowseOverlay}}, u"Browse Overlay"}}, fileLists},
        {"Version", kUtilityTab, {{{{kVersion}}, u"Version"}}, {}},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        if (PassedOver(FileStem(route.name) + "_" + GetParam().name, 0)) continue;
        OnDocumentSheet([&](HWND sheet) {
            ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), route.tab));
            machine::PumpMessages();
            Follow(CurrentPage(sheet), route, 0, look_);
        });
    }
}

// In landscape the Layout page shows the landscape page orders and binding edges in lists of their
// own, in place of the portrait ones.
TEST_P(EveryPageFilled, TheLandscapeOrdersAndEdges) {
    constexpr int kLandscapeRadio = 2043, kPagesPerSheet = 2082, kTwoSided = 2092;
    constexpr int kPortraitOrders = 2084, kLandscapeOrders = 2097, kPortraitEdges = 2086, kLandscapeEdges = 2098;
    constexpr int kPresetName = 2023;
    OnDocumentSheet([&](HWND sheet) {
        HWND tabs = GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL);
        ASSERT_TRUE(machine::SelectTab(tabs, kPaperTab));
        machine::PumpMessages();
        Do(CurrentPage(sheet), {kLandscapeRadio});
        ASSERT_TRUE(machine::SelectTab(tabs, kLayoutTab));
        machine::PumpMessages();
        HWND layout = CurrentPage(sheet);
        Do(layout, {kPagesPerSheet});
        Do(layout, {kTwoSided});
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(layout, kPortraitOrders)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(layout, kPortraitEdges)));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(layout, kLandscapeOrders)));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(layout, kLandscapeEdges)));
        // The user changed settings of the preset: the preset name shows none.
        look_.Window(layout, "layout_in_landscape", {kPresetName});
    });
}

// The range texts beside the custom size's fields follow the display unit the user picks in the
// Unit dialog: millimetres, then inches.
TEST_P(EveryPageFilled, TheRangeTextsFollowTheDisplayUnit) {
    constexpr int kOutputSize = 2050, kUnitButton = 2348, kLengthRange = 2345, kWidthRange = 2346;
    constexpr int kMillimetres = 2282, kInches = 2283;
    constexpr LONG_PTR kCustomOutputSize = 751;
    OnDocumentSheet([&](HWND sheet) {
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kPaperTab));
        machine::PumpMessages();
        bool opened = false;
        machine::ScriptDialogActions({[&](HWND sizes) {
            opened = true;
            machine::PumpMessages();
            for (const int unit : {kMillimetres, kInches}) {
                SCOPED_TRACE(unit == kMillimetres ? "millimetres" : "inches");
                machine::ScriptDialogActions({[&](HWND units) {
                    Do(units, {unit});
                    SendMessageW(GetDlgItem(units, IDOK), BM_CLICK, 0, 0);
                }});
                Do(sizes, {kUnitButton});
                for (const int range : {kLengthRange, kWidthRange}) {
                    const std::u16string text = Text(GetDlgItem(sizes, range));
                    EXPECT_TRUE(!text.empty() && text.front() == u'(' && text.back() == u')') << Utf8FromWide(text);
                    EXPECT_EQ(text.find(u" mm)") != std::u16string::npos, unit == kMillimetres) << Utf8FromWide(text);
                }
            }
            SendMessageW(sizes, WM_COMMAND, IDCANCEL, 0);
        }});
        Do(CurrentPage(sheet), {kOutputSize, kCustomOutputSize});
        machine::ClearDialogActions();
        EXPECT_TRUE(opened);
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryPageFilled, testing::ValuesIn(kLanguages),
                         [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavl
