// The print-notification query through the vendor library in the system folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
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

// What the library answers (nullopt: no library in the system folder), the query's mode, the four
// settings before (support of the complete and error notices as one value, then the two choices) and
// after, each set to the opposite of what the query must leave wherever the case allows.
struct NotificationCase {
    const char* name;
    std::optional<std::string> answers;
    int mode;
    LONG_PTR supportBefore, completeBefore, errorBefore;
    LONG_PTR supportComplete, supportError, complete, error;
};

const NotificationCase kCases[] = {
    {"WithoutTheLibraryTheDeviceOffersNothing", std::nullopt, 0, 1, 1, 1, 0, 0, 1, 1},
    {"CapabilitiesAndChoicesFromTheLibrary", "[Office Copier]\nCapability=1\nChoices=2\n", 0, 1, 1, 1, 1, 0, 0, 1},
    {"ModeOneNeverTouchesTheChoices", "[Office Copier]\nCapability=2\nChoices=0\n",
     kPrintNotificationCapabilitiesOnly, 1, 1, 1, 0, 1, 1, 1},
    {"AFailedCapabilityCallOffersNothingAndAsksNoChoices", "[Another Printer]\nCapability=3\nChoices=0\n", 0,
     1, 1, 1, 0, 0, 1, 1},
    {"FailedChoicesLeaveTheChoices", "[Office Copier]\nCapability=3\n", 0, 0, 0, 1, 1, 1, 0, 1},
};

class PrintNotificationAnswers : public PrintNotification, public ::testing::WithParamInterface<NotificationCase> {};

TEST_P(PrintNotificationAnswers, SettingsFollowTheLibrarysAnswers) {
    const NotificationCase& c = GetParam();
    if (c.answers) {
        InstallLibrary();
        WriteAnswers(*c.answers);
    }
    driver_.SetSetting(kSupportComplete, c.supportBefore);
    driver_.SetSetting(kSupportError, c.supportBefore);
    driver_.SetSetting(kComplete, c.completeBefore);
    driver_.SetSetting(kError, c.errorBefore);
    QueryPrintNotification(driver_.Context(), c.mode);
    EXPECT_EQ(Get(kSupportComplete), c.supportComplete);
    EXPECT_EQ(Get(kSupportError), c.supportError);
    EXPECT_EQ(Get(kComplete), c.complete);
    EXPECT_EQ(Get(kError), c.error);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintNotificationAnswers, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<NotificationCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tavl
