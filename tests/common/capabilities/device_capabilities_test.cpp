// DeviceCapabilities answers of the sample model: count queries without output, the exact bytes
// of each output format, lists that follow the disabling rules, extents and resolutions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/model_tables/model_option_rules.h"
#include "common/capabilities/capability_lists.h"
#include "common/capabilities/device_capabilities.h"
#include "common/capabilities/device_limits.h"
#include "common/capabilities/resolution_pairs.h"
#include "common/devmode/devmode_layout.h"
#include "common/settings/setting_access.h"
#include "common/fixtures/capabilities/model_context_fixture.h"
#include "common/settings/setting_ids.h"

namespace tavl {
namespace {

using test::ModelContext;
using test::OptionNamed;

constexpr uint8_t kFillByte = 0xCC;
constexpr size_t kSlack = 16;  // bytes past the answer that must stay untouched

class SampleCapabilities : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(model_.CompileSample()); }
    PrinterContext* Context() { return model_.Context(); }

    // The answer with null output, then the bytes written for it; checks both answers agree and
    // nothing past entrySize x answer bytes is touched.
    std::vector<uint8_t> Query(WORD code, size_t entrySize, LONG* answer) {
        *answer = QueryDeviceCapability(Context(), code, nullptr);
        const size_t used = *answer > 0 ? entrySize * static_cast<size_t>(*answer) : 0;
        std::vector<uint8_t> buffer(used + kSlack, kFillByte);
        EXPECT_EQ(QueryDeviceCapability(Context(), code, buffer.data()), *answer);
        for (size_t i = used; i < buffer.size(); ++i) {
            EXPECT_EQ(buffer[i], kFillByte) << "byte " << i << " past the answer was written";
        }
        buffer.resize(used);
        return buffer;
    }
    // An answer's entries as values of T; pairs (POINT, resolutions) have two values per entry.
    template <typename T>
    std::vector<T> QueryList(WORD code, LONG* answer, size_t valuesPerEntry = 1) {
        const std::vector<uint8_t> bytes = Query(code, valuesPerEntry * sizeof(T), answer);
        std::vector<T> values(bytes.size() / sizeof(T));
        std::memcpy(values.data(), bytes.data(), bytes.size());
        return values;
    }

    ModelContext model_;
};

TEST_F(SampleCapabilities, ListsOfTheSampleModel) {
    LONG answer = 0;
    // The seven papers, then the user's ten custom sizes (384-393), whose sizes come from the custom
    // sizes the printer stores (none here), and a custom size of the device mode's own (256), which
    // answers the size it holds by default.
    std::vector<WORD> papers{8, 9, 11, 12, 13, 1, 5};
    for (WORD custom = 384; custom <= 393; ++custom) papers.push_back(custom);
    papers.push_back(256);
    EXPECT_EQ(QueryList<WORD>(DC_PAPERS, &answer), papers);
    EXPECT_EQ(answer, 18);
    std::vector<int32_t> sizes{2970, 4200, 2100, 2970, 1480, 2100, 2570, 3640, 1820, 2570, 2159, 2794, 2159, 3556};
    sizes.resize(2 * 17, 0);
    sizes.insert(sizes.end(), {2100, 2970});
    EXPECT_EQ(QueryList<int32_t>(DC_PAPERSIZE, &answer, 2), sizes);
    EXPECT_EQ(answer, 18);
    // Tray 2 is disabled while the tray-2 option is not installed.
    EXPECT_EQ(QueryList<WORD>(DC_BINS, &answer), (std::vector<WORD>{7, 1, 4}));
    EXPECT_EQ(answer, 3);
    EXPECT_EQ(QueryList<int32_t>(DC_ENUMRESOLUTIONS, &answer, 2), (std::vector<int32_t>{600, 600, 1200, 1200}));
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(QueryDeviceCapability(Context(), DC_ORIENTATION, nullptr), 90);
    EXPECT_EQ(QueryDeviceCapability(Context(), DC_STAPLE, nullptr), 0);
    // Codes answered without the settings model.
    for (WORD code : {WORD{DC_FIELDS}, WORD{DC_SIZE}, WORD{DC_DUPLEX}, WORD{DC_COPIES}, WORD{99}}) {
        EXPECT_EQ(QueryDeviceCapability(Context(), code, nullptr), -1) << code;
    }
}

TEST_F(SampleCapabilities, NameEntriesAreClearedToTheirSize) {
    // The sample's language resources have no names for these options: each entry is all zeros.
    struct Case {
        WORD code;
        size_t chars;
        LONG count;
    };
    for (const Case& c : {Case{DC_BINNAMES, kBinNameChars, 3}, Case{DC_PAPERNAMES, kPaperNameChars, 18}}) {
        SCOPED_TRACE(c.code);
        LONG answer = 0;
        const std::vector<uint8_t> bytes = Query(c.code, c.chars * sizeof(WCHAR), &answer);
        EXPECT_EQ(answer, c.count);
        EXPECT_EQ(bytes, std::vector<uint8_t>(bytes.size(), 0));
    }
}

TEST_F(SampleCapabilities, DisabledOptionsAreLeftOut) {
    // The bypass is disabled with duplex on; no paper is (a small paper turns duplex off instead).
    SetItemValue(Context(), kSettingFuncSelectDuplex, 1);
    LONG answer = 0;
    std::vector<WORD> papers{8, 9, 11, 12, 13, 1, 5};
    for (WORD custom = 384; custom <= 393; ++custom) papers.push_back(custom);
    papers.push_back(256);
    EXPECT_EQ(QueryList<WORD>(DC_PAPERS, &answer), papers);
    EXPECT_EQ(QueryList<WORD>(DC_BINS, &answer), (std::vector<WORD>{7, 1}));
    EXPECT_EQ(GetDevCapsBinNames(Context(), nullptr, kBinNameChars, 13), 2);
    // Another setting's list is not filtered: the output paper offers every option, the paper
    // itself and the job's own size included.
    EXPECT_EQ(GetDevCapsPapers(Context(), nullptr, 46), 7);
}

TEST_F(SampleCapabilities, ExtentsInTenthsOfAMillimetreWhateverTheDisplayUnit) {
    for (LONG_PTR unit : {0, 1}) {
        SCOPED_TRACE(unit);
        SetItemValue(Context(), kSettingDisplayUnit, unit);
        EXPECT_EQ(QueryDeviceCapability(Context(), DC_MINEXTENT, nullptr), MAKELONG(900, 1397));
        POINTS extent{};
        EXPECT_EQ(QueryDeviceCapability(Context(), DC_MINEXTENT, &extent), MAKELONG(900, 1397));
        EXPECT_EQ(extent.x, 900);
        EXPECT_EQ(extent.y, 1397);
        EXPECT_EQ(QueryDeviceCapability(Context(), DC_MAXEXTENT, &extent), MAKELONG(2160, 12954));
        EXPECT_EQ(extent.x, 2160);
        EXPECT_EQ(extent.y, 12954);
    }
}

TEST_F(SampleCapabilities, ExtentsStayInsideTheLimitsRoundedInwards) {
    // A maximum just above a whole 0.1 mm converts up, past the limit: it is brought back inside.
    model_.Model().customWidthLimits[1] = 10205;  // 2160.02 tenths of a millimetre
    POINTS extent{};
    GetDevCapsMaxExtent(Context(), &extent, kExtentMaximum);
    EXPECT_EQ(extent.x, 2160);
}

TEST_F(SampleCapabilities, ColourFromTheMachineTypeBit) {
    DriverDevMode* devmode = GetContextDevMode(Context());
    const uint8_t bits = DmGetMachineTypeBits(devmode);
    DmWriteU8(devmode, 810, bits | 1);
    EXPECT_EQ(QueryDeviceCapability(Context(), DC_COLORDEVICE, nullptr), 1);
    DmWriteU8(devmode, 810, static_cast<uint8_t>(bits & ~1));
    EXPECT_EQ(QueryDeviceCapability(Context(), DC_COLORDEVICE, nullptr), 0);
    EXPECT_EQ(IsColorDevice(nullptr), 0);
}

TEST_F(SampleCapabilities, DuplexUnitFromTheInstalledOption) {
    SetItemValue(Context(), 10014, 0);
    EXPECT_EQ(HasDuplexUnit(Context()), 0);
    SetItemValue(Context(), 10014, 1);
    EXPECT_EQ(HasDuplexUnit(Context()), 1);
}

// ---- Small models ---------------------------------------------------------------------------------

constexpr char kTrayModel[] = R"(*FileVersion: 1.00
*OpenUI *TPD_IDC_SETUP_CHOICE_SOURCETRAY: PickSlot
*TPD_IDC_SETUP_CHOICE_SOURCETRAY: IDList { {IDS_SOURCE_TRAY1 "T1"} {IDS_SOURCE_TRAY2 "T2"} }
*DefaultTPD_IDC_SETUP_CHOICE_SOURCETRAY: IDS_SOURCE_TRAY1
*CloseUI: *TPD_IDC_SETUP_CHOICE_SOURCETRAY
*OpenUI *TPD_IDC_EDIT_CHOICE_DUPLEX: Boolean
*DefaultTPD_IDC_EDIT_CHOICE_DUPLEX: False
*CloseUI: *TPD_IDC_EDIT_CHOICE_DUPLEX
*Judge 1=DuplexOn: TPD_IDC_EDIT_CHOICE_DUPLEX == 1
*Item 1=TrayRules: { {IDS_SOURCE_TRAY1 DuplexOn NULL} {IDS_SOURCE_TRAY2 DuplexOn NULL} }
*Exclusive: { {TPD_IDC_SETUP_CHOICE_SOURCETRAY NULL NULL TrayRules NULL NULL NULL} }
)";

TEST(ModelCapabilities, EveryBinDisabledAnswersMinusOne) {
    ModelContext model;
    ASSERT_TRUE(model.Compile(kTrayModel));
    EXPECT_EQ(GetDevCapsBins(model.Context(), nullptr, 13), 2);
    SetItemValue(model.Context(), kSettingFuncSelectDuplex, 1);
    EXPECT_EQ(GetDevCapsBins(model.Context(), nullptr, 13), -1);
    EXPECT_EQ(GetDevCapsBinNames(model.Context(), nullptr, kBinNameChars, 13), -1);
    // No paper item at all.
    EXPECT_EQ(GetDevCapsPapers(model.Context(), nullptr, 8), -1);
    EXPECT_EQ(GetDevCapsPaperSizes(model.Context(), nullptr, 8), -1);
}

constexpr char kNumericResolutionModel[] = R"(*FileVersion: 1.00
*OpenUI *TPD_DstResolutionW: Numeric
*NumericValue: "4 600 150 2400"
*CloseUI: *TPD_DstResolutionW
*OpenUI *TPD_IDC_USER_QUALITY_CHOICE_RESOLUTION: PickOne
*TPD_IDC_USER_QUALITY_CHOICE_RESOLUTION: IDList { IDS_RESOLUTION_600_2BIT IDS_RESOLUTION_1200_2BIT IDS_RESOLUTION_300_1BIT IDS_RESOLUTION_300_2BIT }
*DefaultTPD_IDC_USER_QUALITY_CHOICE_RESOLUTION: IDS_RESOLUTION_600_2BIT
*CloseUI: *TPD_IDC_USER_QUALITY_CHOICE_RESOLUTION
)";

TEST(ModelCapabilities, NumericResolutionListsTheSquareResolutionsOfTheBothItem) {
    ModelContext model;
    ASSERT_TRUE(model.Compile(kNumericResolutionModel));
    SetItemValue(model.Context(), 38, 600);
    // Ids 36 (600), 17 (600: the same pair again), 34 and 35 (300 twice).
    std::vector<int32_t> pairs(8, -1);
    EXPECT_EQ(EnumResolutionPairs(model.Context(), pairs.data(), ResolutionListForm::Pairs), 2);
    EXPECT_EQ(pairs, (std::vector<int32_t>{600, 600, 300, 300, -1, -1, -1, -1}));
}

TEST(ModelCapabilities, WithoutAResolutionListTheDefaultPairIsReported) {
    ModelContext model;
    ASSERT_TRUE(model.Compile(kTrayModel));
    int32_t pair[3] = {-1, -1, -1};
    EXPECT_EQ(GetDevCapsResolutions(model.Context(), nullptr), 1);
    EXPECT_EQ(GetDevCapsResolutions(model.Context(), pair), 1);
    EXPECT_EQ(pair[0], 600);
    EXPECT_EQ(pair[1], 600);
    EXPECT_EQ(pair[2], -1);
}

}  // namespace
}  // namespace tavl
