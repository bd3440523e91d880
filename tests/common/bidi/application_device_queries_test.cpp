// The application library's answers to the device queries' notifications (the printer's gamma, no
// tray details, the installed hard disk) and its queries without a wait window, beside the other
// libraries' builds.
#include <gtest/gtest.h>

#include <string>

#include "common/bidi/bidi_fixture.h"
#include "common/bidi/bidi_item_ids.h"
#include "common/bidi/bidi_query.h"
#include "common/bidi/device_config_state.h"
#include "common/feature_modules/pageless_feature_modules.h"
#include "common/feature_modules/utility_notifications.h"
#include "common/fixtures/library_variant_fixture.h"
#include "platform/windows/window_geometry.h"

namespace tavl::test {
namespace {

// Runs device queries under the application library's variant against a simulated device and looks
// at what they leave in the settings file and the setting rows. A probe module sits ahead of the
// application's notification handler and records whether the wait window is open when a query
// begins. The state notification drives most tests: it may fetch the gamma values first, then
// queries the device, and its return value tells whether that query succeeded. Two tests swap the
// library variant or the module table to show that the behaviour depends on them.
constexpr uint16_t kOptionHdd = 10070;

// Whether the wait window (titled with the printer's name) was open when a query began.
inline bool waitWindowSeen = false;

// Looks only at notification 21 and finds the window by its title, the printer's name. It returns
// 0, as the recording module does for codes it does not answer. Each such notification overwrites
// the flag, so it reflects the latest query.
int ProbeWaitWindow(PrinterContext* context, uint32_t code, void*, void*) {
    if (code == 21) waitWindowSeen = FindWindowW(nullptr, GetPrinterName(context)) != nullptr;
    return 0;
}

// A probe before the application library's utility module.
constexpr FeatureModule kProbedApplicationModules[] = {
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = nullptr, .OnNotification = ProbeWaitWindow},
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = nullptr,
     .OnNotification = ApplicationUtilityNotification},
};
// The count must match the rows of the array above; the probe comes first.
constexpr FeatureModuleRows kProbedApplicationTable{kProbedApplicationModules, 2};

class ApplicationDeviceQueries : public BidiContext {
protected:
    // The base set-up installs and loads its own recording module, so the probed table has to be
    // installed after it and the modules loaded again. The base tear-down uninstalls whichever
    // table is in place.
    void SetUp() override {
        BidiContext::SetUp();
        InstallFeatureModuleTable(&kProbedApplicationTable);
        LoadFeatureModules(context_);
        waitWindowSeen = false;
    }
    // The application library's builds run the queries.
    ScopedLibraryVariant build_{ApplicationLibraryVariant()};
    // A null value removes the key from the settings file, which is how the never chosen case is
    // made.
    void SetGamma(const char16_t* value) {
        ASSERT_TRUE(WritePrivateProfileStringW(GetPrinterName(context_), u"SetGamma", value, GetSettingsIniPath(context_)));
    }
    // The default text absent lets a test tell a missing key from a stored value.
    std::u16string Ini(const char16_t* key) {
        WCHAR value[16] = {};
        GetPrivateProfileStringW(GetPrinterName(context_), key, u"absent", value, 16, GetSettingsIniPath(context_));
        return value;
    }
};

// Codes and values pair up by position. The values are all different, so a mix-up would show: cyan
// gets 3, magenta 5 and black 4.
constexpr char kGammaDevice[] =
    "Model=TAVL Office 5000\r\nTrays=3\r\nTrayPapers=0\r\nTrayMedia=0\r\nTrayAttributes=1\r\nOptions=1\r\n"
    "GammaCodes=1,2,3,4\r\nGammaValues=3,5,1,4\r\n";

TEST_F(ApplicationDeviceQueries, TheStateCheckAsksTheGammaUnlessChosenThenQueriesTheDevice) {
    DescribeDevice(kGammaDevice);
    const struct {
        const char* name;
        const char16_t* setGamma;  // null: absent
        bool stored;               // the printer data says the last query succeeded
        bool gammaWritten;
    } cases[] = {
        {"the user chose gamma 1", u"1", false, false},
        {"chosen, the stored result usable", u"0", true, false},
        {"chosen, no usable stored result", u"0", false, true},
        {"never chosen", nullptr, true, true},
    };
    // The gamma is fetched when no choice is stored, whatever the last query's result, and when
    // the choice is 0 without a usable result. A stored 1 prevents it even though the last query
    // failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings file outlives one pass of the loop, so values written by an earlier case
        // would otherwise be taken for this one's.
        for (const char16_t* key : {u"GammaC", u"GammaM", u"GammaY", u"GammaK"}) {
            WritePrivateProfileStringW(GetPrinterName(context_), key, nullptr, GetSettingsIniPath(context_));
        }
        SetGamma(c.setGamma);
        // A flag of 1 records a successful query and makes IsBidiUnavailable answer 0; the
        // assertion confirms that the case really starts from the state it names.
        ASSERT_TRUE(WriteBidiFlag(printer_, c.stored ? 1 : 0, context_));
        ASSERT_EQ(IsBidiUnavailable(context_), c.stored ? 0 : 1);
        // Both options are cleared so that the 1 read back below must come from this query.
        Set(kOptionHdd, 0);
        Set(kOptionCode16, 0);
        EXPECT_EQ(SendBidiStateNotification(context_, 0), 1u);
        EXPECT_EQ(Ini(u"GammaC"), c.gammaWritten ? u"3" : u"absent");
        EXPECT_EQ(Ini(u"GammaM"), c.gammaWritten ? u"5" : u"absent");
        EXPECT_EQ(Ini(u"GammaK"), c.gammaWritten ? u"4" : u"absent");
        // The query ran without the trays' details and marked the hard disk and option 16.
        EXPECT_EQ(Get(kTrayField3), 1);
        EXPECT_EQ(Get(kTrayLock3), 0);
        EXPECT_EQ(Get(kOptionHdd), 1);
        EXPECT_EQ(Get(kOptionCode16), 1);
        EXPECT_FALSE(waitWindowSeen);
    }
}

// The device refuses to answer, so the notification returns 0. No gamma choice is stored, a state
// in which the gamma would be asked for, and still nothing is written.
TEST_F(ApplicationDeviceQueries, AFailedQueryIsTheAnswer) {
    DescribeDevice("Model=TAVL Office 5000\r\nAnswer=fail\r\n");
    EXPECT_EQ(SendBidiStateNotification(context_, 0), 0u);
    EXPECT_EQ(Ini(u"GammaC"), u"absent");
}

TEST_F(ApplicationDeviceQueries, OnlyTheInterfaceShowsTheWaitWindow) {
    DescribeDevice(kGammaDevice);
    for (const DriverLibrary library : {DriverLibrary::Interface, DriverLibrary::Application}) {
        SCOPED_TRACE(NameOf(library));
        // Only the variant changes between the passes; device, modules and call stay the same, so
        // the window's presence can depend on nothing else.
        InstallLibraryVariant(&VariantOf(library));
        waitWindowSeen = false;
        ASSERT_EQ(RefreshDeviceConfigFromPage(context_, nullptr), 1);
        EXPECT_EQ(waitWindowSeen, library == DriverLibrary::Interface);
    }
    // The loop replaced the variant that build_ had installed, so the fixture's own choice is put
    // back before it is torn down.
    InstallLibraryVariant(&ApplicationLibraryVariant());
}

TEST_F(ApplicationDeviceQueries, TheRenderersModuleLeavesTheDeviceQueriesAlone) {
    InstallFeatureModuleTable(&PagelessFeatureModules());
    // Installing a table is not enough; the modules have to be loaded into the context again.
    LoadFeatureModules(context_);
    DescribeDevice(kGammaDevice);
    // With no stored choice the application's module would fetch the gamma, so a missing value
    // afterwards shows that this table's modules do not handle the notification.
    SetGamma(nullptr);
    EXPECT_EQ(SendBidiStateNotification(context_, 0), 0u);
    EXPECT_EQ(Ini(u"GammaC"), u"absent");
}

}  // namespace
}  // namespace tavl::test
