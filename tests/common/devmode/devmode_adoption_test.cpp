// Creating a context's device mode: compiled defaults, and adopting the printer's stored default,
// also when the stored bytes are malformed.
#include "common/devmode/devmode_defaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/devmode/devmode_header.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/dm_state_flags.h"
#include "common/fixtures/devmode_context_fixture.h"
#include "common/fixtures/model_image/model_image_fixture.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"

namespace tavl {
namespace {

// A full device mode of this model as another session of the driver stored it: header of the given
// version, foreign section starts and state bytes that claim administrator and terminal server.
std::vector<uint8_t> StoredDevMode(uint32_t version, uint8_t modelClass = 195) {
    std::vector<uint8_t> bytes(1236, 0);
    DriverDevMode* devmode = reinterpret_cast<DriverDevMode*>(bytes.data());
    DmWriteU16(devmode, 64, 0x401);  // dmSpecVersion
    DmWriteU16(devmode, 66, 0x400);  // dmDriverVersion
    DmWriteU16(devmode, 68, 220);
    DmWriteU16(devmode, 70, 1016);
    DmWriteU16(devmode, 76, 2);      // dmOrientation, to recognise the stored public part
    DmWriteU32(devmode, 349, 0x76697270);
    DmWriteU32(devmode, 353, 1016);
    DmWriteU32(devmode, 357, version);
    DmWriteU16(devmode, 361, 0xFFF0);
    DmWriteU16(devmode, 363, 0xFFF0);
    DmWriteU16(devmode, 365, 0xFFF0);
    DmWriteU8(devmode, 368, modelClass);
    DmWriteU8(devmode, 1224, 1);     // tdmNoPermission
    DmWriteU8(devmode, 1233, 1);     // tdmTSE
    DmWriteU8(devmode, 1234, 1);     // tdmAdmin
    return bytes;
}

class DevModeCreation : public ::testing::Test {
protected:
    void SetUp() override {
        machine::OsVersion xp;
        xp.major = 5;
        xp.minor = 1;
        xp.suiteMask = 0;  // without terminal services
        machine::SetOsVersion(xp);
    }
    void UseOrdinaryUser() { machine::SetCurrentUser({.name = u"user", .administrator = false}); }
    void ExpectOwnSectionStarts(const DriverDevMode* devmode) {
        EXPECT_EQ(DmReadU16(devmode, 361), 0);
        EXPECT_EQ(DmReadU16(devmode, 363), 1236);
        EXPECT_EQ(DmReadU16(devmode, 365), 2256);
    }

    test::DevModeContext fixture_;
};

TEST_F(DevModeCreation, WithoutAStoredDefaultBuildsTheDefaults) {
    DriverDevModeBlock devmode(CreateContextDevMode(fixture_.Context(), 0));
    ASSERT_TRUE(devmode);
    EXPECT_EQ(fixture_.Context()->devMode, nullptr);  // the context pointer is restored
    EXPECT_EQ(GetPublicDevMode(devmode.get())->dmSize, 220);
    EXPECT_EQ(GetPublicDevMode(devmode.get())->dmDriverExtra, 1016);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(devmode->bytes + 220), 4), "TAVL");
    EXPECT_EQ(DmGetStoredPrivateSize(devmode.get()), 1016u);
    EXPECT_EQ(DmGetPrivateVersion(devmode.get()), 317u);
    EXPECT_EQ(devmode->bytes[367], 0);
    ExpectOwnSectionStarts(devmode.get());
    EXPECT_EQ(DmGetUserDefaultFlag(devmode.get()), 1);
    EXPECT_EQ(DmGetOsKind(devmode.get()), 2);
}

TEST_F(DevModeCreation, StoredDefaultOfAnOlderVersionIsTakenByKindZeroOnly) {
    ASSERT_TRUE(fixture_.StoreDefaultDevMode(StoredDevMode(315)));
    UseOrdinaryUser();
    const struct {
        uint16_t kind;
        bool taken;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        DriverDevModeBlock devmode(CreateContextDevMode(fixture_.Context(), c.kind));
        ASSERT_TRUE(devmode);
        EXPECT_EQ(DmGetPrivateVersion(devmode.get()), c.taken ? 315u : 317u);
        // A device mode built afresh carries the model's default orientation.
        EXPECT_EQ(GetPublicDevMode(devmode.get())->dmOrientation, c.taken ? 2 : fixture_.Model().defaultOrientation);
        ExpectOwnSectionStarts(devmode.get());
        // Whatever was stored, these bytes are the driver's own.
        EXPECT_EQ(DmGetAdministratorFlag(devmode.get()), 0);
        EXPECT_EQ(DmGetTerminalServerFlag(devmode.get()), 0);
        EXPECT_EQ(DmGetNoPermissionFlag(devmode.get()), 0);
    }
}

TEST_F(DevModeCreation, KindThreeAdoptsAnExactMatchAndRewritesItsHeader) {
    ASSERT_TRUE(fixture_.StoreDefaultDevMode(StoredDevMode(317)));
    UseOrdinaryUser();
    DriverDevModeBlock devmode(CreateContextDevMode(fixture_.Context(), 3));
    ASSERT_TRUE(devmode);
    EXPECT_EQ(GetPublicDevMode(devmode.get())->dmOrientation, 2);
    ExpectOwnSectionStarts(devmode.get());
    EXPECT_EQ(DmGetAdministratorFlag(devmode.get()), 0);
    EXPECT_EQ(DmGetTerminalServerFlag(devmode.get()), 0);
    // The permission byte keeps the value the context had before the adoption.
    EXPECT_EQ(DmGetNoPermissionFlag(devmode.get()), 0);
}

TEST_F(DevModeCreation, StoredDefaultOfAnotherModelIsRefusedByEveryKind) {
    std::vector<uint8_t> foreign = StoredDevMode(317, 196);
    // Bytes of no setting in this layout: alignment bytes and the reserved block before the state
    // bytes. A rebuilt default must not keep what the other model left there.
    const size_t unusedBytes[] = {371, 402, 403, 1061, 1117, 1122, 1170, 1217};
    for (size_t offset : unusedBytes) foreign[offset] = 0xAB;
    ASSERT_TRUE(fixture_.StoreDefaultDevMode(foreign));
    for (uint16_t kind : {0, 3}) {
        SCOPED_TRACE(kind);
        DriverDevModeBlock devmode(CreateContextDevMode(fixture_.Context(), kind));
        ASSERT_TRUE(devmode);
        EXPECT_EQ(DmGetMachineId(devmode.get()), 195);
        EXPECT_EQ(DmGetPrivateVersion(devmode.get()), 317u);
        EXPECT_EQ(IsValidPrivateDevMode(devmode.get()), 1);
        ExpectOwnSectionStarts(devmode.get());
        for (size_t offset : unusedBytes) EXPECT_EQ(devmode->bytes[offset], 0) << offset;
    }
}

TEST_F(DevModeCreation, ABuiltDefaultPassesItsOwnHeaderChecks) {
    DriverDevModeBlock devmode(CreateContextDevMode(fixture_.Context(), 0));
    ASSERT_TRUE(devmode);
    EXPECT_EQ(DmGetMachineId(devmode.get()), 195);
    EXPECT_EQ(IsValidPrivateDevMode(devmode.get()), 1);
    EXPECT_EQ(IsCompatiblePrivateDevMode(devmode.get()), 1);
    EXPECT_EQ(IsValidPrivateDevModeAnyVersion(devmode.get()), 1);
    // The model does not describe the preset number: it defaults to 0, not to 0 - 119.
    EXPECT_EQ(static_cast<int8_t>(devmode->bytes[370]), 0);
}

// A model that describes text settings of the extended section (the preset name, 841, and the
// free size name, 831) and one of the device mode proper (the header and footer text, 114).
constexpr char kTextSettingsModel[] =
    "*FileVersion: 2.23\n"
    "*OpenUI *TPD_IDC_MAINTENANCE_EDIT_PRESETNAME: String\n"
    "*StringValue: 36 MultiByte\n"
    "*CloseUI: *TPD_IDC_MAINTENANCE_EDIT_PRESETNAME\n"
    "*OpenUI *TPD_IDC_FREESIZE_EDIT_NAME: String\n"
    "*StringValue: 32 ASCII\n"
    "*CloseUI: *TPD_IDC_FREESIZE_EDIT_NAME\n"
    "*OpenUI *TPD_IDC_INPUT_HF_EDIT_STRING: String\n"
    "*StringValue: 32 MultiByte\n"
    "*CloseUI: *TPD_IDC_INPUT_HF_EDIT_STRING\n";

TEST_F(DevModeCreation, TextSettingsTakeTheirDefaultsAsTextNeverAsAnAddress) {
    ModelImageBlock image = test::CompileDescriptionText(kTextSettingsModel);
    ASSERT_TRUE(image);
    fixture_.Context()->modelImage = image.get();
    ASSERT_TRUE(fixture_.StoreDefaultDevMode(StoredDevMode(317)));
    // Kind 0 takes the stored default and resets the extended section; kind 3 builds the defaults.
    for (uint16_t kind : {0, 3}) {
        SCOPED_TRACE(kind);
        DriverDevModeBlock devmode(CreateContextDevMode(fixture_.Context(), kind));
        ASSERT_TRUE(devmode);
        const ScopedContextDevMode reading(fixture_.Context(), devmode.get());
        for (uint16_t id : {841, 831, 114}) {
            SCOPED_TRACE(id);
            WCHAR text[64] = {u'x'};
            ASSERT_NE(GetItemText(fixture_.Context(), FindSettingItem(fixture_.Context(), id), text, 64), nullptr);
            EXPECT_EQ(std::u16string(text), u"");
        }
    }
    fixture_.Context()->modelImage = nullptr;
}

TEST_F(DevModeCreation, MalformedStoredDefaultsAreNeverReadPastTheirEnd) {
    const struct {
        const char* name;
        uint16_t dmSize, dmDriverExtra;
        size_t length;
    } cases[] = {
        {"truncated private part", 220, 100, 320},
        {"private part larger than this driver's", 220, 2000, 2220},
        {"short public part", 148, 1016, 1164},
        {"public part only", 220, 0, 220},
        {"header fields only", 72, 0, 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = StoredDevMode(317);
        bytes.resize(c.length, 0xAB);
        DmWriteU16(reinterpret_cast<DriverDevMode*>(bytes.data()), 68, c.dmSize);
        DmWriteU16(reinterpret_cast<DriverDevMode*>(bytes.data()), 70, c.dmDriverExtra);
        ASSERT_TRUE(fixture_.StoreDefaultDevMode(bytes));
        for (uint16_t kind : {0, 3}) {
            SCOPED_TRACE(kind);
            DriverDevModeBlock devmode(CreateContextDevMode(fixture_.Context(), kind));
            ASSERT_TRUE(devmode);
            EXPECT_EQ(DmGetPrivateVersion(devmode.get()), 317u);
            EXPECT_EQ(GetPublicDevMode(devmode.get())->dmSize, 220);
            ExpectOwnSectionStarts(devmode.get());
        }
    }
}

TEST_F(DevModeCreation, AdoptionNeedsMatchingSizesAndDriverVersion) {
    ASSERT_TRUE(fixture_.StoreDefaultDevMode(StoredDevMode(317)));
    const struct {
        const char* name;
        uint16_t offset, value;
        int adopted;
    } cases[] = {
        {"matching", 0, 0, 1},
        {"other driver version", 66, 0x500, 0},
        {"no driver version", 66, 0, 0},
        {"other public size", 68, 148, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DriverDevMode* devmode = fixture_.NewDevMode();
        ASSERT_NE(devmode, nullptr);
        BuildDefaultDevMode(fixture_.Context());
        if (c.offset) DmWriteU16(devmode, c.offset, c.value);
        EXPECT_EQ(AdoptPrinterDefaultDevMode(fixture_.Context()), c.adopted);
        EXPECT_EQ(GetPublicDevMode(devmode)->dmOrientation, c.adopted ? 2 : fixture_.Model().defaultOrientation);
        ExpectOwnSectionStarts(devmode);
    }
    PrinterContext empty{};
    EXPECT_EQ(AdoptPrinterDefaultDevMode(&empty), 0);
    EXPECT_EQ(CreateContextDevMode(nullptr, 0), nullptr);
}

}  // namespace
}  // namespace tavl
