// The outcome of a device query in printer data or in the machine-wide cache file, and the
// device's default trays applied once.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/bidi/bidi_fixture.h"
#include "common/bidi/bidi_item_ids.h"
#include "common/bidi/bidi_query.h"
#include "common/bidi/device_config_cache.h"
#include "common/bidi/device_config_state.h"
#include "common/settings_store/bidi_cache.h"
#include "common/settings_store/setting_persistence.h"

namespace tavl {
namespace {

// The user's own tray settings, separate from the device items kCoverDefTray and kMpDefTray.
// ApplyBidiTrayDefaults copies the device items into them, with the cover default going to both
// the cover and the back cover.
constexpr uint16_t kCoverInputTray = 125;
constexpr uint16_t kBackCoverInputTray = 127;
constexpr uint16_t kMpInputTray = 123;

// Attribute 4 makes tray 3 the cover tray and attribute 8 makes tray 4 the kMpDefTray one, which
// together give the function flags 3. The memory of 131072 is stored as 128.
constexpr char kTwoTrayDevice[] =
    "Model=TAVL Office 5000\r\nTrays=3,4\r\nTrayPapers=0,0\r\nTrayMedia=0,0\r\nTrayAttributes=4,8\r\n"
    "Memory=131072\r\n";

// The current user decides where a query's outcome goes: printer data for an administrator, the
// cache file for a plain user. Tests therefore choose the user before they refresh or open a
// context.
class DeviceConfigCache : public test::BidiContext {
protected:
    void UsePlainUser() { machine::SetCurrentUser({.name = u"user", .administrator = false}); }
    void UseAdministrator() { machine::SetCurrentUser({.name = u"user", .administrator = true}); }
    // Returns the raw text of the cache file, for entries that are checked as written and for
    // failure messages.
    std::string CacheFile() {
        MemoryBlock<WCHAR[]> path = MakeBidiCachePath(context_);
        return machine_.ReadHostFile(path.get());
    }
};

TEST_F(DeviceConfigCache, AdministratorKeepsTheOutcomeInPrinterData) {
    DescribeDevice(kTwoTrayDevice);
    ASSERT_EQ(IsPrinterDataWritable(context_), TRUE);
    ASSERT_EQ(RefreshDeviceConfig(context_, nullptr, kBidiQuiet), 1);
    EXPECT_EQ(PrinterData(u"BidiFlag"), 1u);
    EXPECT_EQ(PrinterData(u"BidiFunc") & 0xFF, 0x03u);
    EXPECT_EQ(HasBidiCache(context_), 0);
    EXPECT_EQ(IsBidiUnavailable(context_), 0);
    // Not applied yet: the default trays become the user's trays once.
    ApplyBidiTrayDefaults(context_);
    EXPECT_EQ(Get(kCoverInputTray), Get(kCoverDefTray));
    EXPECT_EQ(Get(kBackCoverInputTray), Get(kCoverDefTray));
    EXPECT_EQ(Get(kMpInputTray), Get(kMpDefTray));
    // Records that the defaults were applied. From here on ApplyBidiTrayDefaults must leave the
    // user's choice alone.
    ApplyBidiExDone(context_);
    EXPECT_EQ(PrinterData(u"BidiExFlag"), 1u);
    // The 0 is a marker. Tray 3 is source 1, so a second application would overwrite it with 1.
    Set(kCoverInputTray, 0);
    ApplyBidiTrayDefaults(context_);
    EXPECT_EQ(Get(kCoverInputTray), 0);
}

TEST_F(DeviceConfigCache, PlainUserKeepsItInTheCacheUntilAnAdministratorComes) {
    DescribeDevice(kTwoTrayDevice);
    UsePlainUser();
    ASSERT_EQ(IsPrinterDataWritable(context_), FALSE);
    ASSERT_EQ(RefreshDeviceConfig(context_, nullptr, kBidiQuiet), 1);
    EXPECT_EQ(PrinterData(u"BidiFlag"), 0u) << "printer data stays as it was";
    // The 7 passed along differs from the expected 1, 3 and 1, so an entry that came back as 7
    // would fail.
    EXPECT_EQ(CacheInt(u"BidiFlag", 7), 1);
    EXPECT_EQ(CacheInt(u"BidiFunc", 7), 3);
    EXPECT_EQ(CacheInt(u"BidiExFlag", 7), 1);
    EXPECT_NE(CacheFile().find("tdmPrinterMemory=128"), std::string::npos) << CacheFile();
    EXPECT_EQ(IsBidiUnavailable(context_), 0);
    // The section's "BidiExFlag" says the trays are done: nothing is applied for this printer.
    Set(kCoverInputTray, 0);
    ApplyBidiTrayDefaults(context_);
    EXPECT_EQ(Get(kCoverInputTray), 0);

    // A new context of an administrator takes the cache over into printer data.
    ClosePrinterContext(context_);
    context_ = nullptr;
    FlushContextCache(1);
    // The user has to change before the context is opened, because opening it is what moves the
    // cache into printer data; the test makes no other call for that.
    UseAdministrator();
    context_ = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
    ASSERT_NE(context_, nullptr);
    // No query ran for the new context, so the 128 and the flags 3 come from what the plain user
    // had cached. The cache must be gone once it has been taken over.
    EXPECT_EQ(Get(kMemory), 128);
    EXPECT_EQ(HasBidiCache(context_), 0) << CacheFile();
    EXPECT_EQ(GetBidiFuncFlags(context_), 3);
}

TEST_F(DeviceConfigCache, RemotePrinterIgnoresTheCache) {
    ASSERT_TRUE(WriteBidiCacheString(context_, u"BidiFlag", u"1"));
    // The cache entry stays at 1 throughout and only the remote flag changes. While the flag is
    // set the answer comes from printer data, where no success is recorded.
    SetRemotePrinterFlag(context_, 1);
    EXPECT_EQ(IsBidiUnavailable(context_), 1) << "printer data says the query did not succeed";
    SetRemotePrinterFlag(context_, 0);
    EXPECT_EQ(IsBidiUnavailable(context_), 0);
}

TEST_F(DeviceConfigCache, SectionMarkedInvalidAsksTheModules) {
    ASSERT_TRUE(WriteBidiCacheString(context_, u"BidiFlag", u"0"));
    // 42 is neither 0 nor 1, so a state of 42 can only be the modules' answer. Once the cache says
    // 1, the state is 1 although the script would still answer 42.
    script_.stateAnswer = 42;
    EXPECT_EQ(GetDeviceConfigState(context_, 5), 42u);
    EXPECT_NE(std::find(script_.codes.begin(), script_.codes.end(), 17u), script_.codes.end());
    ASSERT_TRUE(WriteBidiCacheString(context_, u"BidiFlag", u"1"));
    EXPECT_EQ(GetDeviceConfigState(context_, 5), 1u);
    EXPECT_EQ(GetDeviceConfigValid(context_), 1);
}

TEST_F(DeviceConfigCache, StoredFlagsApplyWithoutAskingTheDevice) {
    const uint32_t one = 1;
    const BYTE flags = 0x41;
    ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"BidiFlag"), REG_BINARY,
                              reinterpret_cast<LPBYTE>(const_cast<uint32_t*>(&one)), 4),
              static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"BidiFunc"), REG_BINARY, const_cast<BYTE*>(&flags), 1),
              static_cast<DWORD>(ERROR_SUCCESS));
    // The context was opened before these values were written, so they have to be picked up by the
    // calls made now. BidiFlag is stored as four bytes, BidiFunc as a single one.
    EXPECT_EQ(GetDeviceConfigState(context_, 0), 1u);
    EXPECT_EQ(GetBidiFuncFlags(context_), 0x41);
    EXPECT_EQ(GetDeviceConfigValid(context_), 1);
}

TEST_F(DeviceConfigCache, DefaultTraysCountAsAppliedWhenPrinterDataIsReadOnly) {
    UsePlainUser();
    // A user who cannot write printer data could not record BidiExFlag there, so the defaults
    // count as done. The answer follows the current user at the time of the call: the same context
    // gives 0 once an administrator asks.
    EXPECT_EQ(IsBidiExApplied(context_), 1);
    UseAdministrator();
    EXPECT_EQ(IsBidiExApplied(context_), 0);
}

TEST_F(DeviceConfigCache, CacheFileIsCreatedForEveryUserOrReSecured) {
    MemoryBlock<WCHAR[]> path = MakeBidiCachePath(context_);
    ASSERT_TRUE(CreateBidiCacheFile(context_));
    // A new file holds just one line end and no section.
    EXPECT_EQ(machine_.ReadHostFile(path.get()), "\r\n");
    ASSERT_TRUE(WriteBidiCacheString(context_, u"BidiFlag", u"1"));
    ASSERT_TRUE(CreateBidiCacheFile(context_));
    EXPECT_EQ(CacheInt(u"BidiFlag", 7), 1) << "an existing file keeps its contents";
    // Another user may write it.
    machine::SetCurrentUser({.name = u"other", .administrator = false});
    EXPECT_TRUE(WriteBidiCacheString(context_, u"BidiFunc", u"2"));
    ClearBidiCache(context_);
    EXPECT_EQ(HasBidiCache(context_), 0);
}

}  // namespace
}  // namespace tavl
