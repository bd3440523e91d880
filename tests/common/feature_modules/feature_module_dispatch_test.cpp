// Tests of the feature modules: the context's copy, dispatch order, the first claim ending the
// dispatch, the undelivered notifications, and the hooks and device-code tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/context/printer_context.h"
#include "common/feature_modules/device_code_tables.h"
#include "common/feature_modules/feature_module.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/feature_modules/feature_module_table.h"
#include "common/feature_modules/model_feature_hooks.h"
#include "common/fixtures/setting_access_fixture.h"

namespace tavl {
namespace {

// What each recording module saw, as "row:call:value" entries.
std::vector<std::string> calls;
// The answer of each row (indexed by row); a non-zero answer claims the call.
int answers[3] = {};

template <int Row>
int RecordAction(PrinterContext*, uint16_t action, void* privateData) {
    calls.push_back(std::to_string(Row) + ":action:" + std::to_string(action));
    if (privateData) ++*static_cast<int*>(privateData);
    return answers[Row];
}
template <int Row>
LRESULT RecordMessage(PrinterContext*, PageRecord*, ControlRecord*, UINT message, WPARAM, LPARAM, void*) {
    calls.push_back(std::to_string(Row) + ":message:" + std::to_string(message));
    return answers[Row];
}
template <int Row>
int RecordNotification(PrinterContext*, uint32_t code, void*, void*) {
    calls.push_back(std::to_string(Row) + ":notify:" + std::to_string(code));
    return answers[Row];
}

constexpr FeatureModule kRecordingModules[] = {
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = RecordAction<0>, .OnPageMessage = RecordMessage<0>, .OnNotification = RecordNotification<0>},
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = nullptr, .OnNotification = nullptr},
    {.privateDataSize = sizeof(int), .privateData = nullptr, .OnAction = RecordAction<1>, .OnPageMessage = RecordMessage<1>, .OnNotification = RecordNotification<1>},
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = RecordAction<2>, .OnPageMessage = RecordMessage<2>, .OnNotification = RecordNotification<2>},
};
constexpr FeatureModuleRows kRecordingTable{kRecordingModules, 4};

class FeatureModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        for (int& answer : answers) answer = 0;
        InstallFeatureModuleTable(&kRecordingTable);
        LoadFeatureModules(Context());
    }
    void TearDown() override {
        UnloadFeatureModules(Context());
        InstallFeatureModuleTable(nullptr);
    }
    PrinterContext* Context() { return settings_.Context(); }
    test::SettingContext settings_;
};

TEST_F(FeatureModulesTest, TheContextGetsItsOwnRowsWithZeroedPrivateData) {
    const FeatureModuleCopy* copy = settings_.WorkArea().featureModules.get();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->count, 4);
    EXPECT_NE(copy->rows, kRecordingModules);
    EXPECT_EQ(copy->rows[0].privateData, nullptr);
    ASSERT_NE(copy->rows[2].privateData, nullptr);
    EXPECT_EQ(*static_cast<int*>(copy->rows[2].privateData), 0);
    RunFeatureModuleAction(Context(), 7);
    EXPECT_EQ(*static_cast<int*>(copy->rows[2].privateData), 1);  // the callback gets its block

    // A second context has blocks of its own.
    test::SettingContext other;
    LoadFeatureModules(other.Context());
    ASSERT_NE(other.WorkArea().featureModules, nullptr);
    EXPECT_NE(other.WorkArea().featureModules->rows[2].privateData, copy->rows[2].privateData);
    UnloadFeatureModules(other.Context());
    EXPECT_EQ(other.WorkArea().featureModules, nullptr);
}

TEST_F(FeatureModulesTest, EveryModuleSeesTheCallInOrderWhenNoneClaimsIt) {
    RunFeatureModuleAction(Context(), 309);
    EXPECT_EQ(SendFeatureModuleMessage(Context(), nullptr, nullptr, 0x111, 0, 0), 0);
    NotifyFeatureModules(Context(), 13, nullptr);
    const std::vector<std::string> expected = {
        "0:action:309", "1:action:309", "2:action:309",  "0:message:273", "1:message:273",
        "2:message:273", "0:notify:13", "1:notify:13", "2:notify:13",
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(FeatureModulesTest, TheFirstModuleThatClaimsEndsTheDispatch) {
    answers[1] = 5;
    RunFeatureModuleAction(Context(), 309);
    EXPECT_EQ(SendFeatureModuleMessage(Context(), nullptr, nullptr, 0x111, 0, 0), 5);
    NotifyFeatureModules(Context(), 13, nullptr);
    const std::vector<std::string> expected = {
        "0:action:309", "1:action:309", "0:message:273", "1:message:273", "0:notify:13", "1:notify:13",
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(FeatureModulesTest, NotificationsOneAndTwoAreNeverDelivered) {
    NotifyFeatureModules(Context(), 1, nullptr);
    NotifyFeatureModules(Context(), 2, nullptr);
    EXPECT_TRUE(calls.empty());
    NotifyFeatureModules(Context(), 3, nullptr);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(FeatureModulesTest, AContextWithoutCopyReachesNoModule) {
    UnloadFeatureModules(Context());
    EXPECT_EQ(settings_.WorkArea().featureModules, nullptr);
    RunFeatureModuleAction(Context(), 1);
    EXPECT_EQ(SendFeatureModuleMessage(Context(), nullptr, nullptr, 0x111, 0, 0), 0);
    NotifyFeatureModules(Context(), 13, nullptr);
    // A null context runs only the document-start check, which answers 0.
    EXPECT_EQ(SendFeatureModuleMessage(nullptr, nullptr, nullptr, 101, 0, 0), 0);
    RunFeatureModuleAction(nullptr, 1);
    NotifyFeatureModules(nullptr, 13, nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST(FeatureModuleTable, WithoutInstalledRowsAContextGetsAnEmptyCopy) {
    InstallFeatureModuleTable(nullptr);
    test::SettingContext settings;
    settings.WorkArea().moduleBuffer = AllocArrayBlock<BYTE>(16);
    LoadFeatureModules(settings.Context());
    EXPECT_EQ(settings.WorkArea().moduleBuffer, nullptr);
    ASSERT_NE(settings.WorkArea().featureModules, nullptr);
    EXPECT_EQ(settings.WorkArea().featureModules->count, 0);
    int32_t count = -1;
    EXPECT_EQ(GetFeatureModuleTable(&count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST(ModelFeatureHooks, EveryHookDeclines) {
    for (int code : {int{kFeatureExtendedJobControl}, int{kFeaturePrintNotification}, 7}) {
        EXPECT_EQ(QueryModelFeature(nullptr, static_cast<uint16_t>(code), nullptr), 0);
    }
    int32_t minimum = -1;
    int32_t maximum = -1;
    EXPECT_EQ(GetCustomPaperLimitOverride(nullptr, nullptr, &minimum, &maximum), 0);
    EXPECT_EQ(minimum, -1);
    EXPECT_EQ(maximum, -1);
}

TEST(DeviceCodeTables, GammaAndCounterRows) {
    const DeviceCodeMap* gamma = GetPrinterGammaCodeTable();
    for (uint16_t i = 0; i < 4; ++i) {
        EXPECT_EQ(gamma[i].setting, 10281 + i);
        EXPECT_EQ(gamma[i].deviceCode, i + 1u);
    }
    EXPECT_EQ(gamma[4].setting, 0);
    const DeviceCodeMap* counter = GetPrinterCounterCodeTable();
    EXPECT_EQ(counter[0].setting, 10289);
    EXPECT_EQ(counter[0].deviceCode, 1u);
    EXPECT_EQ(counter[1].setting, 0);
}

}  // namespace
}  // namespace tavl
