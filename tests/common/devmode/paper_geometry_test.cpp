// Paper geometry in dots: custom sizes (clamping, landscape exchange, over-size), a size given by
// the public length and width, and the sample model's papers at each orientation and resolution.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "common/context/printer_context.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/merge_steps.h"
#include "common/devmode/paper_geometry.h"
#include "common/fixtures/library_variant_fixture.h"
#include "common/fixtures/rules/rules_fixture.h"
#include "common/fixtures/setting_access_fixture.h"
#include "common/model_tables/context_template.h"
#include "common/model_tables/model_record.h"
#include "common/settings/display_units.h"
#include "common/settings/free_size_record.h"
#include "common/settings/paper_codes.h"
#include "common/settings/setting_access.h"
#include "platform/spooler/devmode.h"

namespace tavl {
namespace {

// The geometry fields lie at consecutive ids in the order of Geometry, so the source uses items 40
// to 45 and the output items 47 to 52. The tests reach a single field by adding its position, such
// as kSourceGeometry + 1 for the width.
constexpr uint16_t kSourceGeometry = 40;
constexpr uint16_t kOutputGeometry = 47;
constexpr uint16_t kOverSize = 85;
constexpr uint32_t kPaperDimensions = DM_PAPERLENGTH | DM_PAPERWIDTH;

using Geometry = std::array<LONG_PTR, 6>;  // length, width, printable length, width, x0, y0

// Reads the six items that start at first into one array, so a single comparison covers the whole
// geometry and a mismatch in a field no test singles out still shows.
Geometry ReadGeometry(PrinterContext* context, uint16_t first) {
    Geometry values{};
    for (uint16_t i = 0; i < values.size(); ++i) values[i] = GetItemValue(context, first + i);
    return values;
}

// Takes the width before the length, the reverse of Geometry, where the length comes first. The
// value initialisation leaves the other members zero.
FreeSizeRecord Record(int32_t width, int32_t length) {
    FreeSizeRecord record{};
    record.width = width;
    record.length = length;
    return record;
}

// GoogleTest builds a new fixture object for each test, so the settings and public fields changed
// by one test do not reach the next through settings_.
class PaperGeometry : public testing::Test {
protected:
    PrinterContext* Context() { return settings_.Context(); }
    DEVMODEW* Fields() { return GetPublicDevMode(Context()->devMode); }
    void Set(uint16_t id, LONG_PTR value) { SetItemValue(Context(), id, value); }

    test::SettingContext settings_;
};

// One custom size with its settings and the geometry it must give. Width and length are in units
// of 1/1200 inch: 14000 stays 14000 dots at 1200 dpi and becomes 7000 at 600 dpi.
struct CustomSourceCase {
    const char* name;
    int32_t width;
    int32_t length;
    LONG_PTR resolution;
    LONG_PTR orientation;
    LandscapeSwap swap;
    Geometry expected;
};

TEST_F(PaperGeometry, CustomSourceSizeInDotsAtTheHorizontalResolution) {
    // Left is 100 and top is 120, and both are taken off twice, once for each opposite edge. A
    // length of 14000 gives 14000 - 240 = 13760 printable, and a width of 10000 gives 10000 - 200
    // = 9800. The margins are already in dots: at 600 dpi they still count as 100 and 120, so 7000
    // gives 6760. They also stay in place when the sides are exchanged.
    const RECT area{100, 120, 0, 0};
    const CustomSourceCase cases[] = {
        {"portrait at 1200 dpi", 10000, 14000, 1200, 1, LandscapeSwap::Yes, {14000, 10000, 13760, 9800, 100, 120}},
        {"portrait at 600 dpi", 10000, 14000, 600, 1, LandscapeSwap::Yes, {7000, 5000, 6760, 4800, 100, 120}},
        {"landscape exchanged", 10000, 14000, 1200, 2, LandscapeSwap::Yes, {10000, 14000, 9760, 13800, 100, 120}},
        {"landscape upright", 10000, 14000, 1200, 2, LandscapeSwap::No, {14000, 10000, 13760, 9800, 100, 120}},
    };
    for (const CustomSourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Set(38, c.resolution);
        Set(39, 1);  // the vertical resolution plays no part in the source geometry
        Set(7, c.orientation);
        // Cleared on each pass, so the three bits checked below must come from this call and not
        // from the case before.
        Fields()->dmFields = 0;
        SetSourceGeometryFromCustomSize(Context(), Context()->devMode, Record(c.width, c.length), area, c.swap);
        EXPECT_EQ(ReadGeometry(Context(), kSourceGeometry), c.expected);
        EXPECT_EQ(GetItemValue(Context(), kOverSize), 0);
        // The sides change places when the orientation is 2 and the caller also asks for the swap;
        // the upright landscape case shows that the orientation alone is not enough.
        const bool exchanged = c.orientation == 2 && c.swap == LandscapeSwap::Yes;
        // The public size is always converted from 1200 units per inch, not from item 38, so the
        // 600 dpi case expects the same public length as the portrait case at 1200 dpi.
        EXPECT_EQ(Fields()->dmPaperLength, DeviceToDisplayUnits(1, exchanged ? c.width : c.length, 1200));
        EXPECT_EQ(Fields()->dmPaperWidth, DeviceToDisplayUnits(1, exchanged ? c.length : c.width, 1200));
        EXPECT_EQ(Fields()->dmFields & (kPaperDimensions | DM_PAPERSIZE), kPaperDimensions | DM_PAPERSIZE);
    }
}

// Both library variants store the turned size in the private items, but the public fields differ:
// the Interface variant reports length 10000 and width 14000 in display units, the Application
// variant keeps 14000 and 10000.
TEST_F(PaperGeometry, TheApplicationTurnsOnlyTheSourceSettingsOfALandscapeCustomSize) {
    const RECT area{100, 120, 0, 0};
    for (const DriverLibrary library : {DriverLibrary::Interface, DriverLibrary::Application}) {
        SCOPED_TRACE(test::NameOf(library));
        // Lives for one pass of the loop, so it stays in place through the call and the checks
        // that depend on the variant.
        const test::ScopedLibraryVariant build(test::VariantOf(library));
        Set(38, 1200);
        Set(7, 2);
        Fields()->dmFields = 0;
        SetSourceGeometryFromCustomSize(Context(), Context()->devMode, Record(10000, 14000), area, LandscapeSwap::Yes);
        EXPECT_EQ(ReadGeometry(Context(), kSourceGeometry), (Geometry{10000, 14000, 9760, 13800, 100, 120}));
        const bool publicTurned = library == DriverLibrary::Interface;
        EXPECT_EQ(Fields()->dmPaperLength, DeviceToDisplayUnits(1, publicTurned ? 10000 : 14000, 1200));
        EXPECT_EQ(Fields()->dmPaperWidth, DeviceToDisplayUnits(1, publicTurned ? 14000 : 10000, 1200));
    }
}

TEST_F(PaperGeometry, OverSizeCustomSourceClearsThePublicLengthAndWidth) {
    const RECT area{};
    Set(38, 1200);
    Fields()->dmFields = kPaperDimensions;
    // A length equal to the limit still counts as a normal size. This call also leaves a non-zero
    // public length behind, so the zeros after the next call prove that the fields were cleared.
    SetSourceGeometryFromCustomSize(Context(), Context()->devMode, Record(10000, kOverSizeLimit), area,
                                    LandscapeSwap::No);
    EXPECT_EQ(GetItemValue(Context(), kOverSize), 0);
    EXPECT_NE(Fields()->dmPaperLength, 0);

    // One unit above the limit sets the over-size flag. The private length is not cut down, while
    // the public length and width become zero and lose their dmFields bits; DM_PAPERSIZE remains
    // set.
    SetSourceGeometryFromCustomSize(Context(), Context()->devMode, Record(10000, kOverSizeLimit + 1), area,
                                    LandscapeSwap::No);
    EXPECT_EQ(GetItemValue(Context(), kOverSize), 1);
    EXPECT_EQ(GetItemValue(Context(), kSourceGeometry), kOverSizeLimit + 1);  // kept at full size
    EXPECT_EQ(Fields()->dmPaperLength, 0);
    EXPECT_EQ(Fields()->dmPaperWidth, 0);
    EXPECT_EQ(Fields()->dmFields & (kPaperDimensions | DM_PAPERSIZE), static_cast<DWORD>(DM_PAPERSIZE));
}

TEST_F(PaperGeometry, CustomOutputSizeUsesBothResolutionsAndTouchesNoPublicField) {
    Set(38, 600);
    Set(39, 1200);
    // A marker value: together with the empty dmFields it shows whether the output calculation
    // writes to the public part.
    Fields()->dmPaperLength = 1234;
    Fields()->dmFields = 0;
    const RECT area{50, 60, 0, 0};
    // The output length follows item 39 and the width item 38. At 1200 dpi the length stays 14000,
    // and at 600 dpi the width is 10000 / 2 = 5000. With the margins of 60 and 50 taken off twice,
    // the printable size is 13880 by 4900.
    SetOutputGeometryFromCustomSize(Context(), Context()->devMode, Record(10000, 14000), area, LandscapeSwap::No);
    EXPECT_EQ(ReadGeometry(Context(), kOutputGeometry), (Geometry{14000, 5000, 13880, 4900, 50, 60}));
    EXPECT_EQ(Fields()->dmPaperLength, 1234);
    EXPECT_EQ(Fields()->dmFields, 0u);
}

TEST_F(PaperGeometry, CustomWidthIsClampedForTheSourceOnly) {
    // The context is pointed at a local copy of the template record, which lives through all the
    // calls of this test.
    ModelRecord model = *GetTemplateModelRecord();
    Context()->modelRecord = &model;
    int32_t minimum = 0;
    int32_t maximum = 0;
    // The limits are needed for the expected value below, so the test stops here if the look-up
    // fails.
    ASSERT_TRUE(GetFreeSizeLimits(Context(), 832, &minimum, &maximum));
    Set(38, 1200);
    Set(39, 1200);
    // A width of 3000 lies below the minimum. At 1200 dpi in both directions nothing is scaled, so
    // the source must show the converted minimum while the output keeps exactly 3000.
    const FreeSizeRecord narrow = Record(3000, 14000);
    SetSourceGeometryFromCustomSize(Context(), Context()->devMode, narrow, RECT{}, LandscapeSwap::No);
    EXPECT_EQ(GetItemValue(Context(), kSourceGeometry + 1), SetItemFromDisplayUnits(Context(), 0, minimum));
    SetOutputGeometryFromCustomSize(Context(), Context()->devMode, narrow, RECT{}, LandscapeSwap::No);
    EXPECT_EQ(GetItemValue(Context(), kOutputGeometry + 1), 3000);
}

TEST_F(PaperGeometry, SizeFromThePublicFieldsHasZeroMarginsWithoutAnArea) {
    // Settings 44 and 45 hold stale values; a look-up that finds no area must not leave them or
    // take margins from uninitialised memory.
    Set(44, 777);
    Set(45, 888);
    // This path converts the public size with item 14, not with items 38 and 39. The sizes below
    // are in tenths of a millimetre, so 2970 by 2100 is A4.
    Set(14, 600);
    Fields()->dmPaperLength = 2970;
    Fields()->dmPaperWidth = 2100;
    SetSourcePaperItemsFromDmSize(Context()->devMode, Context());
    const LONG_PTR length = DisplayToDeviceUnits(1, 2970, 600);
    const LONG_PTR width = DisplayToDeviceUnits(1, 2100, 600);
    // With zero margins the printable length and width equal the paper's own, and the stale 777
    // and 888 in the last two items must have been replaced by zeros.
    EXPECT_EQ(ReadGeometry(Context(), kSourceGeometry), (Geometry{length, width, length, width, 0, 0}));
}

TEST_F(PaperGeometry, UnknownPaperLeavesTheGeometryButClearsTheOverSizeFlag) {
    Set(kOverSize, 1);
    Set(40, 4321);
    Fields()->dmFields = kPaperDimensions;
    // DMPAPER_USER is 256, so this asks for code 1256, which has no size to offer. The flag is
    // reset even so, while item 40 and dmFields keep the values set above.
    ComputeSourcePaperGeometryUpright(DMPAPER_USER + 1000, 8, Context(), Context()->devMode);
    EXPECT_EQ(GetItemValue(Context(), kOverSize), 0);
    EXPECT_EQ(GetItemValue(Context(), 40), 4321);
    EXPECT_EQ(Fields()->dmFields, kPaperDimensions);
}

TEST_F(PaperGeometry, SameSizeOutputOverACustomSourceCopiesTheSourceGeometry) {
    Set(38, 1200);
    Set(39, 600);
    Set(340, 10000);  // tdmPaperFreeSizeWidth
    Set(341, 14000);  // tdmPaperFreeSizeLength
    Set(8, DMPAPER_USER);
    // The source must be computed first, because the output call below takes its result from items
    // 40 to 45.
    ComputeSourcePaperGeometryUpright(DMPAPER_USER, 8, Context(), Context()->devMode);
    const Geometry source = ReadGeometry(Context(), kSourceGeometry);
    EXPECT_EQ(source[0], 14000);
    // The vertical resolution is 600, so a fresh output calculation would give a length of 14000 /
    // 2 = 7000. Finding the source's 14000 shows that the geometry was copied.
    ComputeOutputPaperGeometryUpright(1024, 46, Context(), Context()->devMode);
    EXPECT_EQ(ReadGeometry(Context(), kOutputGeometry), source);
}

// The last argument chooses the result for a custom paper: 0 returns the tray, 1 stores the tray
// in item 13 and returns 1, and 2 returns 0. Paper code 9 is not a custom size and gives 0.
TEST_F(PaperGeometry, FreeSizePaperTray) {
    EXPECT_EQ(GetFreeSizePaperTray(Context(), 9, 0), 0);
    Set(342, 2);  // tdmPaperFreeSizeTray
    const int tray = GetFreeSizePaperTray(Context(), DMPAPER_USER, 0);
    EXPECT_EQ(tray, Context()->workArea->freeSizes[GetFreeSizeSlot(Context(), DMPAPER_USER)].tray);
    Set(13, 0);
    EXPECT_EQ(GetFreeSizePaperTray(Context(), DMPAPER_USER, 1), 1);
    EXPECT_EQ(GetItemValue(Context(), 13), tray);
    EXPECT_EQ(GetFreeSizePaperTray(Context(), DMPAPER_USER, 2), 0);
}

// The sample model's papers: {paper code, printable x0, y0, width, length, paper width, length} at
// 600 and at 1200 dpi, as the description gives them for portrait.
struct SamplePaper {
    const char* name;
    LONG_PTR code;
    std::array<LONG_PTR, 6> at600;
    std::array<LONG_PTR, 6> at1200;
};
// In each row the margins are equal on opposite sides, as with A4 at 600 dpi: 4961 - 200 = 4761.
// The values at 1200 dpi are exactly twice those at 600 dpi, so a new row can be checked the same
// way.
const SamplePaper kSamplePapers[] = {
    {"A3", 8, {100, 100, 6816, 9721, 7016, 9921}, {200, 200, 13632, 19442, 14032, 19842}},
    {"A4", 9, {100, 100, 4761, 6816, 4961, 7016}, {200, 200, 9522, 13632, 9922, 14032}},
    {"A5", 11, {100, 100, 3296, 4761, 3496, 4961}, {200, 200, 6592, 9522, 6992, 9922}},
    {"B4", 12, {100, 100, 5871, 8398, 6071, 8598}, {200, 200, 11742, 16796, 12142, 17196}},
    {"B5", 13, {100, 100, 4099, 5871, 4299, 6071}, {200, 200, 8198, 11742, 8598, 12142}},
    {"Letter", 1, {100, 100, 4900, 6400, 5100, 6600}, {200, 200, 9800, 12800, 10200, 13200}},
    {"Legal", 5, {100, 100, 4900, 8200, 5100, 8400}, {200, 200, 9800, 16400, 10200, 16800}},
};

TEST(SamplePaperGeometry, EachPaperOrientationAndResolution) {
    test::RulesContext rules;
    // The paper sizes come from the compiled description, so nothing below can be judged if this
    // step fails.
    ASSERT_TRUE(rules.CompileSample());
    PrinterContext* context = rules.Context();
    for (const SamplePaper& paper : kSamplePapers) {
        for (LONG_PTR dpi : {600, 1200}) {
            for (LONG_PTR orientation : {1, 2}) {
                // The sample gives A4 in landscape at 600 dpi a record of its own under a condition.
                if (paper.code == 9 && dpi == 600 && orientation == 2) continue;
                SCOPED_TRACE(testing::Message() << paper.name << " " << dpi << " dpi, orientation " << orientation);
                const auto& v = dpi == 600 ? paper.at600 : paper.at1200;
                const LONG_PTR x0 = v[0], y0 = v[1], printW = v[2], printL = v[3], w = v[4], l = v[5];
                // The table lists margins and widths first, so the values are put into Geometry
                // order here. Landscape exchanges the paper sides, the printable sides and the two
                // margins: A4 at 1200 dpi becomes length 9922, width 14032, printable 9522 by
                // 13632.
                const Geometry expected = orientation == 1 ? Geometry{l, w, printL, printW, x0, y0}
                                                           : Geometry{w, l, printW, printL, y0, x0};
                // Orientation and both resolutions have to be in place before either calculation,
                // since they select the expected row and its turn.
                SetItemValue(context, 7, orientation);
                SetItemValue(context, 38, dpi);
                SetItemValue(context, 39, dpi);
                ComputeSourcePaperGeometryUpright(paper.code, 8, context, context->devMode);
                EXPECT_EQ(ReadGeometry(context, kSourceGeometry), expected);
                // A paper from the model is named by its code alone, so the public length and
                // width bits must be off, unlike those of a custom size.
                EXPECT_EQ(GetPublicDevMode(context->devMode)->dmFields & (kPaperDimensions | DM_PAPERSIZE),
                          static_cast<DWORD>(DM_PAPERSIZE));
                ComputeOutputPaperGeometryUpright(paper.code, 46, context, context->devMode);
                EXPECT_EQ(ReadGeometry(context, kOutputGeometry), expected);
            }
        }
    }
}

}  // namespace
}  // namespace tavl
