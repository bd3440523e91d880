// The DmStateFlags bytes: InitDmStateFlags over the machine's answers, the re-measured bytes and the
// fixed-offset accessors of the private part.
#include "common/devmode/dm_state_flags.h"

#include <gtest/gtest.h>

#include <array>

#include "common/devmode/devmode_layout.h"
#include "common/fixtures/devmode_context_fixture.h"
#include "support/os_versions.h"

namespace tavl {
namespace {

using StateBytes = std::array<uint8_t, 18>;

StateBytes ReadStateBytes(const DriverDevMode* devmode) {
    StateBytes bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = devmode->bytes[1218 + i];
    return bytes;
}

TEST(InitDmStateFlags, SetsEveryByteFromTheMachinesAnswers) {
    constexpr WORD kTerminalSuite = 0x10;
    const struct {
        const char* name;
        machine::OsVersion version;
        bool administrator;
        DWORD attributes;
        StateBytes expected;
    } cases[] = {
        {"XP administrator, bidirectional queue", test::WindowsVersion(5, 1), true,
         PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_ENABLE_BIDI,
         {0, 1, 2, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"XP user, terminal server", test::WindowsVersion(5, 1, kTerminalSuite), false, PRINTER_ATTRIBUTE_LOCAL,
         {0, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"NT 4.0 administrator", test::WindowsVersion(4, 0), true, PRINTER_ATTRIBUTE_LOCAL,
         {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"2000 user", test::WindowsVersion(5, 0), false, PRINTER_ATTRIBUTE_LOCAL,
         {0, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::DevModeContext fixture({.serverName = {}, .attributes = c.attributes});
        machine::SetOsVersion(c.version);
        machine::SetCurrentUser({.name = u"user", .administrator = c.administrator});
        ForgetCachedSystemAnswers();
        DriverDevMode* devmode = fixture.NewDevMode();
        ASSERT_NE(devmode, nullptr);
        InitDmStateFlags(fixture.Context());
        EXPECT_EQ(ReadStateBytes(devmode), c.expected);
    }
}

TEST(InitDmStateFlags, FollowsTheUiModeAndKeepsTheUntouchedBytes) {
    test::DevModeContext fixture({.serverName = u"PRINTSRV", .attributes = PRINTER_ATTRIBUTE_LOCAL});
    DriverDevMode* devmode = fixture.NewDevMode();
    ASSERT_NE(devmode, nullptr);
    DmWriteU8(devmode, 369, 3);     // tdmUIModeChange
    DmWriteU8(devmode, 1218, 0x5A); // tdmQVInstalled
    DmWriteU8(devmode, 1235, 0xA5); // tdmBidiFunc
    InitDmStateFlags(fixture.Context());
    EXPECT_EQ(DmReadU8(devmode, 1225), 1);  // tdmPresentUIMode
    EXPECT_EQ(GetRemotePrinterFlag(fixture.Context()), 1);
    EXPECT_EQ(DmReadU8(devmode, 1218), 0x5A);
    EXPECT_EQ(DmReadU8(devmode, 1235), 0xA5);
}

TEST(RemeasureDmStateFlags, ForeignBytesNeverDecideAdministratorPermissionOrTerminalServer) {
    test::DevModeContext fixture;
    machine::SetOsVersion(test::WindowsVersion(5, 1));
    machine::SetCurrentUser({.name = u"user", .administrator = false});
    DriverDevMode* devmode = fixture.NewDevMode();
    ASSERT_NE(devmode, nullptr);
    for (size_t at = 1218; at < 1236; ++at) DmWriteU8(devmode, static_cast<uint16_t>(at), 1);
    RemeasureDmStateFlags(fixture.Context(), 0);
    EXPECT_EQ(GetAdministratorFlag(fixture.Context()), 0);
    EXPECT_EQ(GetTerminalServerFlag(fixture.Context()), 0);
    EXPECT_EQ(GetNoPermissionFlag(fixture.Context()), 0);
    // The other bytes are the merge's and the entry points' business.
    EXPECT_EQ(GetUserDefaultFlag(fixture.Context()), 1);
    EXPECT_EQ(GetDeviceConfigValid(fixture.Context()), 1);
    RemeasureDmStateFlags(fixture.Context(), 1);
    EXPECT_EQ(GetNoPermissionFlag(fixture.Context()), 1);
}

TEST(DmStateFlags, EachOnOffOperationWritesOnlyItsOwnByte) {
    const struct {
        const char* name;
        void (*off)(PrinterContext*);
        void (*on)(PrinterContext*);
        uint16_t offset;
        uint8_t offValue, onValue;
    } cases[] = {
        {"UserDefault", SetDmUserDefaultOff, SetDmUserDefaultOn, 1219, 0, 1},
        {"OsClass", SetDmOsClassOld, SetDmOsClassNew, 1220, 1, 2},
        {"BundleApplied", SetDmBundleAppliedOff, SetDmBundleAppliedOn, 1221, 0, 1},
        {"UserCodeFromInstall", SetDmUserCodeFromInstallOff, SetDmUserCodeFromInstallOn, 1222, 0, 1},
        {"BidiSucceeded", SetDmBidiSucceededOff, SetDmBidiSucceededOn, 1223, 0, 1},
        {"NoPermission", SetDmNoPermissionOff, SetDmNoPermissionOn, 1224, 0, 1},
        {"UIModeChange", SetDmUIModeChangeOff, SetDmUIModeChangeOn, 1225, 0, 1},
        {"BidiPort", SetDmBidiPortOff, SetDmBidiPortOn, 1226, 0, 1},
        {"RemotePrinter", SetDmRemotePrinterOff, SetDmRemotePrinterOn, 1227, 0, 1},
        {"UserCodeUse", SetDmUserCodeUseOff, SetDmUserCodeUseOn, 1228, 0, 1},
        {"UserCodeDll", SetDmUserCodeDllOff, SetDmUserCodeDllOn, 1229, 0, 1},
        {"JobStackerInstalled", SetDmJobStackerInstalledOff, SetDmJobStackerInstalledOn, 1230, 0, 1},
        {"DeviceSheet", SetDmDeviceSheetOff, SetDmDeviceSheetOn, 1231, 0, 1},
        {"UserCodeDll2", SetDmUserCodeDll2Off, SetDmUserCodeDll2On, 1232, 0, 1},
    };
    PrinterContext context{};
    DriverDevModeBlock devmode = AllocDriverDevMode();
    ASSERT_TRUE(devmode);
    context.devMode = devmode.get();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(devmode->bytes, 0xEE, sizeof devmode->bytes);
        c.on(&context);
        EXPECT_EQ(devmode->bytes[c.offset], c.onValue);
        c.off(&context);
        EXPECT_EQ(devmode->bytes[c.offset], c.offValue);
        for (size_t at = 0; at < sizeof devmode->bytes; ++at) {
            if (at == c.offset) continue;
            ASSERT_EQ(devmode->bytes[at], 0xEE) << at;
        }
    }
    // Without a device mode nothing is written and every getter reads 0.
    PrinterContext empty{};
    SetDmUserDefaultOn(&empty);
    SetAdministratorFlag(nullptr, 1);
    EXPECT_EQ(GetUserDefaultFlag(&empty), 0);
    EXPECT_EQ(GetAdministratorFlag(nullptr), 0);
}

TEST(DmStateFlags, SettersStoreTheLowByteAndDmFormsReadTheSameBytes) {
    PrinterContext context{};
    DriverDevModeBlock devmode = AllocDriverDevMode();
    ASSERT_TRUE(devmode);
    context.devMode = devmode.get();
    SetBidiFuncFlags(&context, 0x1234);
    EXPECT_EQ(DmGetBidiFuncFlags(devmode.get()), 0x34);
    DmSetTerminalServerFlag(devmode.get(), 0x101);
    EXPECT_EQ(GetTerminalServerFlag(&context), 1);
    DmSetOsKind(devmode.get(), 2);
    EXPECT_EQ(GetOsKind(&context), 2);
}

TEST(PrivatePartAccessors, WordsKeepTheirDocumentedWidths) {
    DriverDevModeBlock devmode = AllocDriverDevMode();
    ASSERT_TRUE(devmode);
    DmWriteU32(devmode.get(), 852, 0xFFFFFFFF);
    DmSetFrontFunc(devmode.get(), 0x1FF);
    EXPECT_EQ(DmGetFrontFunc(devmode.get()), 0xFFu);
    DmWriteU32(devmode.get(), 896, 0xFFFFFFFF);
    DmSetHidden2FuncBits(devmode.get(), 0x12345);
    EXPECT_EQ(DmGetHidden2FuncBits(devmode.get()), 0x2345u);
    DmSetQualityFuncBits(devmode.get(), 0x1ABCD);
    EXPECT_EQ(DmGetQualityFuncBits(devmode.get()), 0xABCD);
    EXPECT_EQ(DmReadU8(devmode.get(), 578), 0);  // a 16-bit field
}

TEST(PrivatePartAccessors, SelectJobBitsFollowTheirValueBit) {
    const struct {
        const char* name;
        void (*set)(DriverDevMode*, uint32_t);
        uint32_t word, value, expected;
    } cases[] = {
        {"error on", DmSetSelectJobErr, 0x80000001, 2, 0x80000003},
        {"error off", DmSetSelectJobErr, 0x80000003, 0, 0x80000001},
        {"error ignores bit 0", DmSetSelectJobErr, 0x80000000, 1, 0x80000000},
        {"complete on", DmSetSelectJobComplete, 0x80000002, 1, 0x80000003},
        {"complete off", DmSetSelectJobComplete, 0x80000003, 2, 0x80000002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DriverDevModeBlock devmode = AllocDriverDevMode();
        ASSERT_TRUE(devmode);
        DmWriteU32(devmode.get(), 1020, c.word);
        c.set(devmode.get(), c.value);
        EXPECT_EQ(DmGetSupportFunc2Bits(devmode.get()), c.expected);
    }
}

}  // namespace
}  // namespace tavl
