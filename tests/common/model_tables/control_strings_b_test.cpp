// The hint and message strings the control records name, in both language resource DLLs, and the
// context-help ids of the controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "common/model_tables/context_template.h"
#include "common/model_tables/option_lookup.h"
#include "common/model_tables/page_table.h"
#include "platform/win32.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

const PageTable& TemplatePages() { return *GetContextTemplate().pages; }

std::string ReadBuiltFile(const std::string& name) {
    std::ifstream in(std::string(TAVL_BINARY_DIR) + "/package/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Both language DLLs loaded as data files into a fresh machine.
class ControlStrings : public testing::Test {
protected:
    void SetUp() override {
        english_ = Load("TVK7K1us.DLL", u"C:\\TAVL\\TVK7K1us.DLL");
        japanese_ = Load("TVK7K1jp.DLL", u"C:\\TAVL\\TVK7K1jp.DLL");
        ASSERT_NE(english_, nullptr);
        ASSERT_NE(japanese_, nullptr);
    }
    void TearDown() override {
        if (english_) FreeLibrary(english_);
        if (japanese_) FreeLibrary(japanese_);
    }
    HMODULE Load(const std::string& file, const char16_t* path) {
        if (!machine_.WriteHostFile(path, ReadBuiltFile(file))) return nullptr;
        return LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    static std::u16string String(HMODULE module, uint16_t id) {
        WCHAR text[1025] = {};
        const int length = LoadStringW(module, id, text, 1025);
        return std::u16string(text, length > 0 ? static_cast<size_t>(length) : 0);
    }

    test::TestMachine machine_;
    HMODULE english_ = nullptr;
    HMODULE japanese_ = nullptr;
};

// Every hint and message id of every control loads a text from each DLL, and the Japanese text is a
// translation rather than a copy of the English one.
TEST_F(ControlStrings, EveryNamedStringExistsInBothLanguages) {
    const PageTable& pages = TemplatePages();
    std::set<uint16_t> named;
    for (int i = 0; i < pages.count; ++i) {
        const PageRecord& page = pages.rows[i];
        for (uint16_t c = 0; c < page.controlCount; ++c) {
            const ControlRecord& control = page.controls[c];
            for (uint16_t id : {control.hintId, control.messageId}) {
                if (id == 0 || !named.insert(id).second) continue;
                SCOPED_TRACE(testing::Message() << "page " << page.pageId << " control " << control.controlId
                                                << " string " << id);
                const std::u16string english = String(english_, id);
                const std::u16string japanese = String(japanese_, id);
                EXPECT_FALSE(english.empty());
                EXPECT_FALSE(japanese.empty());
                EXPECT_NE(english, japanese);
            }
        }
    }
    EXPECT_FALSE(named.empty());
}

// A control's context-help id is its own control id, or 0 when it has none.
TEST(ControlHelpIds, AreTheControlIdOrNone) {
    const PageTable& pages = TemplatePages();
    for (int i = 0; i < pages.count; ++i) {
        const PageRecord& page = pages.rows[i];
        for (uint16_t c = 0; c < page.controlCount; ++c) {
            const ControlRecord& control = page.controls[c];
            if (control.helpId == 0) continue;
            EXPECT_EQ(control.helpId, control.controlId) << "page " << page.pageId;
        }
    }
}

// On the sub-dialogs, exactly the controls that show a setting have a hint and context help.
TEST(ControlHelpIds, SubDialogControlsShowingASettingHaveHintAndHelp) {
    const uint16_t subDialogs[] = {1021, 1022, 1023, 1024, 1025, 1026, 1031, 1032,
                                   1033, 1034, 1035, 1036, 25001};
    const PageTable& pages = TemplatePages();
    int checked = 0;
    for (int i = 0; i < pages.count; ++i) {
        const PageRecord& page = pages.rows[i];
        if (std::find(std::begin(subDialogs), std::end(subDialogs), page.pageId) == std::end(subDialogs)) continue;
        ++checked;
        for (uint16_t c = 0; c < page.controlCount; ++c) {
            const ControlRecord& control = page.controls[c];
            SCOPED_TRACE(testing::Message() << "page " << page.pageId << " control " << control.controlId);
            const bool showsSetting = FindOptionKey(control.optionKey)->settingId != 0;
            EXPECT_EQ(control.hintId != 0, showsSetting);
            EXPECT_EQ(control.helpId != 0, showsSetting);
        }
    }
    EXPECT_EQ(checked, static_cast<int>(std::size(subDialogs)));
}

}  // namespace
}  // namespace tavl
