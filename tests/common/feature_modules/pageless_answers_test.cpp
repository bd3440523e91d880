// The utility module of the libraries without pages: the EMF-spool choice of action 309 by spool
// type and port, and its notification answers beside the user-interface library's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/feature_modules/feature_module_dispatch.h"
#include "common/feature_modules/feature_module_table.h"
#include "common/feature_modules/notification_parameters.h"
#include "common/feature_modules/pageless_feature_modules.h"
#include "common/feature_modules/spool_type_action.h"
#include "common/feature_modules/utility_notifications.h"
#include "common/fixtures/sample_context_fixture.h"
#include "common/install/printer_install.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings_store/setting_persistence.h"
#include "common/system/printer_paths.h"
#include "platform/spooler/winspool.h"
#include "support/printer_info.h"

namespace tavl::test {
namespace {

class PagelessUtility : public SampleContext {
protected:
    void SetPort(const std::u16string& port) {
        std::u16string copy = port;
        ASSERT_TRUE(test::ChangePrinterInfo(setup::kSamplePrinterName,
                                            [&](PRINTER_INFO_2W& info) { info.pPortName = copy.data(); }));
    }
};

TEST_F(PagelessUtility, Action309ChoosesEmfSpoolingBySpoolTypeAndPort) {
    const struct {
        LONG_PTR spoolType;
        const char16_t* port;
        LONG_PTR emf;
    } cases[] = {
        {1, u"usb001", 1}, {1, u"USB002", 1}, {1, u"LPT1:", 0}, {1, u"US", 0},   {1, u"FILE:", 0},
        {3, u"LPT1:", 1},  {3, u"usb001", 1}, {2, u"USB001", 0}, {0, u"USB001", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.spoolType) + " " + std::string(c.port, c.port + std::char_traits<char16_t>::length(c.port)));
        SetPort(c.port);
        SetItemValue(context_, kSettingSpoolType, c.spoolType);
        SetItemValue(context_, kSettingExtOutputEmfSpool, 1 - c.emf);
        EXPECT_EQ(ApplySpoolTypeAction(context_, kActionSpoolType, nullptr), 1);
        EXPECT_EQ(GetItemValue(context_, kSettingExtOutputEmfSpool), c.emf);
    }
    // Any other action is not the module's and changes nothing.
    SetItemValue(context_, kSettingExtOutputEmfSpool, 0);
    EXPECT_EQ(ApplySpoolTypeAction(context_, kActionSpoolType + 1, nullptr), 0);
    EXPECT_EQ(GetItemValue(context_, kSettingExtOutputEmfSpool), 0);
}

TEST_F(PagelessUtility, TheLibrariesWithoutPagesRunAction309ThroughTheirModules) {
    // Their rows are the context's modules when the library installed them.
    InstallFeatureModuleTable(&PagelessFeatureModules());
    ClosePrinterContext(context_);
    FlushContextCache(1);
    context_ = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
    ASSERT_NE(context_, nullptr);
    SetItemValue(context_, kSettingSpoolType, 3);
    SetItemValue(context_, kSettingExtOutputEmfSpool, 0);
    // The merge's notification 52 runs the action through all modules.
    NotifyFeatureModules(context_, 52, nullptr);
    EXPECT_EQ(GetItemValue(context_, kSettingExtOutputEmfSpool), 1);
    ClosePrinterContext(context_);
    FlushContextCache(1);
    context_ = nullptr;
    InstallFeatureModuleTable(nullptr);
}

TEST_F(PagelessUtility, NotificationAnswersOfTheLibrariesWithoutPages) {
    SetItemValue(context_, kSettingSourceOption1Step, 1);
    SetItemValue(context_, kSettingPaperFitType, 4);
    struct Case {
        uint32_t code;
        uint32_t before;   // the parameter's answer word before
        uint32_t in;       // the word the sender puts in first (kind, flags), where there is one
        int handled;       // the renderer's result
        uint32_t after;    // the answer word after
    };
    const Case cases[] = {
        {kNotifySaveItem, 0, 0, 1, 1},
        {kNotifyLoadItem, 0, 0, 1, 1},
        {30, 0, 0, 1, 1},                       // every resolution is listed
        {33, 0, 0, 1, 1},                       // the bins by the one-step source option
        {kNotifyRegionalPaperSize, 0, 0, 1, 1},  // fit type 4: the small regional paper
        {kNotifyConnectionInstalled, 0, kInstallConnection, 1, 1},
        {kNotifyConnectionInstalled, 0, kInstallFull, 1, 0},
        {50, 0, 0x10, 1, 1},
        {50, 0, 0x08, 1, 0},
        {65, 0, 0, 1, 1},                       // "SetGamma" is absent
        // Page, dialog, device-query and installation codes are the user interface's alone.
        {3, 7, 0, 0, 7}, {14, 7, 0, 0, 7}, {17, 7, 0, 0, 7}, {20, 7, 0, 0, 7}, {21, 7, 0, 0, 7},
        {22, 7, 0, 0, 7}, {28, 7, 0, 0, 7}, {48, 7, 0, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        uint32_t words[4] = {};
        ItemNotification item{kFieldNameMode, nullptr, c.before};
        ConnectionInstallNotification connection{c.in, c.before};
        FlagQueryNotification flags{c.in, c.before};
        OverrideNotification override{c.before};
        void* parameter = words;
        uint32_t* answer = &words[0];
        if (c.code == kNotifySaveItem || c.code == kNotifyLoadItem) {
            parameter = &item;
            answer = &item.answer;
        } else if (c.code == kNotifyConnectionInstalled) {
            parameter = &connection;
            answer = &connection.answer;
        } else if (c.code == 50) {
            parameter = &flags;
            answer = &flags.answer;
        } else if (c.code == 65) {
            parameter = &override;
            answer = &override.answer;
        } else {
            words[0] = c.before;
        }
        EXPECT_EQ(RendererUtilityNotification(context_, c.code, parameter, nullptr), c.handled);
        EXPECT_EQ(*answer, c.after);
    }
}

TEST_F(PagelessUtility, TheJobControlTextStepsItsLeadingNumber) {
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"12.30", u"16.30"}, {u"0", u"4"}, {u"95x", u"99x"}, {u"96.1", u"99.1"}, {u"1234", u"99"},
        {u"v2", u"v2"}, {u"", u""},
    };
    for (const auto& c : cases) {
        WCHAR text[16] = {};
        std::char_traits<char16_t>::copy(text, c.in, std::char_traits<char16_t>::length(c.in));
        DriverVersionTextParameter parameter{text, 16};
        EXPECT_EQ(RendererUtilityNotification(context_, 57, &parameter, nullptr), 1);
        EXPECT_EQ(std::u16string(text), std::u16string(c.out));
    }
}

TEST_F(PagelessUtility, TheSettingsLoadReadsThePrintBoxModeAndTheGammaStateIsReadOnly) {
    const std::u16string ini = GetSettingsIniPath(context_);
    ASSERT_TRUE(WritePrivateProfileStringW(u"PrintBox", u"Mode", u"1", ini.c_str()));
    CategoryNotification done{kAllCategories, 0};
    EXPECT_EQ(RendererUtilityNotification(context_, kNotifyLoaded, &done, nullptr), 1);
    EXPECT_EQ(GetItemValue(context_, 1086), 1);
    // Once the user chose the gamma, the query is no longer asked for.
    ASSERT_TRUE(WritePrivateProfileStringW(setup::kSamplePrinterName, u"SetGamma", u"0", ini.c_str()));
    OverrideNotification override{0};
    EXPECT_EQ(RendererUtilityNotification(context_, 65, &override, nullptr), 1);
    EXPECT_EQ(override.answer, 0u);
}

TEST_F(PagelessUtility, ARefusedResolutionBecomesTheMediaTypesModeAndValue) {
    const struct {
        LONG_PTR media;
        LONG_PTR dpi;
        uint32_t mode;
        LONG_PTR value;
    } cases[] = {
        {2, 600, 1, 600}, {2, 1200, 5, 600}, {1, 600, 1, 300}, {1, 1200, 4, 600}, {257, 300, 1, 300},
        {276, 2400, 4, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.media) + " " + std::to_string(c.dpi));
        SetItemValue(context_, kSettingMediaType, c.media);
        ResolutionReply reply{context_->devMode, nullptr, c.dpi};
        EXPECT_EQ(RendererUtilityNotification(context_, 32, &reply, nullptr), 1);
        EXPECT_EQ(reply.reply, c.value);
        EXPECT_EQ(context_->workArea->resolutionRuleCode, c.mode);
    }
}

}  // namespace
}  // namespace tavl::test
