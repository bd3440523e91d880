// The print-notification query through the vendor library in the system folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/availability/print_notification.h"
#include "common/fixtures/driver_context_fixture.h"
#include "common/settings/setting_access.h"

namespace tavl {
namespace {

constexpr char16_t kSystemFolder[] = u"C:\\WINDOWS\\system32";
constexpr uint16_t kSupportComplete = 562;
constexpr uint16_t kSupportError = 563;
constexpr uint16_t kComplete = 530;
constexpr uint16_t kError = 531;

class PrintNotification : public ::testing::Test {
protected:
    void InstallLibrary() {
        const std::filesystem::path library = std::filesystem::path(TAVL_BINARY_DIR) / "libtmpninf.so";
        ASSERT_TRUE(std::filesystem::exists(library));
        std::filesystem::copy_file(library, driver_.Machine().HostPath(std::u16string(kSystemFolder)) + "/TMPNInf.dll");
    }
    void WriteAnswers(const std::string& text) {
        ASSERT_TRUE(driver_.Machine().WriteHostFile(std::u16string(kSystemFolder) + u"\\TMPNInf.ini", text));
    }
    // Every one of the four settings set to 1, so that a change to 0 shows.
    void SetAllOn() {
        for (uint16_t id : {kSupportComplete, kSupportError, kComplete, kError}) driver_.SetSetting(id, 1);
    }
    LONG_PTR Get(uint16_t id) { return GetItemValue(driver_.Context(), id); }

    test::DriverContext driver_;
};

TEST_F(PrintNotification, WithoutTheLibraryTheDeviceOffersNothing) {
    SetAllOn();
    QueryPrintNotification(driver_.Context(), 0);
    EXPECT_EQ(Get(kSupportComplete), 0);
    EXPECT_EQ(Get(kSupportError), 0);
    EXPECT_EQ(Get(kComplete), 1);
    EXPECT_EQ(Get(kError), 1);
}

TEST_F(PrintNotification, CapabilitiesAndChoicesFromTheLibrary) {
    InstallLibrary();
    WriteAnswers("[Office Copier]\nCapability=1\nChoices=2\n");
    SetAllOn();
    QueryPrintNotification(driver_.Context(), 0);
    EXPECT_EQ(Get(kSupportComplete), 1);
    EXPECT_EQ(Get(kSupportError), 0);
    EXPECT_EQ(Get(kComplete), 0);
    EXPECT_EQ(Get(kError), 1);
}

TEST_F(PrintNotification, ModeOneNeverTouchesTheChoices) {
    InstallLibrary();
    WriteAnswers("[Office Copier]\nCapability=2\nChoices=0\n");
    SetAllOn();
    QueryPrintNotification(driver_.Context(), kPrintNotificationCapabilitiesOnly);
    EXPECT_EQ(Get(kSupportComplete), 0);
    EXPECT_EQ(Get(kSupportError), 1);
    EXPECT_EQ(Get(kComplete), 1);
    EXPECT_EQ(Get(kError), 1);
}

TEST_F(PrintNotification, AFailedCapabilityCallOffersNothingAndAsksNoChoices) {
    InstallLibrary();
    WriteAnswers("[Another Printer]\nCapability=3\nChoices=0\n");
    SetAllOn();
    QueryPrintNotification(driver_.Context(), 0);
    EXPECT_EQ(Get(kSupportComplete), 0);
    EXPECT_EQ(Get(kSupportError), 0);
    EXPECT_EQ(Get(kComplete), 1);
    EXPECT_EQ(Get(kError), 1);
}

TEST_F(PrintNotification, FailedChoicesLeaveTheChoices) {
    InstallLibrary();
    WriteAnswers("[Office Copier]\nCapability=3\n");
    driver_.SetSetting(kComplete, 0);
    driver_.SetSetting(kError, 1);
    QueryPrintNotification(driver_.Context(), 0);
    EXPECT_EQ(Get(kSupportComplete), 1);
    EXPECT_EQ(Get(kSupportError), 1);
    EXPECT_EQ(Get(kComplete), 0);
    EXPECT_EQ(Get(kError), 1);
}

}  // namespace
}  // namespace tavl
