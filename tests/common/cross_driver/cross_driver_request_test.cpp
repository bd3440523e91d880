// An application's request in the cross-driver block, applied to a caller's device mode of the
// sample printer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/cross_driver/cross_driver_block.h"
#include "common/cross_driver/cross_driver_items.h"
#include "common/cross_driver/cross_driver_request.h"
#include "common/devmode/devmode_merge.h"
#include "common/devmode/merge_steps.h"
#include "common/fixtures/sample_context_fixture.h"
#include "common/settings/setting_access.h"
#include "platform/spooler/devmode.h"

namespace tavl {
namespace {

constexpr LONG_PTR kNone = kNoModelValue;  // "no model offers this": all bits set in the field
constexpr uint16_t kPaperSize = 8;
constexpr uint16_t kOrientation = 7;
constexpr uint16_t kCollate = 19;
constexpr uint32_t kPaperA5 = 11;  // DMPAPER_A5

struct RequestByte {
    uint8_t byte;
    uint8_t code;
};
struct SettingValue {
    uint16_t id;
    LONG_PTR value;
};
struct RequestCase {
    const char* name;
    std::vector<RequestByte> bytes;
    std::vector<SettingValue> expected;
    std::vector<uint16_t> maskSettings;  // besides tdmJobStacker (620), always written
};

// Bit positions of CrossDriverItemList.
uint32_t MaskOf(const std::vector<uint16_t>& ids) {
    uint32_t mask = 1;  // 620
    for (uint16_t id : ids) mask |= 1u << FindCrossDriverItem(id);
    return mask;
}

const std::vector<RequestCase> kRequestCases = {
    {"duplex off", {{2, 1}}, {{58, 0}}, {58}},
    {"duplex long edge", {{2, 2}}, {{58, 1}, {94, 1}}, {58, 94}},
    {"duplex code 3", {{2, 3}}, {{58, 1}, {94, 2}}, {58, 94}},
    {"duplex code 4", {{2, 4}}, {{58, 1}, {94, 3}}, {58, 94}},
    {"duplex unknown code", {{2, 9}}, {{58, 1}, {94, kNone}}, {58, 94}},
    {"sort off clears collate", {{3, 1}}, {{61, 0}, {kCollate, 0}}, {61}},
    {"sort code 3 sets collate", {{3, 3}}, {{61, 1}, {119, 4}, {kCollate, 1}}, {61, 119}},
    {"sort code 4", {{3, 4}}, {{61, 1}, {119, 6}}, {61, 119}},
    {"punch code 4", {{4, 4}}, {{62, 1}, {120, 3}}, {62, 120}},
    {"punch unknown code", {{4, 5}}, {{62, 1}, {120, kNone}}, {62, 120}},
    {"staple off", {{5, 1}}, {{63, 0}}, {63}},
    {"staple code 2", {{5, 2}}, {{63, 1}, {121, 34}}, {63, 121}},
    {"staple code 3", {{5, 3}}, {{121, 33}}, {63, 121}},
    {"staple code 6", {{5, 6}}, {{121, 50}}, {63, 121}},
    {"staple code 7", {{5, 7}}, {{121, 49}}, {63, 121}},
    {"staple code 8", {{5, 8}}, {{121, 65}}, {63, 121}},
    {"staple code 9", {{5, 9}}, {{121, 67}}, {63, 121}},
    {"staple code 10", {{5, 10}}, {{121, 66}}, {63, 121}},
    {"staple code 12", {{5, 12}}, {{121, 49}}, {63, 121}},
    {"staple unknown code", {{5, 13}}, {{63, 1}, {121, kNone}}, {63, 121}},
    {"tray code 1", {{6, 1}}, {{53, 0}}, {53}},
    {"tray code 3", {{6, 3}}, {{53, 13}}, {53}},
    {"tray code 4", {{6, 4}}, {{53, 4}}, {53}},
    {"tray code 5", {{6, 5}}, {{53, 15}}, {53}},
    {"tray code 13", {{6, 13}}, {{53, 23}}, {53}},
    {"tray code 16", {{6, 16}}, {{53, 14}}, {53}},
    {"tray code 17", {{6, 17}}, {{53, 1}}, {53}},
    {"tray unknown code", {{6, 18}}, {{53, kNone}}, {53}},
    {"resolution 400", {{7, 1}}, {{38, 400}}, {38}},
    {"resolution 1200", {{7, 3}}, {{38, 1200}}, {38}},
    {"resolution unknown", {{7, 4}}, {{38, kNone}}, {38}},
    {"print area code 2", {{8, 2}}, {{173, 1}}, {173}},
    {"print area unknown", {{8, 3}}, {{173, kNone}}, {173}},
    {"byte 9 is not read", {{9, 5}}, {}, {}},
    {"scale preset 0x4001", {{10, 0x01}, {11, 0x40}}, {{55, 1}, {87, 1}, {89, 67}}, {55, 87, 89}},
    {"scale preset 0x4004", {{10, 0x04}, {11, 0x40}}, {{89, 80}}, {55, 87, 89}},
    {"scale preset 0x4007", {{10, 0x07}, {11, 0x40}}, {{89, 115}}, {55, 87, 89}},
    {"scale ratio 150", {{10, 150}}, {{55, 1}, {87, 1}, {89, 150}}, {55, 87, 89}},
    {"scale past the presets", {{10, 0x08}, {11, 0x40}}, {{89, 0x4008}}, {55, 87, 89}},
    {"n-up off", {{12, 1}}, {{56, 0}}, {56}},
    {"n-up code 2 portrait", {{12, 2}}, {{56, 1}, {91, 1}, {92, 1}}, {56, 91, 92}},
    {"n-up code 3", {{12, 3}}, {{91, 1}, {92, 2}}, {56, 91, 92}},
    {"n-up code 4", {{12, 4}}, {{91, 2}, {92, 33}}, {56, 91, 92}},
    {"n-up code 7", {{12, 7}}, {{91, 2}, {92, 38}}, {56, 91, 92}},
    {"n-up unknown code", {{12, 8}}, {{56, 1}, {91, kNone}, {92, kNone}}, {56, 91, 92}},
    {"output paper code 1", {{13, 1}}, {{46, 8}}, {46}},
    {"output paper code 8", {{13, 8}}, {{46, 1}}, {46}},
    {"output paper code 15", {{13, 15}}, {{46, 66}}, {46}},
    {"output paper code 16", {{13, 16}}, {{46, kNone}}, {46}},
    {"output paper code 18", {{13, 18}}, {{46, 269}}, {46}},
    {"output paper unknown", {{13, 19}}, {{46, kNone}}, {46}},
    {"several groups", {{2, 2}, {7, 2}, {13, 2}}, {{58, 1}, {94, 1}, {38, 600}, {46, 9}}, {58, 94, 38, 46}},
};

class CrossDriverRequest : public test::SampleContext {
protected:
    // A caller's device mode with a request of mode 0.
    DriverDevModeBlock CallerWithRequest(const std::vector<RequestByte>& bytes, uint8_t mode = 0,
                                         uint8_t present = kRequestPresent) {
        DriverDevModeBlock caller = CopyOfContextDevMode();
        uint8_t* request = caller->bytes + kCrossDriverRequestOffset;
        request[0] = mode;
        request[1] = present;
        for (const RequestByte& each : bytes) request[each.byte] = each.code;
        return caller;
    }
    // A value as the setting's field stores it (-1 has all bits of the field set).
    LONG_PTR Stored(uint16_t id, LONG_PTR value) {
        DriverDevModeBlock scratch = CopyOfContextDevMode();
        const ScopedContextDevMode use(context_, scratch.get());
        SetItemValue(context_, id, value);
        return GetItemValue(context_, id);
    }
    LONG_PTR ValueIn(DriverDevMode* devmode, uint16_t id) {
        const ScopedContextDevMode use(context_, devmode);
        return GetItemValue(context_, id);
    }
};

TEST_F(CrossDriverRequest, CodesBecomeSettingsOfTheCallersDeviceMode) {
    for (const RequestCase& test : kRequestCases) {
        SCOPED_TRACE(test.name);
        SetItemValue(context_, 620, 7);  // tdmJobStacker
        const std::string own = ContextBytes();
        DriverDevModeBlock caller = CallerWithRequest(test.bytes);
        EXPECT_EQ(ApplyCrossDriverRequest(context_, caller.get()), 1);
        EXPECT_EQ(ValueIn(caller.get(), 620), 0);
        for (const SettingValue& expected : test.expected) {
            EXPECT_EQ(ValueIn(caller.get(), expected.id), Stored(expected.id, expected.value)) << expected.id;
        }
        EXPECT_EQ(ContextBytes(), own) << "the context's own device mode comes back";

        DriverDevModeBlock scratch = CopyOfContextDevMode();
        const ScopedContextDevMode use(context_, scratch.get());
        uint8_t request[kCrossDriverAreaSize] = {0, kRequestPresent};
        for (const RequestByte& each : test.bytes) request[each.byte] = each.code;
        EXPECT_EQ(DecodeCrossDriverRequest(context_, request), MaskOf(test.maskSettings));
    }
}

TEST_F(CrossDriverRequest, NupCodeTwoFollowsTheOrientation) {
    DriverDevModeBlock caller = CallerWithRequest({{12, 2}});
    {
        const ScopedContextDevMode use(context_, caller.get());
        SetItemValue(context_, kOrientation, DMORIENT_LANDSCAPE);
    }
    ASSERT_EQ(ApplyCrossDriverRequest(context_, caller.get()), 1);
    EXPECT_EQ(ValueIn(caller.get(), 92), 3);
}

TEST_F(CrossDriverRequest, ScaleCodeZeroChangesNothing) {
    DriverDevModeBlock caller = CallerWithRequest({});
    const LONG_PTR scale = ValueIn(caller.get(), 89);
    const LONG_PTR scaleOn = ValueIn(caller.get(), 55);
    ASSERT_EQ(ApplyCrossDriverRequest(context_, caller.get()), 1);
    EXPECT_EQ(ValueIn(caller.get(), 89), scale);
    EXPECT_EQ(ValueIn(caller.get(), 55), scaleOn);
}

TEST_F(CrossDriverRequest, WrittenSettingsRunTheirActionLists) {
    // On a small paper the duplex item's action list switches duplex off again.
    DriverDevModeBlock caller = CallerWithRequest({{2, 3}});
    {
        const ScopedContextDevMode use(context_, caller.get());
        SetItemValue(context_, kPaperSize, kPaperA5);
    }
    ASSERT_EQ(ApplyCrossDriverRequest(context_, caller.get()), 1);
    EXPECT_EQ(ValueIn(caller.get(), 58), 0);
    EXPECT_EQ(ValueIn(caller.get(), 94), 2);
}

TEST_F(CrossDriverRequest, WithoutTheRequestMarkNothingHappens) {
    context_->workArea->mergeFlags = 0;
    for (uint8_t present : {0, 2, 0xFF}) {
        DriverDevModeBlock caller = CallerWithRequest({{2, 3}, {7, 1}}, 0, present);
        const std::string before(reinterpret_cast<char*>(caller->bytes), GetDevModeBufferSize());
        EXPECT_EQ(ApplyCrossDriverRequest(context_, caller.get()), 1);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(caller->bytes), GetDevModeBufferSize()), before);
        EXPECT_EQ(context_->workArea->mergeFlags & kMergeCrossDriverRequest, 0u);
    }
}

TEST_F(CrossDriverRequest, ResetHandsTheDefaultsToTheCaller) {
    SetItemValue(context_, 399, 77);  // a private setting away from its default
    DriverDevModeBlock caller = CallerWithRequest({{2, 3}}, kRequestResetDefaults);
    ASSERT_EQ(ApplyCrossDriverRequest(context_, caller.get()), 1);
    EXPECT_NE(GetItemValue(context_, 399), 77) << "the context's own device mode is rebuilt too";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(caller->bytes), GetFullDevModeSize()), ContextBytes());
    for (size_t i = 0; i < kCrossDriverAreaSize; ++i) EXPECT_EQ(caller->bytes[kCrossDriverRequestOffset + i], 0);
    EXPECT_NE(context_->workArea->mergeFlags & kMergeCrossDriverRequest, 0u);
}

TEST_F(CrossDriverRequest, FailedDeviceQueryLeavesTheCallersDeviceMode) {
    // The printer's device does not answer.
    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\WINDOWS\\system32\\TavlDevices.ini",
                                       "[TAVL Office 5000]\r\nModel=TAVL Office 5000\r\nAnswer=fail\r\n"));
    DriverDevModeBlock caller = CallerWithRequest({{2, 3}}, kRequestRefreshDevice);
    const std::string before(reinterpret_cast<char*>(caller->bytes), GetDevModeBufferSize());
    EXPECT_EQ(ApplyCrossDriverRequest(context_, caller.get()), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(caller->bytes), GetDevModeBufferSize()), before);
}

TEST_F(CrossDriverRequest, MergeAppliesTheRequestAndMarksTheFlags) {
    // Sorting by code 2 (sort type 1, sorted by the driver): a value the sample model allows, so the
    // merge's checks keep it; the caller's device mode asked for no sorting before the request.
    SetItemValue(context_, 61, 0);
    SetItemValue(context_, 119, 0);
    DriverDevModeBlock caller = CallerWithRequest({{3, 2}});
    ASSERT_EQ(MergeInputDevMode(context_, caller.get(), kMergeInBuffer), 1);
    EXPECT_EQ(GetItemValue(context_, 61), 1);
    EXPECT_EQ(GetItemValue(context_, 119), 1);
    EXPECT_NE(context_->workArea->mergeFlags & kMergeCrossDriverRequest, 0u);
}

}  // namespace
}  // namespace tavl
