// The setup page's manual button: the manual's index page named by the administrator's registry
// values is opened through the shell; when the shell cannot open it, the user is told.
#include <gtest/gtest.h>

#include <string>

#include "common/files/user_profile.h"
#include "common/fixtures/sample_context_fixture.h"
#include "common/ini/ini_access.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "common/model_tables/page_lookup.h"
#include "common/module_ini/model_name.h"
#include "common/resources/languages.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "platform/base/kernel32.h"
#include "platform/dialogs/shell_execute_control.h"
#include "platform/security/advapi32.h"
#include "platform/windows/message_box_control.h"
#include "ui2k/utility/html_manual.h"
#include "ui2k/utility/utility_page.h"

namespace tavl {
namespace {

// Drives the button against a real folder tree, with the shell and the message boxes recorded.
// Setup creates an index page under the user's documents folder, gives the driver a model name and
// derives from that name the registry key the manual is looked up by. Each test then registers a
// base and a manual path, presses the button and reads back what the shell was asked to open and
// whether a box was shown. Registering needs the key from setup, and the records must be cleared
// before a press whose calls are counted.
class HtmlManual : public test::SampleContext {
protected:
    void SetUp() override {
        test::SampleContext::SetUp();
        machine::ClearShellExecutes();
        machine::ClearMessageBoxes();
        ASSERT_TRUE(QueryShellFolderPath(documents_, 5));
        base_ = std::u16string(documents_) + u"\\Manuals";
        const std::u16string page = base_ + u"\\guide\\op_guide\\int";
        // CreateDirectoryW makes one level at a time, so parents come before children. Its result
        // is ignored because a folder may already exist; one that is really absent fails the file
        // creation below.
        for (const std::u16string& folder : {base_, base_ + u"\\guide", base_ + u"\\guide\\op_guide", page}) {
            CreateDirectoryW(folder.c_str(), nullptr);
        }
        index_ = page + u"\\index.htm";
        HANDLE file = CreateFileW(index_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
        // The machine's model INI names the model of the sample driver.
        ASSERT_TRUE(WriteIniString(u"Models", GetDriverName(context_), u"TV Model 7", GetModelIniPath(context_)));
        // A null name would be undefined behaviour in the string built from it below.
        ASSERT_NE(GetModelName(context_), nullptr);
        const WCHAR* language = GetLanguageCode(static_cast<uint32_t>(GetItemValue(context_, kSettingDspLanguageId)));
        // Model and language are joined without a separator: "TV Model 7" with "us" gives
        // "Software\TV Model 7us".
        key_ = u"Software\\" + std::u16string(GetModelName(context_)) + (language ? language : u"us");
    }
    // Values already under the key are overwritten, so a test may register again. A failed
    // assertion here leaves only this helper, not the calling test.
    void Register(const std::u16string& base, const std::u16string& manual) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        for (const auto& [name, value] : {std::pair{u"BasePath", base}, std::pair{u"ManualPath", manual}}) {
            // The size is in bytes and counts the terminating null: "guide" takes (5 + 1) * 2 =
            // 12.
            RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
        }
        RegCloseKey(key);
    }
    // Calls the module's page handler directly. The check is an EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    LRESULT PressManualButton() {
        PageRecord* page = FindPage(context_, 1001);
        ControlRecord* control = FindControl(context_, page, 2007);
        EXPECT_NE(control, nullptr);
        return UtilityModulePageMessage(context_, page, control, WM_COMMAND, MAKEWPARAM(2007, BN_CLICKED), 0, nullptr);
    }

    WCHAR documents_[260] = {};
    std::u16string base_;
    std::u16string index_;
    std::u16string key_;
};

TEST_F(HtmlManual, OpensTheIndexPageOfTheRegisteredManual) {
    for (const std::u16string& base : {base_, base_ + u"\\"}) {  // no doubled backslash either way
        machine::ClearShellExecutes();
        Register(base, u"guide");
        std::u16string path;
        EXPECT_EQ(GetManualPath(GetModelName(context_), u"us", &path), ERROR_SUCCESS);
        EXPECT_EQ(path, base_ + u"\\guide");
        EXPECT_EQ(PressManualButton(), 1);
        const auto opened = machine::RecordedShellExecutes();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].verb, u"open");
        EXPECT_TRUE(WideEqualsNoCase(opened[0].file, index_));
        // ShellExecute reports success with a value above 32.
        EXPECT_GT(opened[0].answer, 32);
    }
    EXPECT_TRUE(machine::RecordedMessageBoxes().empty());
}

// The values are the administrator's: a manual path that leaves "BasePath" is opened as named.
TEST_F(HtmlManual, OpensTheManualTheRegistryNamesEvenOutsideBasePath) {
    machine::ClearShellExecutes();
    // The ".." is expected to reach the shell unresolved. No page is created there, so only the
    // file name is checked, not the answer.
    Register(base_, u"..\\Manuals2");
    EXPECT_EQ(PressManualButton(), 1);
    const auto opened = machine::RecordedShellExecutes();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].file, base_ + u"\\..\\Manuals2\\op_guide\\int\\index.htm");
}

// A page the shell cannot open, or a path too long, warns the user.
TEST_F(HtmlManual, WarnsWhenTheShellCannotOpenTheManual) {
    machine::ClearMessageBoxes();
    machine::ClearShellExecutes();
    // No such folder exists under the base, yet the shell is still asked once, and its failure
    // brings exactly one box.
    Register(base_, u"missing");
    EXPECT_EQ(PressManualButton(), 1);
    const auto opened = machine::RecordedShellExecutes();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_LE(opened[0].answer, 32);
    EXPECT_EQ(machine::RecordedMessageBoxes().size(), 1u);
    std::u16string path;
    EXPECT_EQ(GetManualPath(nullptr, u"us", &path), ERROR_INVALID_PARAMETER);
    // 300 characters exceed MAX_PATH (260) even before the base is added.
    Register(base_, std::u16string(300, u'x'));
    EXPECT_NE(GetManualPath(GetModelName(context_), u"us", &path), ERROR_SUCCESS);
}

}  // namespace
}  // namespace tavl
