// Every string id the page controls name (hint, greyed-control reason, utility button title and
// description, owner-drawn button caption) loads a text from both language resource DLLs, in each
// DLL's own language.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "common/model_tables/context_template.h"
#include "common/model_tables/page_control_kind_data.h"
#include "common/model_tables/page_table.h"
#include "platform/windows/user32.h"
#include "platform/base/win32.h"
#include "platform/base/wide_string.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

std::string ReadBuiltFile(const std::string& name) {
    std::ifstream in(std::string(TAVL_BINARY_DIR) + "/package/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Each string id the controls name, with the page and control that name it first.
std::map<uint16_t, std::string> NamedStringIds() {
    std::map<uint16_t, std::string> ids;
    const PageTable& pages = *GetContextTemplate().pages;
    for (int i = 0; i < pages.count; ++i) {
        const PageRecord& page = pages.rows[i];
        for (uint16_t c = 0; c < page.controlCount; ++c) {
            const ControlRecord& control = page.controls[c];
            const std::string where = "page " + std::to_string(page.pageId) + " control " +
                                      std::to_string(control.controlId);
            if (control.hintId != 0) ids.emplace(control.hintId, where + " hint");
            if (control.messageId != 0) ids.emplace(control.messageId, where + " message");
        }
    }
    for (const ControlKindDataRow& row : GetControlKindDataRows()) {
        const auto* type = static_cast<const uint16_t*>(row.block);
        if (*type != kKindDataUtilityButton) continue;
        const auto* button = static_cast<const UtilityButtonData*>(row.block);
        const std::string where = "page " + std::to_string(row.pageId) + " control " + std::to_string(row.controlId);
        ids.emplace(button->titleStringId, where + " title");
        ids.emplace(button->descriptionStringId, where + " description");
    }
    // The captions that owner-drawn buttons draw in place of their window text (Manual, Move up,
    // Move down, Delete, and the colour balance's "<" and ">", which read the same in both).
    for (uint16_t caption : {27003, 27004, 27005, 27006, 27007, 27008}) ids.emplace(caption, "button caption");
    return ids;
}

std::map<uint16_t, std::u16string> LoadTexts(test::TestMachine& machine, const char* file, const char16_t* path,
                                          const std::map<uint16_t, std::string>& ids) {
    std::map<uint16_t, std::u16string> texts;
    EXPECT_TRUE(machine.WriteHostFile(path, ReadBuiltFile(file))) << file;
    HMODULE module = LoadLibraryExW(reinterpret_cast<const WCHAR*>(path), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    EXPECT_NE(module, nullptr) << file;
    if (module == nullptr) return texts;
    for (const auto& [id, where] : ids) {
        WCHAR text[1025] = {};
        const int length = LoadStringW(module, id, text, static_cast<int>(std::size(text)));
        EXPECT_GT(length, 0) << file << ": string " << id << " of " << where;
        texts[id] = text;
    }
    EXPECT_TRUE(FreeLibrary(module));
    return texts;
}

TEST(ControlStrings, EveryNamedStringLoadsInBothLanguages) {
    const std::map<uint16_t, std::string> ids = NamedStringIds();
    ASSERT_FALSE(ids.empty());
    test::TestMachine machine;
    const auto english = LoadTexts(machine, "TVK7K1us.DLL", u"C:\\TAVL\\TVK7K1us.DLL", ids);
    const auto japanese = LoadTexts(machine, "TVK7K1jp.DLL", u"C:\\TAVL\\TVK7K1jp.DLL", ids);
    for (const auto& [id, where] : ids) {
        SCOPED_TRACE(where);
        // A Japanese text that repeats the English one was never translated; one without a kana or
        // kanji was read in the wrong code page.
        if (english.contains(id) && japanese.contains(id) && english.at(id).size() > 1) {
            const std::u16string& text = japanese.at(id);
            EXPECT_NE(english.at(id), text) << "string " << id;
            EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= u'\u3000'; }))
                << "string " << id << ": " << Utf8FromWide(text);
        }
    }
}

}  // namespace
}  // namespace tavl
