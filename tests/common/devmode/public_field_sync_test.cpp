// Public fields kept in step with the private settings: duplex, media type, the resolution pair,
// and the user quality a device mode selects.
#include <gtest/gtest.h>

#include <string>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/public_field_sync.h"
#include "common/devmode/resolution_items.h"
#include "common/devmode/user_quality.h"
#include "common/fixtures/setting_access_fixture.h"
#include "common/ini/ini_access.h"
#include "common/settings/setting_access.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "machine_setup.h"
#include "platform/spooler/devmode.h"
#include "platform/base/win32.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// The settings that decide the public duplex value, with the value before and after the call. The
// earlier value matters when customFunc0 is set, because a simplex value is then kept.
struct DuplexCase {
    const char* name;
    LONG_PTR duplexOn;    // tdmFuncSelectDuplex
    LONG_PTR type;        // tdmDuplexType
    LONG_PTR orientation;
    LONG_PTR customFunc0;
    short before;
    short expected;
};

// Types 1, 17 and 20 give DMDUP_HORIZONTAL in portrait and DMDUP_VERTICAL in landscape; type 2
// gives the reverse. Duplex switched off, or switched on with type 0, gives simplex whatever stood
// there before.
TEST(PublicFieldSync, DuplexFromTheDuplexSettings) {
    const DuplexCase cases[] = {
        {"long-edge type 1, portrait", 1, 1, 1, 0, 1, DMDUP_HORIZONTAL},
        {"long-edge type 1, landscape", 1, 1, 2, 0, 1, DMDUP_VERTICAL},
        {"long-edge type 17, portrait", 1, 17, 1, 0, 1, DMDUP_HORIZONTAL},
        {"long-edge type 20, landscape", 1, 20, 2, 0, 1, DMDUP_VERTICAL},
        {"short-edge type 2, portrait", 1, 2, 1, 0, 1, DMDUP_VERTICAL},
        {"short-edge type 2, landscape", 1, 2, 2, 0, 1, DMDUP_HORIZONTAL},
        {"duplex off", 0, 1, 1, 0, DMDUP_VERTICAL, DMDUP_SIMPLEX},
        {"duplex on without a type", 1, 0, 1, 0, DMDUP_VERTICAL, DMDUP_SIMPLEX},
        {"custom function keeps simplex", 1, 1, 1, 1, DMDUP_SIMPLEX, DMDUP_SIMPLEX},
        {"custom function still follows a duplex value", 1, 1, 1, 1, DMDUP_VERTICAL, DMDUP_HORIZONTAL},
        {"custom function with duplex off", 0, 1, 1, 1, DMDUP_VERTICAL, DMDUP_SIMPLEX},
    };
    for (const DuplexCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new context for each case keeps items set by one row from influencing the next.
        test::SettingContext settings;
        PrinterContext* context = settings.Context();
        SetItemValue(context, 58, c.duplexOn);
        SetItemValue(context, 94, c.type);
        SetItemValue(context, 7, c.orientation);
        SetItemValue(context, 1296, c.customFunc0);
        // Must be set before the call, which can depend on it: with item 1296 at 1, type 1 in
        // portrait leaves simplex alone but turns DMDUP_VERTICAL into DMDUP_HORIZONTAL.
        GetPublicDevMode(context->devMode)->dmDuplex = c.before;
        SetDmDuplexFromItems(context->devMode, context);
        EXPECT_EQ(GetPublicDevMode(context->devMode)->dmDuplex, c.expected);
    }
}

TEST(PublicFieldSync, MediaTypeFromTheMediaSetting) {
    test::SettingContext settings;
    PrinterContext* context = settings.Context();
    // 263 lies above DMMEDIA_USER (256), and the value has to arrive in the public field
    // unchanged.
    SetItemValue(context, 54, 263);
    SetDmMediaTypeFromItem(context->devMode, context);
    EXPECT_EQ(GetPublicDevMode(context->devMode)->dmMediaType, 263u);
}

TEST(PublicFieldSync, ResolutionPairFollowsThePrintQualityAndBack) {
    test::SettingContext settings;
    PrinterContext* context = settings.Context();
    // The print quality drives the first direction: both resolutions and item 17 must take its
    // 1200.
    SetItemValue(context, 14, 1200);
    SyncResolutionFromPrintQuality(context->devMode, context);
    EXPECT_EQ(ReadResolutionXItem(context), 1200);
    EXPECT_EQ(ReadResolutionYItem(context), 1200);
    EXPECT_EQ(GetItemValue(context, 17), 1200);

    // Just the horizontal value is changed. The second call must carry 600 to the print quality,
    // the vertical resolution and item 17, which all still hold 1200 from the first half.
    WriteResolutionXItem(context, 600);
    SyncPrintQualityFromResolution(context->devMode, context);
    EXPECT_EQ(ReadPrintQualityItem(context), 600);
    EXPECT_EQ(ReadResolutionYItem(context), 600);
    EXPECT_EQ(GetItemValue(context, 17), 600);
}

// Needs an installed printer and an open context, because the quality files are looked up in the
// printer's own section of the settings file.
class UserQuality : public testing::Test {
protected:
    void SetUp() override {
        std::string report;
        ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer_, nullptr));
        // Opened before the keys are written, since both the file path and the section name are
        // taken from the context.
        context_ = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
        ASSERT_NE(context_, nullptr);
        const WCHAR* ini = GetSettingsIniPath(context_);
        const WCHAR* section = GetPrinterName(context_);
        // The settings folder exists once settings were saved; this machine has saved none yet.
        std::u16string folder(ini);
        // Cuts the path at its last backslash, which leaves the folder that holds the settings
        // file.
        folder.resize(folder.rfind(u'\\'));
        CreateDirectoryW(folder.c_str(), nullptr);
        ASSERT_TRUE(WriteIniString(section, u"QualityList0", u"C:\\first.tsq", ini));
        ASSERT_TRUE(WriteIniString(section, u"QualityList7", u"C:\\eighth.tsq", ini));
        ASSERT_TRUE(WriteIniString(section, u"QualityList128", u"C:\\extra.tsq", ini));
    }
    // Runs even when an ASSERT in SetUp fails, so the context and the handle may still be null.
    // The context was opened with the printer handle and is closed before it.
    void TearDown() override {
        if (context_) ClosePrinterContext(context_);
        FlushContextCache(1);
        if (printer_) ClosePrinter(printer_);
    }

    // Declared first, so the machine exists before the other members and is destroyed after them.
    test::TestMachine machine_;
    HANDLE printer_ = nullptr;
    PrinterContext* context_ = nullptr;
};

struct QualityCase {
    LONG_PTR use;
    LONG_PTR code;
    bool selected;
    std::u16string path;
};

// The number in the key is the code minus 32: code 32 reads QualityList0, 39 reads QualityList7
// and 160 reads QualityList128. Codes 31 and 40 select nothing, and neither does code 32 when item
// 176 is 0.
TEST_F(UserQuality, FileOfTheSelectedQuality) {
    const QualityCase cases[] = {
        {1, 32, true, u"C:\\first.tsq"},
        {1, 39, true, u"C:\\eighth.tsq"},
        {1, 160, true, u"C:\\extra.tsq"},
        {1, 33, true, u""},  // a selected entry without a key names no file
        {1, 40, false, u"untouched"},
        {1, 31, false, u"untouched"},
        {0, 32, false, u"untouched"},
    };
    for (const QualityCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "use " << c.use << ", code " << c.code);
        SetItemValue(context_, 176, c.use);
        SetItemValue(context_, 179, c.code);
        // Filled afresh on each pass. A refused code must leave this text in place, while a
        // selected entry without a key must replace it with an empty string.
        WCHAR path[kPathChars] = u"untouched";
        EXPECT_EQ(GetUserQualityFilePath(context_, path, kPathChars), c.selected);
        EXPECT_EQ(std::u16string(path), c.path);
    }
}

}  // namespace
}  // namespace tavl
