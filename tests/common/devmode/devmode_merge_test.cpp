// Merging a caller's device mode into a context of the sample printer.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_header.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_merge.h"
#include "common/devmode/dm_state_flags.h"
#include "common/model_tables/context_template.h"
#include "common/model_tables/model_record.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "machine_setup.h"
#include "platform/base/win32.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// tdmGammaC: a private setting no merge derives; the values stay inside the model's -10 to 10.
constexpr uint16_t kMarkerSetting = 399;

class DevModeMerge : public testing::Test {
protected:
    void SetUp() override {
        std::string report;
        ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer_, nullptr));
        context_ = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
        ASSERT_NE(context_, nullptr);
    }
    void TearDown() override {
        if (context_) ClosePrinterContext(context_);
        FlushContextCache(1);
        if (printer_) ClosePrinter(printer_);
    }
    // A caller's device mode: a copy of the context's own with a marked private setting.
    DriverDevModeBlock CallerDevMode(LONG_PTR marker) {
        const LONG_PTR saved = GetItemValue(context_, kMarkerSetting);
        SetItemValue(context_, kMarkerSetting, marker);
        DriverDevModeBlock copy = AllocDriverDevMode();
        std::memcpy(copy->bytes, context_->devMode->bytes, GetDevModeBufferSize());
        SetItemValue(context_, kMarkerSetting, saved);
        return copy;
    }

    test::TestMachine machine_;
    HANDLE printer_ = nullptr;
    PrinterContext* context_ = nullptr;
};

TEST_F(DevModeMerge, WithoutABufferOrSheetFlagNothingHappens) {
    DriverDevModeBlock input = CallerDevMode(77);
    const std::string before(reinterpret_cast<char*>(context_->devMode->bytes), GetDevModeBufferSize());
    EXPECT_EQ(MergeInputDevMode(context_, input.get(), 0x1), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(context_->devMode->bytes), GetDevModeBufferSize()), before);
}

TEST_F(DevModeMerge, ThePrivatePartIsTakenOnlyWhenItIsThisModelsAtAUsableVersion) {
    struct Case {
        const char* what;
        uint32_t version;     // private version of the input
        WORD driverVersion;   // 0: the context's own
        bool privateTaken;
    };
    const uint32_t model = GetTemplateModelRecord()->devModeVersion;
    const Case cases[] = {
        {"same version", model, 0, true},
        {"newer major", model + 100, 0, true},
        {"older minor", model - 2, 0, true},
        {"older major", model - 100, 0, false},
        {"other driver version", model, 0x300, false},
    };
    for (const Case& c : cases) {
        SetItemValue(context_, kMarkerSetting, 1);
        DriverDevModeBlock input = CallerDevMode(7);
        DmWriteU32(input.get(), devmode::kPrivateVersion, c.version);
        if (c.driverVersion) GetPublicDevMode(input.get())->dmDriverVersion = c.driverVersion;
        GetPublicDevMode(input.get())->dmFields = DM_COPIES;
        GetPublicDevMode(input.get())->dmCopies = 3;
        EXPECT_EQ(MergeInputDevMode(context_, input.get(), kMergeInBuffer), 1) << c.what;
        EXPECT_EQ(GetItemValue(context_, kMarkerSetting), c.privateTaken ? 7 : 1) << c.what;
        EXPECT_EQ(GetPublicDevMode(context_->devMode)->dmCopies, 3) << c.what;
        // What the caller gets back is still this driver's own device mode.
        EXPECT_EQ(IsValidPrivateDevModeAnyVersion(context_->devMode), 1) << c.what;
    }
    // An older minor is stepped up and stamped with the model's version.
    EXPECT_EQ(DmReadU32(context_->devMode, devmode::kPrivateVersion), model);
}

TEST_F(DevModeMerge, TheCallsOwnStateBytesAreKept) {
    DmWriteU32(context_->devMode, devmode::kFrontFunc, 0x1234);
    const BYTE administrator = DmReadU8(context_->devMode, devmode::kStateAdministrator);
    DriverDevModeBlock input = CallerDevMode(5);
    DmWriteU8(input.get(), devmode::kStateAdministrator, administrator ? 0 : 1);
    DmWriteU8(input.get(), devmode::kStateTerminalServer, 7);
    DmWriteU32(input.get(), devmode::kSupportFunc2Bits, 0xFFFFFFFCu);
    const uint32_t contextSupport = DmReadU32(context_->devMode, devmode::kSupportFunc2Bits) & 3;
    ASSERT_EQ(MergeInputDevMode(context_, input.get(), kMergeInBuffer), 1);
    EXPECT_EQ(DmReadU32(context_->devMode, devmode::kFrontFunc), 0x34u);
    EXPECT_EQ(DmReadU8(context_->devMode, devmode::kStateAdministrator), administrator);
    EXPECT_NE(DmReadU8(context_->devMode, devmode::kStateTerminalServer), 7);
    EXPECT_EQ(DmReadU32(context_->devMode, devmode::kSupportFunc2Bits), 0xFFFFFFFCu | contextSupport);
    EXPECT_EQ(GetItemValue(context_, kMarkerSetting), 5);
}

TEST_F(DevModeMerge, AnUpgradeNeverTakesTheCallersMeasuredStateBytes) {
    const BYTE administrator = DmReadU8(context_->devMode, devmode::kStateAdministrator);
    DriverDevModeBlock input = CallerDevMode(9);
    DmWriteU32(input.get(), devmode::kPrivateVersion, GetTemplateModelRecord()->devModeVersion - 1);
    DmWriteU8(input.get(), devmode::kStateAdministrator, administrator ? 0 : 1);
    DmWriteU8(input.get(), devmode::kStateNoPermission, 1);
    ASSERT_EQ(MergeInputDevMode(context_, input.get(), kMergeInBuffer), 1);
    EXPECT_EQ(GetItemValue(context_, kMarkerSetting), 9);
    EXPECT_EQ(DmReadU8(context_->devMode, devmode::kStateAdministrator), administrator);
    EXPECT_EQ(DmReadU8(context_->devMode, devmode::kStateNoPermission), 0);
}

TEST_F(DevModeMerge, PublicFieldsAreCheckedAndRefusedValuesFallBack) {
    const ModelRecord& model = *context_->modelRecord;
    DriverDevModeBlock input = CallerDevMode(0);
    DEVMODEW* in = GetPublicDevMode(input.get());
    in->dmFields = DM_COPIES | DM_SCALE | DM_DUPLEX | DM_COLOR | DM_ORIENTATION;
    in->dmCopies = 1000;
    in->dmScale = 50;
    in->dmDuplex = 9;
    in->dmColor = DMCOLOR_MONOCHROME;
    in->dmOrientation = DMORIENT_LANDSCAPE;
    ASSERT_EQ(MergeInputDevMode(context_, input.get(), kMergeInBuffer), 1);
    const DEVMODEW* cur = GetPublicDevMode(context_->devMode);
    EXPECT_EQ(cur->dmCopies, model.defaultCopies);
    EXPECT_EQ(cur->dmScale, 50);
    EXPECT_FALSE(cur->dmFields & DM_SCALE);
    EXPECT_EQ(cur->dmDuplex, model.defaultDuplex);
    EXPECT_EQ(cur->dmColor, DMCOLOR_MONOCHROME);
    EXPECT_EQ(cur->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(cur->dmYResolution, cur->dmPrintQuality);
}

// A refused value falls back and leaves its dmFields bit as the context had it, set or clear; an
// accepted one is taken and announced.
TEST_F(DevModeMerge, ARefusedFieldKeepsItsBitAsItWas) {
    struct Field {
        const char* name;
        DWORD bit;
        DWORD DEVMODEW::*wide;
        SHORT DEVMODEW::*narrow;
    };
    const Field fields[] = {
        {"ICM method", DM_ICMMETHOD, &DEVMODEW::dmICMMethod, nullptr},
        {"ICM intent", DM_ICMINTENT, &DEVMODEW::dmICMIntent, nullptr},
        {"dither type", DM_DITHERTYPE, &DEVMODEW::dmDitherType, nullptr},
        {"media type", DM_MEDIATYPE, &DEVMODEW::dmMediaType, nullptr},
        {"TrueType option", DM_TTOPTION, nullptr, &DEVMODEW::dmTTOption},
    };
    for (const Field& field : fields) {
        for (const bool hadBit : {false, true}) {
            SCOPED_TRACE(std::string(field.name) + (hadBit ? ", bit set before" : ", bit clear before"));
            DEVMODEW* cur = GetPublicDevMode(context_->devMode);
            cur->dmFields = hadBit ? (cur->dmFields | field.bit) : (cur->dmFields & ~field.bit);
            DriverDevModeBlock input = CallerDevMode(0);
            DEVMODEW* in = GetPublicDevMode(input.get());
            in->dmFields = field.bit;
            if (field.wide) in->*field.wide = 999;
            if (field.narrow) in->*field.narrow = 999;
            ASSERT_EQ(MergeInputDevMode(context_, input.get(), kMergeInBuffer), 1);
            cur = GetPublicDevMode(context_->devMode);
            EXPECT_EQ((cur->dmFields & field.bit) != 0, hadBit);
            if (field.wide) {
                EXPECT_NE(cur->*field.wide, 999u);
            } else {
                EXPECT_NE(cur->*field.narrow, 999);
            }
        }
    }
}

TEST_F(DevModeMerge, AnAcceptedFieldIsTakenAndAnnounced) {
    DEVMODEW* cur = GetPublicDevMode(context_->devMode);
    cur->dmFields &= ~static_cast<DWORD>(DM_DITHERTYPE | DM_TTOPTION);
    DriverDevModeBlock input = CallerDevMode(0);
    DEVMODEW* in = GetPublicDevMode(input.get());
    in->dmFields = DM_DITHERTYPE | DM_TTOPTION;
    in->dmDitherType = 2;
    in->dmTTOption = DMTT_DOWNLOAD;
    ASSERT_EQ(MergeInputDevMode(context_, input.get(), kMergeInBuffer), 1);
    cur = GetPublicDevMode(context_->devMode);
    EXPECT_EQ(cur->dmDitherType, 2u);
    EXPECT_EQ(cur->dmTTOption, DMTT_DOWNLOAD);
    EXPECT_EQ(cur->dmFields & (DM_DITHERTYPE | DM_TTOPTION), static_cast<DWORD>(DM_DITHERTYPE | DM_TTOPTION));
}

// An application that announces a media type, accepted or not, leaves the user's media type setting
// as it was: the merge never announces DM_MEDIATYPE on the context's behalf. A value the model
// refuses changes nothing at all while the context announces no media type: its dmMediaType stays
// the user's, for every media type the model offers.
TEST_F(DevModeMerge, AnnouncingAMediaTypeKeepsTheUsersMediaType) {
    struct Case {
        LONG_PTR users;  // tdmMediaType, and the context's dmMediaType in step with it
        DWORD requested;
        bool refused;
    };
    const Case cases[] = {
        {2, 999, true}, {2, 0, true}, {2, 3, false}, {2, 5000, true}, {257, 5000, true}, {276, 5000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.users) + " asked " + std::to_string(c.requested));
        SetItemValue(context_, kSettingMediaType, c.users);
        DEVMODEW* cur = GetPublicDevMode(context_->devMode);
        cur->dmFields &= ~static_cast<DWORD>(DM_MEDIATYPE);
        cur->dmMediaType = static_cast<DWORD>(c.users);
        DriverDevModeBlock input = CallerDevMode(0);
        GetPublicDevMode(input.get())->dmFields = DM_MEDIATYPE;
        GetPublicDevMode(input.get())->dmMediaType = c.requested;
        ASSERT_EQ(MergeInputDevMode(context_, input.get(), kMergeInBuffer), 1);
        EXPECT_EQ(GetItemValue(context_, kSettingMediaType), c.users);
        cur = GetPublicDevMode(context_->devMode);
        EXPECT_FALSE(cur->dmFields & DM_MEDIATYPE);
        EXPECT_EQ(cur->dmMediaType, c.refused ? static_cast<DWORD>(c.users) : c.requested);
    }
}

// A caller's device mode that is not structurally sound is merged as if none had been given.
TEST_F(DevModeMerge, AnUnsoundInputIsMergedAsIfNoInputWasGiven) {
    SetItemValue(context_, kMarkerSetting, 6);
    for (const WORD size : {WORD{0}, WORD{1}, WORD{156}, WORD{219}}) {
        SCOPED_TRACE(size);
        DriverDevModeBlock input = CallerDevMode(22);
        GetPublicDevMode(input.get())->dmSize = size;
        GetPublicDevMode(input.get())->dmFields = DM_COPIES;
        GetPublicDevMode(input.get())->dmCopies = 4;
        const short copies = GetPublicDevMode(context_->devMode)->dmCopies;
        ASSERT_EQ(MergeInputDevMode(context_, input.get(), kMergeInBuffer), 1);
        EXPECT_EQ(GetItemValue(context_, kMarkerSetting), 6);
        EXPECT_EQ(GetPublicDevMode(context_->devMode)->dmCopies, copies);
    }
}

TEST_F(DevModeMerge, AnOldPublicLayoutIsMergedAsIfNoInputWasGiven) {
    SetItemValue(context_, kMarkerSetting, 3);
    DriverDevModeBlock input = CallerDevMode(12);
    GetPublicDevMode(input.get())->dmSize = 188;
    GetPublicDevMode(input.get())->dmFields = DM_COPIES;
    GetPublicDevMode(input.get())->dmCopies = 4;
    const short copies = GetPublicDevMode(context_->devMode)->dmCopies;
    ASSERT_EQ(MergeInputDevMode(context_, input.get(), kMergeInBuffer), 1);
    EXPECT_EQ(GetItemValue(context_, kMarkerSetting), 3);
    EXPECT_EQ(GetPublicDevMode(context_->devMode)->dmCopies, copies);
}

TEST_F(DevModeMerge, ANullInputMergesTheContextIntoItself) {
    SetItemValue(context_, kMarkerSetting, 4);
    ASSERT_EQ(MergeInputDevMode(context_, nullptr, kMergeDeviceSheets | kMergeInBuffer), 1);
    EXPECT_EQ(GetItemValue(context_, kMarkerSetting), 4);
    EXPECT_EQ(context_->workArea->mergeFlags, kMergeDeviceSheets | kMergeInBuffer);
    EXPECT_EQ(IsValidPrivateDevModeAnyVersion(context_->devMode), 1);
}

}  // namespace
}  // namespace tavl
