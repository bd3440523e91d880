// The small sheets are never printed two-sided, and asking for both keeps the paper: an application
// that asks for A5, B5 or a custom size no larger than B5 printed on both sides, in its own device
// mode or through the application library, gets a page of that paper from GetDeviceCaps and a job
// that names the paper and prints one-sided; A4 and a larger custom size keep their two sides. The
// sheet is the one the printer prints on: the output paper when one is chosen (the page scaled onto
// it), else the paper; an A4 page onto an A5 sheet is one-sided, an A5 page onto an A4 sheet keeps
// its two sides, whether chosen in the application's device mode, through the library or by a user
// in Printing Preferences.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "common/devmode/devmode_layout.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "gr2k/document/api_print_fixture.h"
#include "platform/dialogs/prsht.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_control.h"
#include "printer_initialize.h"
#include "support/sheet_control_ids.h"
#include "support/typed_text.h"
#include "tavl/tavldrv.h"
#include "tavl/tavldrv_status.h"

namespace tavl::gr::test {
namespace {

using tavl::test::TypeInto;

enum class SheetRoad { ApplicationDevMode, Api };

// The output paper that is the paper itself, and the custom output paper.
constexpr uint32_t kSameSheet = 1024;
constexpr uint32_t kCustomSheet = 448;

// A custom output paper's size in the sample printer's display units, hundredths of an inch, as the
// library takes it.
struct SheetSize {
    uint32_t width = 0, length = 0;
};

struct SmallPaperCase {
    const char* name;
    SheetRoad road;
    short paper;
    short duplex;
    const char* pageSize;   // the job's APLPAGESIZE
    int width, height;      // the page at 600 dots an inch
    bool twoSided = false;  // a sheet that is not small keeps its two sides
    uint32_t outputPaper = kSameSheet;
    const char* sheet = "SAME";  // the job's PAPER
    SheetSize customSheet = {};
};

void PrintTo(const SmallPaperCase& c, std::ostream* out) { *out << c.name; }

// The user's first custom size, "Postcard 4x6" (4 x 6 inches).
constexpr short kPostcard = 384;
// The fifth, "Executive" (7.25 x 10.5 inches), larger than B5.
constexpr short kExecutive = 388;
// The ninth, "Envelope C5" (162 x 229 mm).
constexpr short kEnvelopeC5 = 392;

const SmallPaperCase kSmallPaperCases[] = {
    {"A5LongEdge", SheetRoad::ApplicationDevMode, DMPAPER_A5, DMDUP_VERTICAL, "A5", 3496, 4961},
    {"A5ShortEdge", SheetRoad::ApplicationDevMode, DMPAPER_A5, DMDUP_HORIZONTAL, "A5", 3496, 4961},
    {"B5LongEdge", SheetRoad::ApplicationDevMode, DMPAPER_B5, DMDUP_VERTICAL, "JISB5", 4299, 6071},
    {"B5ShortEdge", SheetRoad::ApplicationDevMode, DMPAPER_B5, DMDUP_HORIZONTAL, "JISB5", 4299, 6071},
    {"PostcardLongEdge", SheetRoad::ApplicationDevMode, kPostcard, DMDUP_VERTICAL, "CUSTOM", 2400, 3600},
    {"EnvelopeC5LongEdge", SheetRoad::ApplicationDevMode, kEnvelopeC5, DMDUP_VERTICAL, "CUSTOM", 3826, 5409},
    {"A5ThroughTheLibrary", SheetRoad::Api, DMPAPER_A5, DMDUP_VERTICAL, "A5", 3496, 4961},
    {"PostcardThroughTheLibrary", SheetRoad::Api, kPostcard, DMDUP_VERTICAL, "CUSTOM", 2400, 3600},
    {"A4StaysTwoSided", SheetRoad::ApplicationDevMode, DMPAPER_A4, DMDUP_VERTICAL, "A4", 4961, 7016, true},
    {"ExecutiveStaysTwoSided", SheetRoad::ApplicationDevMode, kExecutive, DMDUP_VERTICAL, "CUSTOM", 4350, 6300, true},
    {"A4OntoA5", SheetRoad::ApplicationDevMode, DMPAPER_A4, DMDUP_VERTICAL, "A4", 4961, 7016, false, DMPAPER_A5, "A5"},
    {"A4OntoB5", SheetRoad::ApplicationDevMode, DMPAPER_A4, DMDUP_HORIZONTAL, "A4", 4961, 7016, false, DMPAPER_B5, "JISB5"},
    {"A4OntoACustomA5", SheetRoad::ApplicationDevMode, DMPAPER_A4, DMDUP_VERTICAL, "A4", 4961, 7016, false, kCustomSheet,
     "CUSTOM", {583, 827}},
    {"A4OntoA5ThroughTheLibrary", SheetRoad::Api, DMPAPER_A4, DMDUP_VERTICAL, "A4", 4961, 7016, false, DMPAPER_A5, "A5"},
    {"A4OntoACustomB5ThroughTheLibrary", SheetRoad::Api, DMPAPER_A4, DMDUP_VERTICAL, "A4", 4961, 7016, false,
     kCustomSheet, "CUSTOM", {716, 1011}},
    {"A5OntoA4StaysTwoSided", SheetRoad::ApplicationDevMode, DMPAPER_A5, DMDUP_VERTICAL, "A5", 3496, 4961, true,
     DMPAPER_A4, "A4"},
    {"A5OntoA4ThroughTheLibraryStaysTwoSided", SheetRoad::Api, DMPAPER_A5, DMDUP_VERTICAL, "A5", 3496, 4961, true,
     DMPAPER_A4, "A4"},
    {"A4OntoACustomA4StaysTwoSided", SheetRoad::Api, DMPAPER_A4, DMDUP_VERTICAL, "A4", 4961, 7016, true, kCustomSheet,
     "CUSTOM", {827, 1169}},
};

class SmallPaperTwoSided : public ApiPrintTest, public testing::WithParamInterface<SmallPaperCase> {
protected:
    void SetUp() override {
        ApiPrintTest::SetUp();
        // Initialised by its driver, as the spooler does once it added the printer: the user's
        // custom sizes are in place.
        std::string report;
        ASSERT_TRUE(setup::InitializePrinter(setup::kSamplePrinterName, report)) << report;
    }
    // The device mode the application prints with: the printer's default with the paper and the
    // two sides asked for in its public fields and the output paper in the driver's own part, or
    // what the library's handle holds once all were asked for there.
    std::vector<BYTE> DevMode(const SmallPaperCase& c) {
        if (c.road == SheetRoad::Api) {
            EXPECT_TRUE(EnableApi());
            TAVLDrvSwitchedRecord twoSided{1, 3, 0, 0, {}, 1};
            TAVLDrvPaperRecord paper{1, static_cast<uint32_t>(c.paper), 0, 0, 0, 0, 0, {}};
            TAVLDrvOutputPaperRecord output{2, c.outputPaper, c.customSheet.width, c.customSheet.length, 0, {}};
            EXPECT_EQ(SetStatus(TAVLDRV_STATUS_DUPLEX, &twoSided), 0) << LastError();
            EXPECT_EQ(SetStatus(TAVLDRV_STATUS_OUTPUT_PAPER, &output), 0) << LastError();
            EXPECT_EQ(SetStatus(TAVLDRV_STATUS_PAPER, &paper), 0) << LastError();
            return CurrentDevMode();
        }
        LPWSTR name = const_cast<LPWSTR>(setup::kSamplePrinterName);
        const LONG size = DocumentPropertiesW(nullptr, printer_, name, nullptr, nullptr, 0);
        std::vector<BYTE> bytes(size > 0 ? size : 0);
        EXPECT_EQ(DocumentPropertiesW(nullptr, printer_, name, reinterpret_cast<DEVMODEW*>(bytes.data()), nullptr,
                                      DM_OUT_BUFFER),
                  IDOK);
        auto* devMode = reinterpret_cast<DEVMODEW*>(bytes.data());
        devMode->dmPaperSize = c.paper;
        devMode->dmDuplex = c.duplex;
        devMode->dmFields |= DM_PAPERSIZE | DM_DUPLEX;
        SetDriverField(bytes, kSettingOutPaperSize, c.outputPaper);
        // The custom output paper's size is kept in 1/1200 inch.
        SetDriverField(bytes, kSettingPrintFreeSizeWidth, c.customSheet.width * 12);
        SetDriverField(bytes, kSettingPrintFreeSizeLength, c.customSheet.length * 12);
        return bytes;
    }

private:
    static constexpr uint16_t kSettingPrintFreeSizeWidth = 344;
    static constexpr uint16_t kSettingPrintFreeSizeLength = 345;
    // Writes a setting of the driver's own part into the application's device mode, at the bytes
    // the driver's device mode keeps it in; a size of 0 leaves the bytes as they are.
    void SetDriverField(std::vector<BYTE>& bytes, uint16_t id, LONG_PTR value) {
        if (value == 0) return;
        SetItemValue(context_, id, value);
        const SettingItem* row = FindSettingItem(context_, id);
        ASSERT_NE(row, nullptr);
        const BYTE* field = GetItemAddress(context_, row);
        const auto* start = reinterpret_cast<const BYTE*>(GetPublicDevMode(GetContextDevMode(context_)));
        ASSERT_NE(field, nullptr);
        std::memcpy(bytes.data() + (field - start), field, GetTypeWordSize(row->typeWord));
    }
};

TEST_P(SmallPaperTwoSided, ThePaperStaysAndTheJobIsOneSided) {
    const SmallPaperCase& c = GetParam();
    const std::vector<BYTE> devMode = DevMode(c);
    ASSERT_FALSE(devMode.empty());
    const auto* options = reinterpret_cast<const DEVMODEW*>(devMode.data());

    HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, options);
    ASSERT_NE(dc, nullptr) << GetLastError();
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.width);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.height);
    EXPECT_TRUE(DeleteDC(dc));

    PrintOnePage(options);
    const std::string job = DecodedJob().text;
    EXPECT_NE(job.find(std::string("@PJL SET APLPAGESIZE = ") + c.pageSize + " \n"), std::string::npos)
        << HeaderLines(job);
    EXPECT_NE(job.find(std::string("@PJL SET PAPER = ") + c.sheet + " \n"), std::string::npos) << HeaderLines(job);
    const std::string duplex = c.twoSided ? "@PJL SET DUPLEX = ON \n" : "@PJL SET DUPLEX = OFF \n";
    EXPECT_NE(job.find(duplex), std::string::npos) << HeaderLines(job);
    EXPECT_EQ(job.find(c.twoSided ? "@PJL SET DUPLEX = OFF " : "@PJL SET DUPLEX = ON "), std::string::npos)
        << HeaderLines(job);
}

INSTANTIATE_TEST_SUITE_P(Papers, SmallPaperTwoSided, testing::ValuesIn(kSmallPaperCases),
                         [](const testing::TestParamInfo<SmallPaperCase>& info) { return std::string(info.param.name); });

// The pages of Printing Preferences and the controls a user works on them.
using tavl::test::kLayoutTab;
using tavl::test::kPaperTab;

constexpr int kPaperSizeCombo = 2041;  // "Paper size" on Paper
constexpr int kOutputSizeCombo = 2050;  // "Output size" on Paper
constexpr int kTwoSidedCheck = 2092;   // "Two-sided" on Layout
// The rows' options: the papers, and the custom output size.
constexpr LRESULT kA4 = 41, kA5 = 42, kB5 = 46, kCustomOutputRow = 751;
// The custom-size input dialog's length and width fields, one of each shown for the display unit.
constexpr int kLengthFields[] = {2332, 2333, 2334, 25533, 25534};
constexpr int kWidthFields[] = {2339, 2340, 2341, 25537, 25538};

template <size_t N>
HWND ShownField(HWND dialog, const int (&fields)[N]) {
    for (int id : fields) {
        HWND field = GetDlgItem(dialog, id);
        if (field && IsWindowVisible(field) && IsWindowEnabled(field)) return field;
    }
    return nullptr;
}

struct SheetCase {
    const char* name;
    LRESULT paper;
    LRESULT outputSize;
    bool twoSided;         // whether Two-sided stays ticked
    const char* pageSize;  // the job's APLPAGESIZE
    const char* sheet;     // the job's PAPER
    const char16_t* customWidth = nullptr;  // the custom output size typed, in inches
    const char16_t* customLength = nullptr;
};

void PrintTo(const SheetCase& c, std::ostream* out) { *out << c.name; }

const SheetCase kSheetCases[] = {
    {"A4OntoA5", kA4, kA5, false, "A4", "A5"},
    {"A4OntoB5", kA4, kB5, false, "A4", "JISB5"},
    {"A4OntoACustomA5", kA4, kCustomOutputRow, false, "A4", "CUSTOM", u"5.83", u"8.27"},
    {"A5OntoA4", kA5, kA4, true, "A5", "A4"},
};

class SmallSheetInPreferences : public ApiPrintTest, public testing::WithParamInterface<SheetCase> {
protected:
    void TearDown() override {
        machine::ClearDialogActions();
        machine::DestroyThreadWindows();
        ApiPrintTest::TearDown();
    }
    static HWND ShowTab(HWND sheet, int tab) {
        EXPECT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), tab));
        machine::PumpMessages();
        return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    }
    static void Click(HWND button) {
        SendMessageW(button, BM_CLICK, 0, 0);
        machine::PumpMessages();
    }
    static bool Choose(HWND combo, LRESULT option) {
        for (int row = 0; row < SendMessageW(combo, CB_GETCOUNT, 0, 0); ++row) {
            if (SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(row), 0) == option) {
                const bool chosen = machine::ChooseListItem(combo, row);
                machine::PumpMessages();
                return chosen;
            }
        }
        return false;
    }
};

// The user ticks Two-sided on Layout, then chooses the output size (typing a custom one) and then
// the paper on Paper: Two-sided is unticked when the sheet printed on is small, and stays ticked when
// an A5 page goes onto A4; the job the application prints with the device mode says the same.
TEST_P(SmallSheetInPreferences, TwoSidedFollowsTheSheetPrintedOn) {
    const SheetCase& c = GetParam();
    std::vector<BYTE> output(GetFullDevModeSize(), 0);
    bool ticked = false, shownTicked = true;
    std::vector<machine::DialogAction> actions = {[&](HWND sheet) {
        HWND layout = ShowTab(sheet, kLayoutTab);
        Click(GetDlgItem(layout, kTwoSidedCheck));
        ticked = SendMessageW(GetDlgItem(layout, kTwoSidedCheck), BM_GETCHECK, 0, 0) == BST_CHECKED;
        HWND paper = ShowTab(sheet, kPaperTab);
        ASSERT_TRUE(Choose(GetDlgItem(paper, kOutputSizeCombo), c.outputSize));
        ASSERT_TRUE(Choose(GetDlgItem(paper, kPaperSizeCombo), c.paper));
        layout = ShowTab(sheet, kLayoutTab);
        shownTicked = SendMessageW(GetDlgItem(layout, kTwoSidedCheck), BM_GETCHECK, 0, 0) == BST_CHECKED;
        Click(GetDlgItem(sheet, IDOK));
    }};
    if (c.customWidth) {
        actions.push_back([&](HWND sizes) {
            machine::PumpMessages();
            HWND width = ShownField(sizes, kWidthFields), length = ShownField(sizes, kLengthFields);
            ASSERT_TRUE(width && length);
            TypeInto(width, c.customWidth, length);
            TypeInto(length, c.customLength, width);
            Click(GetDlgItem(sizes, IDOK));
        });
    }
    machine::ScriptDialogActions(std::move(actions));
    ASSERT_EQ(DocumentPropertiesW(nullptr, printer_, const_cast<LPWSTR>(setup::kSamplePrinterName),
                                  reinterpret_cast<DEVMODEW*>(output.data()), nullptr, DM_IN_PROMPT | DM_OUT_BUFFER),
              IDOK);
    ASSERT_TRUE(ticked);
    EXPECT_EQ(shownTicked, c.twoSided);
    const auto* options = reinterpret_cast<const DEVMODEW*>(output.data());
    EXPECT_EQ(options->dmDuplex != DMDUP_SIMPLEX, c.twoSided);

    PrintOnePage(options);
    const std::string job = DecodedJob().text;
    for (const std::string& line : {std::string("@PJL SET APLPAGESIZE = ") + c.pageSize + " \n",
                                   std::string("@PJL SET PAPER = ") + c.sheet + " \n",
                                   std::string(c.twoSided ? "@PJL SET DUPLEX = ON \n" : "@PJL SET DUPLEX = OFF \n")}) {
        EXPECT_NE(job.find(line), std::string::npos) << line << "in\n" << HeaderLines(job);
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, SmallSheetInPreferences, testing::ValuesIn(kSheetCases),
                         [](const testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavl::gr::test
