// Paper extents in display units: a standard paper of the sample model and a custom size.
#include <gtest/gtest.h>

#include "common/context/printer_context.h"
#include "common/fixtures/sample_context_fixture.h"
#include "common/paper/paper_extent.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "platform/spooler/devmode.h"

namespace tavl {
namespace {

// Checks paper widths and lengths in both display units, with and without regard to page
// orientation. SetUp writes one custom size into the sample context's work area. The table test
// then stores unit and orientation as settings, which the lookups read from the context, and
// compares the results that Extent returns. The last test covers the failing results: a paper
// absent from the model and null arguments.
constexpr uint16_t kDisplayUnit = 171;  // 0: 0.1 mm, 1: 0.01 inch
constexpr LONG_PTR kA4 = DMPAPER_A4;
// This id resolves to freeSizes[0], so the sides written in SetUp and the custom-size rows of the
// table must change together.
constexpr LONG_PTR kFirstUserPaper = 384;

class PaperExtents : public test::SampleContext {
protected:
    void SetUp() override {
        test::SampleContext::SetUp();
        // Custom size 1 is 10 x 5 inches (1/1200 inch); the entries were read already.
        context_->workArea->changeFlags |= 0x4000000u;
        // 12000 / 1200 is 10 inches: 2540 in 0.1 mm and 1000 in 0.01 inch. The length of 6000
        // gives 1270 and 500.
        context_->workArea->freeSizes[0].width = 12000;
        context_->workArea->freeSizes[0].length = 6000;
    }
    PaperExtent Extent(LONG_PTR paper, bool oriented) {
        PaperExtent extent{-1, -1};
        // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(oriented ? GetPaperExtentOriented(context_, &extent, paper)
                             : GetPaperExtentUpright(context_, &extent, paper));
        return extent;
    }
};

TEST_F(PaperExtents, StandardAndCustomPapersInEachUnitAndOrientation) {
    struct Case {
        const char* name;
        LONG_PTR paper;
        int unit;
        short orientation;
        bool oriented;
        int32_t width;
        int32_t length;
    };
    // Landscape swaps the sides only in the oriented lookup; the upright one still gives 2100 x
    // 2970 for A4.
    const Case cases[] = {
        {"A4 in 0.1 mm", kA4, 0, DMORIENT_PORTRAIT, true, 2100, 2970},
        {"A4 in 0.01 inch", kA4, 1, DMORIENT_PORTRAIT, true, 827, 1170},
        {"A4 landscape", kA4, 0, DMORIENT_LANDSCAPE, true, 2970, 2100},
        {"A4 landscape upright", kA4, 0, DMORIENT_LANDSCAPE, false, 2100, 2970},
        {"custom size in 0.1 mm", kFirstUserPaper, 0, DMORIENT_PORTRAIT, true, 2540, 1270},
        {"custom size in 0.01 inch", kFirstUserPaper, 1, DMORIENT_PORTRAIT, true, 1000, 500},
        {"custom size landscape", kFirstUserPaper, 1, DMORIENT_LANDSCAPE, true, 500, 1000},
        {"custom size landscape upright", kFirstUserPaper, 1, DMORIENT_LANDSCAPE, false, 1000, 500},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SetItemValue(context_, kDisplayUnit, test.unit);
        SetItemValue(context_, kSettingOrientation, test.orientation);
        const PaperExtent extent = Extent(test.paper, test.oriented);
        EXPECT_EQ(extent.width, test.width);
        EXPECT_EQ(extent.length, test.length);
    }
}

TEST_F(PaperExtents, APaperTheModelLacksHasNoExtent) {
    PaperExtent extent{-1, -1};
    EXPECT_FALSE(GetPaperExtentUpright(context_, &extent, 3 /* Tabloid */));
    // The failed lookup still overwrites the -1 values with zeros.
    EXPECT_EQ(extent.width, 0);
    EXPECT_EQ(extent.length, 0);
    EXPECT_FALSE(GetPaperExtentUpright(context_, nullptr, kA4));
    EXPECT_FALSE(GetPaperExtentUpright(nullptr, &extent, kA4));
}

}  // namespace
}  // namespace tavl
