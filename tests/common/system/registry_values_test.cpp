// Tests of the registry values of the driver's identity.
#include <gtest/gtest.h>

#include <string>

#include "common/system/registry_values.h"
#include "common/system/system_tests.h"
#include "platform/machine/machine_control.h"
#include "platform/base/win32.h"
#include "support/os_versions.h"
#include "support/test_machine.h"

// Registry values of the driver's identity: the driver's key, driver files of the spooler's
// registration, print-log defaults and the add-on and custom-setup switches.

namespace tavl {
namespace {

// The fixture gives each test its own machine and drives the registry functions against it,
// writing values through the driver's own writers or the machine setup and reading them back. The
// readers return false for a missing value or a buffer that is too small, and some add a rule of
// their own, such as a fallback key, a required type or a nonzero count. Which driver version key
// is read depends on the Windows version, and answers about that are cached for the process. They
// must therefore be forgotten after each version change and at the end of each test.
class RegistryValuesTest : public ::testing::Test {
protected:
    // The cache outlives the fixture. Without this call a test that switched to Windows 4.0 could
    // pass that answer on to the next one.
    void TearDown() override { ForgetCachedSystemAnswers(); }

    // The driver name is the same for each version, so a test can register versions 3 and 2 side
    // by side and see from the file name which key was read.
    void RegisterDriver(DWORD version, const std::u16string& driverFile, const std::u16string& help) {
        machine::DriverSetup driver;
        driver.name = u"TAVL Office Driver";
        driver.version = version;
        driver.driverFile = driverFile;
        driver.helpFile = help;
        ASSERT_TRUE(machine::InstallDriver(driver));
    }
    // The version is set before the cache is dropped, so that the next question is answered from
    // the new version.
    void UseWindowsVersion(DWORD major, DWORD minor) {
        machine::SetOsVersion(test::WindowsVersion(major, minor));
        ForgetCachedSystemAnswers();
    }

    test::TestMachine machine_;
};

TEST_F(RegistryValuesTest, DriverValuesRoundTripAndTheWriteCreatesTheKey) {
    WCHAR buffer[32] = {};
    // Nothing has been written yet, so the read fails. The write below succeeds without any step
    // that creates the key.
    EXPECT_FALSE(ReadDriverRegistryValue(u"_TAVLDirectory", buffer, sizeof buffer));
    const std::u16string folder = u"D:\\Settings";
    // Sizes are in bytes with the terminator: 11 characters give (11 + 1) * 2 = 24. That fits the
    // 64-byte buffer but not the 4 bytes offered further down.
    EXPECT_TRUE(WriteDriverRegistryValue(u"_TAVLDirectory", folder.c_str(),
                                         static_cast<DWORD>((folder.size() + 1) * 2)));
    EXPECT_TRUE(ReadDriverRegistryValue(u"_TAVLDirectory", buffer, sizeof buffer));
    EXPECT_EQ(std::u16string(buffer), folder);
    EXPECT_FALSE(ReadDriverRegistryValue(u"_TAVLDirectory", buffer, 4));  // does not fit
    EXPECT_FALSE(ReadDriverRegistryValue(u"_TAVLDirectory", nullptr, sizeof buffer));

    const DWORD number = 7;
    EXPECT_TRUE(WriteMachineRegistryValue(u"Software\\ZORVI\\Other", u"N", &number, 4, REG_DWORD));
    DWORD read = 0;
    // The key path is spelled with different case than in the write, because registry key names
    // are compared without regard to case.
    EXPECT_TRUE(ReadMachineRegistryValue(u"SOFTWARE\\zorvi\\OTHER", u"N", &read, 4));
    EXPECT_EQ(read, 7u);
}

TEST_F(RegistryValuesTest, DriverFilesComeFromTheVersionKeyOfTheSystem) {
    // Both versions are registered with different files. The help file is left empty in version 3
    // and filled in version 2, so a fallback taken too early would show up as "TVK7K1fr.HLP".
    RegisterDriver(3, u"tavlgr.dll", u"");
    RegisterDriver(2, u"old.dll", u"TVK7K1fr.HLP");
    WCHAR buffer[64] = {};
    EXPECT_TRUE(ReadDriverFileFromRegistry(u"TAVL Office Driver", buffer, sizeof buffer));
    EXPECT_EQ(std::u16string(buffer), u"tavlgr.dll");
    // The Version-3 help file is empty here, so the Version-2 key answers only when the first read
    // fails: an empty value is still a successful read.
    EXPECT_TRUE(ReadDriverHelpFileFromRegistry(u"TAVL Office Driver", buffer, sizeof buffer));
    EXPECT_EQ(std::u16string(buffer), u"");
    EXPECT_FALSE(ReadDriverFileFromRegistry(u"Unknown Driver", buffer, sizeof buffer));

    // On Windows 4.0 the version 2 key answers, although the version 3 entry is still registered.
    UseWindowsVersion(4, 0);
    EXPECT_TRUE(ReadDriverFileFromRegistry(u"TAVL Office Driver", buffer, sizeof buffer));
    EXPECT_EQ(std::u16string(buffer), u"old.dll");
}

TEST_F(RegistryValuesTest, HelpFileFallsBackToTheVersion2Key) {
    RegisterDriver(2, u"old.dll", u"TVK7K1fr.HLP");
    WCHAR buffer[64] = {};
    // With version 2 alone registered, the driver file has no fallback and the read fails, while
    // the help file is found in the older key.
    EXPECT_FALSE(ReadDriverFileFromRegistry(u"TAVL Office Driver", buffer, sizeof buffer));
    EXPECT_TRUE(ReadDriverHelpFileFromRegistry(u"TAVL Office Driver", buffer, sizeof buffer));
    EXPECT_EQ(std::u16string(buffer), u"TVK7K1fr.HLP");
}

TEST_F(RegistryValuesTest, PrintLogDefaultsFillOnlyWhatIsMissing) {
    const std::u16string key = u"Software\\ZORVI\\PrintLog";
    EXPECT_TRUE(EnsurePrintLogRegistryDefaults());
    WCHAR folder[64] = {};
    DWORD size = 0;
    EXPECT_TRUE(ReadMachineRegistryValue(key.c_str(), u"LogFileDirectory", folder, sizeof folder));
    EXPECT_EQ(std::u16string(folder), u"C:\\WINDOWS\\temp\\PrintLog");
    EXPECT_TRUE(ReadMachineRegistryValue(key.c_str(), u"MaxLogFileSize", &size, 4));
    EXPECT_EQ(size, 64u);

    const std::u16string own = u"E:\\logs";
    const DWORD limit = 8;
    // The 16 bytes are the 7 characters of "E:\logs" and the terminator, at 2 bytes each.
    WriteMachineRegistryValue(key.c_str(), u"LogFileDirectory", own.c_str(), 16, REG_SZ);
    WriteMachineRegistryValue(key.c_str(), u"MaxLogFileSize", &limit, 4, REG_DWORD);
    // A second run must leave both existing values alone, as the checks below show with the folder
    // and the limit of 8 instead of 64.
    EXPECT_TRUE(EnsurePrintLogRegistryDefaults());
    EXPECT_TRUE(ReadMachineRegistryValue(key.c_str(), u"LogFileDirectory", folder, sizeof folder));
    EXPECT_EQ(std::u16string(folder), own);
    EXPECT_TRUE(ReadMachineRegistryValue(key.c_str(), u"MaxLogFileSize", &size, 4));
    EXPECT_EQ(size, 8u);

    // An empty folder counts as missing.
    WriteMachineRegistryValue(key.c_str(), u"LogFileDirectory", u"", 2, REG_SZ);
    EXPECT_TRUE(EnsurePrintLogRegistryDefaults());
    EXPECT_TRUE(ReadMachineRegistryValue(key.c_str(), u"LogFileDirectory", folder, sizeof folder));
    EXPECT_EQ(std::u16string(folder), u"C:\\WINDOWS\\temp\\PrintLog");
}

TEST_F(RegistryValuesTest, SaveDeviceSetupNeedsTheNumberOne) {
    const WCHAR* key = u"Software\\ZORVI\\TavlDrvCustomSetup";
    EXPECT_FALSE(IsSaveDeviceSetupEnabled());
    // 0x10001 is 65537, but its low 16 bits are 1. It counts as enabled because only those bits
    // are compared.
    const DWORD one = 1, two = 2, highBits = 0x10001;
    const struct {
        const char* name;
        DWORD type;
        const void* data;
        DWORD size;
        bool enabled;
    } cases[] = {
        {"text 1", REG_SZ, u"1", 4, false},
        {"number 1", REG_DWORD, &one, 4, true},
        {"number 2", REG_DWORD, &two, 4, false},
        {"low 16 bits 1", REG_DWORD, &highBits, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row overwrites the same value, type included. The text "1" with its terminator
        // takes 4 bytes like the numbers do, so the type alone is what makes that row fail.
        ASSERT_TRUE(WriteMachineRegistryValue(key, u"SaveDeviceSetup", c.data, c.size, c.type));
        EXPECT_EQ(IsSaveDeviceSetupEnabled(), c.enabled);
    }
}

TEST_F(RegistryValuesTest, AddOnIsInstalledOnlyForKind2WithACount) {
    const WCHAR* key = u"Software\\ZORVI\\FeatureBlend\\JobStacker";
    EXPECT_FALSE(IsAddOnInstalled(2));
    const DWORD zero = 0, three = 3;
    // A count of zero gives the same answer as a missing one, so the existence of the value proves
    // nothing.
    WriteMachineRegistryValue(key, u"INSTALL_COUNT", &zero, 4, REG_DWORD);
    EXPECT_FALSE(IsAddOnInstalled(2));
    WriteMachineRegistryValue(key, u"INSTALL_COUNT", &three, 4, REG_DWORD);
    EXPECT_TRUE(IsAddOnInstalled(2));
    // The count of 3 is still stored here, so the refusal comes from the kind and not from the
    // registry.
    EXPECT_FALSE(IsAddOnInstalled(1));
    EXPECT_FALSE(IsAddOnInstalled(3));
}

}  // namespace
}  // namespace tavl
