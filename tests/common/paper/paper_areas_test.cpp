// Paper areas and sizes of the sample model: by resolution and orientation, the rotated fallback,
// conditional records, custom sizes and the output paper.
#include <gtest/gtest.h>

#include "common/paper/custom_paper_size.h"
#include "common/paper/free_size_entries.h"
#include "common/paper/paper_areas.h"
#include "common/settings/setting_access.h"
#include "common/fixtures/capabilities/model_context_fixture.h"
#include "common/settings/setting_ids.h"

namespace tavl {
namespace {

using test::ModelContext;
using test::OptionNamed;

// Checks paper rectangles and sizes against a compiled sample model, from the lookup of a single
// area record up to the current and the output paper. The tests first put their inputs into the
// context's settings, because the functions read resolution, orientation and paper from there.
// Areas are in dots of the chosen resolution, paper sizes are in 0.1 mm, and custom sizes kept in
// settings are in 1/1200 inch until they are converted.
constexpr uint16_t kResolution = 38;
constexpr uint16_t kDuplex = 58;  // tdmFuncSelectDuplex, the condition of A4's landscape record

// A sample that does not compile fails in SetUp, and the test body is then not run, so the tests
// may rely on the model being there.
class SamplePaperAreas : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(model_.CompileSample()); }
    PrinterContext* Context() { return model_.Context(); }
    // LookupPaperArea gets the paper as an argument but takes these two from the settings, so this
    // has to run before the lookup.
    void Use(const char* resolution, const char* orientation) {
        model_.Set(kResolution, OptionNamed(resolution));
        model_.Set(kSettingOrientation, OptionNamed(orientation));
    }

    ModelContext model_;
};

// The rectangle holds edges, not extents: A4 at 600 dpi has its right edge at 4861 on a width of
// 4961, which leaves 100 dots on either side.
struct AreaCase {
    const char* paper;
    const char* resolution;
    const char* orientation;
    RECT rectangle;
    SIZE size;
};

TEST_F(SamplePaperAreas, AreasByResolutionAndOrientationWithTheRotatedFallback) {
    // Turning a record swaps its axes: A4 portrait at 600 dpi, {100, 100, 4861, 6916} on 4961 x
    // 7016, becomes {100, 100, 6916, 4861} on 7016 x 4961.
    const AreaCase cases[] = {
        {"IDS_PAPERSIZE_A4", "TDMRESO_600DPI", "IDC_PAPER_RADIO_PORTRAIT", {100, 100, 4861, 6916}, {4961, 7016}},
        {"IDS_PAPERSIZE_A4", "TDMRESO_1200DPI", "IDC_PAPER_RADIO_PORTRAIT", {200, 200, 9722, 13832}, {9922, 14032}},
        {"IDS_PAPERSIZE_A3", "TDMRESO_600DPI", "IDC_PAPER_RADIO_PORTRAIT", {100, 100, 6916, 9821}, {7016, 9921}},
        {"IDS_PAPERSIZE_LETTER", "TDMRESO_1200DPI", "IDC_PAPER_RADIO_PORTRAIT", {200, 200, 10000, 13000}, {10200, 13200}},
        // Only portrait records: the first record of the resolution, turned.
        {"IDS_PAPERSIZE_B5", "TDMRESO_600DPI", "IDC_PAPER_RADIO_LANDSCAPE", {100, 100, 5971, 4199}, {6071, 4299}},
        {"IDS_PAPERSIZE_LEGAL", "TDMRESO_1200DPI", "IDC_PAPER_RADIO_LANDSCAPE", {200, 200, 16600, 10000}, {16800, 10200}},
        // A4's landscape record needs duplex on; without it the portrait record is turned.
        {"IDS_PAPERSIZE_A4", "TDMRESO_600DPI", "IDC_PAPER_RADIO_LANDSCAPE", {100, 100, 6916, 4861}, {7016, 4961}},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(std::string(c.paper) + " " + c.resolution + " " + c.orientation);
        Use(c.resolution, c.orientation);
        // None of the expected values is -1, so a lookup that reports success without filling a
        // field fails below.
        RECT rectangle{-1, -1, -1, -1};
        SIZE size{-1, -1};
        ASSERT_EQ(LookupPaperArea(Context(), &rectangle, &size, OptionNamed(c.paper)), 1);
        EXPECT_EQ(rectangle.left, c.rectangle.left);
        EXPECT_EQ(rectangle.top, c.rectangle.top);
        EXPECT_EQ(rectangle.right, c.rectangle.right);
        EXPECT_EQ(rectangle.bottom, c.rectangle.bottom);
        EXPECT_EQ(size.cx, c.size.cx);
        EXPECT_EQ(size.cy, c.size.cy);
    }
}

TEST_F(SamplePaperAreas, AConditionalRecordAppliesWhenItsConditionHolds) {
    Use("TDMRESO_600DPI", "IDC_PAPER_RADIO_LANDSCAPE");
    // Meets the condition of A4's own landscape record. Its left edge of 120 tells it from the
    // turned portrait record, which would give 100.
    SetItemValue(Context(), kDuplex, 1);
    RECT rectangle{};
    SIZE size{};
    ASSERT_EQ(LookupPaperArea(Context(), &rectangle, &size, OptionNamed("IDS_PAPERSIZE_A4")), 1);
    EXPECT_EQ(rectangle.left, 120);
    EXPECT_EQ(rectangle.top, 100);
    EXPECT_EQ(rectangle.right, 120 + 6776);
    EXPECT_EQ(rectangle.bottom, 100 + 4761);
    EXPECT_EQ(size.cx, 7016);
    EXPECT_EQ(size.cy, 4961);
}

TEST_F(SamplePaperAreas, ALookupThatFindsNothingLeavesZeros) {
    struct Miss {
        const char* why;
        uint16_t paper;
        const char* resolution;
    };
    const Miss misses[] = {
        {"paper not in the model", OptionNamed("IDS_PAPERSIZE_A6"), "TDMRESO_600DPI"},
        {"no record for the resolution", OptionNamed("IDS_PAPERSIZE_A4"), "TDMRESO_300DPI"},
    };
    for (const Miss& m : misses) {
        SCOPED_TRACE(m.why);
        Use(m.resolution, "IDC_PAPER_RADIO_PORTRAIT");
        // The outputs start at 7, so the zeros below must have been written by the failing lookup
        // itself.
        RECT rectangle{7, 7, 7, 7};
        SIZE size{7, 7};
        EXPECT_EQ(LookupPaperArea(Context(), &rectangle, &size, m.paper), 0);
        // The OR of the edges is 0 only when each of them is 0.
        EXPECT_EQ(rectangle.left | rectangle.top | rectangle.right | rectangle.bottom, 0);
        EXPECT_EQ(size.cx | size.cy, 0);
    }
    // Without a model image the lookup still has to clear both outputs and return 0. This comes
    // last because the context has no model to search afterwards.
    model_.Context()->modelImage = nullptr;
    RECT rectangle{7, 7, 7, 7};
    SIZE size{7, 7};
    EXPECT_EQ(LookupPaperArea(Context(), &rectangle, &size, OptionNamed("IDS_PAPERSIZE_A4")), 0);
    EXPECT_EQ(rectangle.right | size.cx, 0);
}

TEST_F(SamplePaperAreas, SizeByOrientationOfTheGivenSettingOrThePaperItem) {
    model_.Set(kSettingPaperSize, OptionNamed("IDS_PAPERSIZE_B4"));
    model_.Set(kSettingOutPaperSize, OptionNamed("IDS_PAPERSIZE_A5"));
    struct Case {
        uint16_t setting;
        LONG_PTR orientation;
        SIZE size;
    };
    // Setting 0 means the paper size setting, so its rows give B4 like those that name it.
    // Orientation 2 swaps the sides: 2570 x 3640 becomes 3640 x 2570.
    const Case cases[] = {
        {0, 1, {2570, 3640}},
        {0, 2, {3640, 2570}},
        {kSettingPaperSize, 1, {2570, 3640}},
        {kSettingOutPaperSize, 1, {1480, 2100}},
        {kSettingOutPaperSize, 2, {2100, 1480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << " orientation " << c.orientation);
        SetItemValue(Context(), kSettingOrientation, c.orientation);
        SIZE size{};
        ASSERT_EQ(GetPaperSizeByOrientation(Context(), &size, c.setting), 1);
        EXPECT_EQ(size.cx, c.size.cx);
        EXPECT_EQ(size.cy, c.size.cy);
    }
    SetItemValue(Context(), kSettingPaperSize, 70);  // A6: not a paper of the model
    SIZE size{};
    EXPECT_EQ(GetPaperSizeByOrientation(Context(), &size, 0), 0);
}

TEST_F(SamplePaperAreas, CurrentPaperSizeOfALandscapeCustomSize) {
    DEVMODEW* fields = model_.Public();
    SetItemValue(Context(), kSettingPaperSize, 256);  // DMPAPER_USER
    fields->dmFields |= DM_PAPERSIZE;
    // These public fields are in 0.1 mm, the unit of the result, so the size needs no conversion
    // and is only turned for orientation 2.
    fields->dmPaperWidth = 2100;
    fields->dmPaperLength = 2970;
    SetItemValue(Context(), kSettingOrientation, 2);
    SIZE size{};
    ASSERT_EQ(GetCurrentPaperSize(Context(), &size), 1);
    EXPECT_EQ(size.cx, 2970);
    EXPECT_EQ(size.cy, 2100);
    SetItemValue(Context(), kSettingOrientation, 1);
    ASSERT_EQ(GetCurrentCustomPaperSize(Context(), &size, 256), 1);
    EXPECT_EQ(size.cx, 2100);
    EXPECT_EQ(size.cy, 2970);
}

TEST_F(SamplePaperAreas, CurrentPaperSizeOfAUserSizeFromItsSettings) {
    // A user size announced by its code takes the loaded custom-size settings (1/1200 inch).
    DEVMODEW* fields = model_.Public();
    SetItemValue(Context(), kSettingPaperSize, 384);
    fields->dmFields |= DM_PAPERSIZE;
    // A result of 1 would show that the size was taken from the public fields instead of the
    // user's entry.
    fields->dmPaperWidth = 1;
    fields->dmPaperLength = 1;
    // The user's first custom size, saved to its entry of a settings INI named by its full path.
    model_.Model().settingsIniName = u"C:\\TVK7K1.ini";
    SetItemValue(Context(), 832, 10200);  // wdmFreeSizeWidth: 8.5 inch
    SetItemValue(Context(), 833, 13200);  // wdmFreeSizeLength: 11 inch
    // Code 384 is slot 0. The save takes the size from settings 832 and 833, so it must come
    // before they are overwritten.
    SaveFreeSize(Context(), GetFreeSizeSlot(Context(), 384));
    // With both settings at 1, the expected size can come only from the saved entry.
    SetItemValue(Context(), 832, 1);
    SetItemValue(Context(), 833, 1);
    SetItemValue(Context(), kSettingOrientation, 2);
    SIZE size{};
    ASSERT_EQ(GetCurrentPaperSize(Context(), &size), 1);
    // From 1/1200 inch to 0.1 mm: 10200 * 254 / 1200 = 2159 and 13200 * 254 / 1200 = 2794.
    // Orientation 2 then puts the longer side first.
    EXPECT_EQ(size.cx, 2794);
    EXPECT_EQ(size.cy, 2159);
    // The output paper's custom size is never turned.
    ASSERT_EQ(GetOutputCustomPaperSize(Context(), &size, 384), 1);
    EXPECT_EQ(size.cx, 2159);
    EXPECT_EQ(size.cy, 2794);
}

TEST_F(SamplePaperAreas, OutputPaperSize) {
    SetItemValue(Context(), kSettingPaperSize, 9);  // A4
    SetItemValue(Context(), kSettingOrientation, 1);
    // 1024: the same as the source paper.
    SetItemValue(Context(), kSettingOutPaperSize, 1024);
    SIZE current{};
    SIZE output{};
    ASSERT_EQ(GetCurrentPaperSize(Context(), &current), 1);
    ASSERT_EQ(GetOutputPaperSize(Context(), &output), 1);
    EXPECT_EQ(output.cx, current.cx);
    EXPECT_EQ(output.cy, current.cy);
    // Two equal but wrong sizes would pass the comparisons above, so the width is also held to
    // A4's 210 mm.
    EXPECT_EQ(output.cx, 2100);
    // Another standard paper is measured as the source paper, which is put back.
    SetItemValue(Context(), kSettingOutPaperSize, 8);  // A3
    ASSERT_EQ(GetOutputPaperSize(Context(), &output), 1);
    EXPECT_EQ(output.cx, 2970);
    EXPECT_EQ(output.cy, 4200);
    // If 8 stayed in this setting, the source paper would have turned into A3 for whatever reads
    // it next.
    EXPECT_EQ(GetItemValue(Context(), kSettingPaperSize), 9);
}

TEST_F(SamplePaperAreas, OutputCustomSizeFromItsRecord) {
    // Paper 448 reads the size of its record, refreshed from the device mode's print custom size,
    // converted to 0.1 mm and never turned.
    SetItemValue(Context(), kSettingOutPaperSize, 448);
    SetItemValue(Context(), kSettingOrientation, 2);
    SetItemValue(Context(), 344, 10200);  // tdmPrintFreeSizeWidth: 8.5 inch at 1200 dpi
    SetItemValue(Context(), 345, 13200);  // tdmPrintFreeSizeLength: 11 inch
    SIZE size{};
    // The test does not load the record itself: this call has to refresh it from settings 344 and
    // 345 before it converts the size.
    ASSERT_EQ(GetOutputPaperSize(Context(), &size), 1);
    // Orientation is 2, yet the width still comes first: 10200 * 254 / 1200 = 2159.
    EXPECT_EQ(size.cx, 2159);
    EXPECT_EQ(size.cy, 2794);
}

}  // namespace
}  // namespace tavl
