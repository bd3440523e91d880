// Tests of settings in the context's display unit and of limits rounded inwards into their range.
#include <gtest/gtest.h>

#include "common/model_tables/context_template.h"
#include "common/model_tables/page_table.h"
#include "common/settings/display_units.h"
#include "common/settings/setting_lookup.h"
#include "common/fixtures/rules/rules_fixture.h"

namespace tavl {
namespace {

constexpr uint16_t kDisplayUnit = 171;  // tdmDspUnit: 0 = 0.1 mm
constexpr uint16_t kFreeSizeWidth = 340;
constexpr uint16_t kInputFreeSizeType = 934;
constexpr uint16_t kWidthLimits = 832;
constexpr uint16_t kLengthLimits = 833;

constexpr char kFreeSizeModel[] = R"(*FileVersion: "1.00"
*OpenUI *TPD_IDC_FREE_EDIT_WIDTH1: Numeric
*NumericValue: 0 "5 4250 4250 10204"
*CloseUI: *TPD_IDC_FREE_EDIT_WIDTH1
)";

class DisplayUnitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rules_.Compile(kFreeSizeModel));
        model_ = *GetTemplateModelRecord();
        Context()->modelRecord = &model_;
        rules_.Set(kInputFreeSizeType, 1);
    }
    PrinterContext* Context() { return rules_.Context(); }
    void UseMetric(bool metric) { SetItemValue(Context(), kDisplayUnit, metric ? 0 : 1); }

    test::RulesContext rules_;
    ModelRecord model_{};
};

TEST_F(DisplayUnitsTest, ItemValuesConvertThroughTheDisplayUnit) {
    UseMetric(true);
    EXPECT_EQ(GetItemInDisplayUnits(Context(), 0, 4250), 900);
    EXPECT_EQ(GetItemInDisplayUnits(Context(), 0, -1), 0);
    SetItemValue(Context(), kFreeSizeWidth, 10204);
    EXPECT_EQ(GetItemInDisplayUnits(Context(), kFreeSizeWidth, 0), 2160);  // the setting's value
    EXPECT_EQ(SetItemFromDisplayUnits(Context(), kFreeSizeWidth, 900), 4250);
    EXPECT_EQ(GetItemValue(Context(), kFreeSizeWidth), 4250);
    EXPECT_EQ(SetItemFromDisplayUnits(Context(), kFreeSizeWidth, -5), 0);
    EXPECT_EQ(GetItemValue(Context(), kFreeSizeWidth), 4250);  // a negative value writes nothing
    UseMetric(false);
    EXPECT_EQ(GetItemInDisplayUnits(Context(), 0, 4250), 355);
    EXPECT_EQ(SetItemFromDisplayUnits(Context(), 0, 355), 4260);
}

TEST_F(DisplayUnitsTest, FreeSizeLimitsAreRoundedInwards) {
    struct Case {
        uint16_t id;
        bool metric;
        int32_t minimum;
        int32_t maximum;
    };
    const Case cases[] = {
        {kWidthLimits, true, 900, 2160},
        {kWidthLimits, false, 355, 850},
        {kLengthLimits, true, 1397, 12954},
        {kLengthLimits, false, 550, 5100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.metric ? " mm" : " inch"));
        UseMetric(c.metric);
        int32_t minimum = -1;
        int32_t maximum = -1;
        ASSERT_EQ(GetFreeSizeLimits(Context(), c.id, &minimum, &maximum), 1);
        EXPECT_EQ(minimum, c.minimum);
        EXPECT_EQ(maximum, c.maximum);
        // Every display value inside converts to a device value inside the model's limits.
        const int32_t* limits = c.id == kWidthLimits ? model_.customWidthLimits : model_.customLengthLimits;
        EXPECT_GE(SetItemFromDisplayUnits(Context(), 0, minimum), limits[0]);
        EXPECT_LE(SetItemFromDisplayUnits(Context(), 0, maximum), limits[1]);
    }
    int32_t minimum = -1;
    int32_t maximum = -1;
    EXPECT_EQ(GetFreeSizeLimits(Context(), 834, &minimum, &maximum), 0);
    EXPECT_EQ(minimum, -1);
}

TEST_F(DisplayUnitsTest, ControlRangeComesFromTheCompiledNumericItem) {
    ControlRecord control{};
    control.setting = FindSettingItem(Context(), kFreeSizeWidth);
    int32_t minimum = -1;
    int32_t maximum = -1;
    UseMetric(true);
    ASSERT_TRUE(GetControlValueRange(Context(), &control, &minimum, &maximum));
    EXPECT_EQ(minimum, 900);
    EXPECT_EQ(maximum, 2160);
    UseMetric(false);
    ASSERT_TRUE(GetControlValueRange(Context(), &control, &minimum, &maximum));
    EXPECT_EQ(minimum, 355);
    EXPECT_EQ(maximum, 850);

    control.setting = FindSettingItem(Context(), kDisplayUnit);  // no numeric item
    minimum = maximum = -1;
    EXPECT_FALSE(GetControlValueRange(Context(), &control, &minimum, &maximum));
    EXPECT_EQ(minimum, -1);
}

}  // namespace
}  // namespace tavl
