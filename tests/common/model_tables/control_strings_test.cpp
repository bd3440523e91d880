// Every string id the driver can ask the language resource DLLs for loads a text from both, in each
// DLL's own language: those the page controls name (hint, greyed-control reason, utility button
// title and description, owner-drawn button caption), the message table's texts, the strings the
// code names itself, and the option names the sample model's description uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "common/model_tables/context_template.h"
#include "common/model_tables/message_table.h"
#include "common/model_tables/option_lookup.h"
#include "common/model_tables/page_control_kind_data.h"
#include "common/model_tables/page_table.h"
#include "platform/windows/user32.h"
#include "platform/base/win32.h"
#include "platform/base/wide_string.h"
#include "support/test_machine.h"
#include "support/built_files.h"

namespace tavl {
namespace {

// The strings the code asks for by their own ids, beside the tables walked below.
const std::pair<uint16_t, const char*> kCodeStrings[] = {
    {96, "undefined stamp"},
    {370, "value true"},
    {371, "value false"},
    {372, "Save As Preset button"},
    {373, "Save Preset button"},
    {7001, "status: querying the printer"},
    {7004, "notice: presets refreshed"},
    {10017, "warning: presets dropped"},
    {10023, "warning: settings file refused"},
    {10024, "message: preset read-only"},
    {10031, "message: no preset name"},
    {10032, "message: overwrite preset"},
    {10043, "message: file unusable"},
};

// The unit names, which may read the same in both languages ("mm").
const std::pair<uint16_t, const char*> kUnitStrings[] = {{153, "unit mm"}, {154, "unit inch"}};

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
    const MessageTable& messages = GetMessageTable();
    for (int i = 0; i < messages.count; ++i) {
        const MessageRecord& message = messages.rows[i];
        ids.emplace(message.stringId, std::string("message ") + message.keyName);
        if (message.captionStringId != 0) ids.emplace(message.captionStringId, std::string("caption ") + message.keyName);
    }
    for (const auto& [id, where] : kCodeStrings) ids.emplace(id, where);
    for (uint16_t slot = 0; slot < 10; ++slot) ids.emplace(109 + slot, "user size slot name");
    return ids;
}

// The option names of the sample model's description (IDS_...), with their string ids; these are
// names of papers and sources that may read the same in both languages ("A4").
std::map<uint16_t, std::string> ModelOptionStringIds() {
    std::ifstream in(std::string(TAVL_SOURCE_DIR) + "/samples/TAVL5000.TPD", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string description = text.str();
    std::map<uint16_t, std::string> ids;
    const std::regex name("IDS_[A-Z0-9_]+");
    for (auto match = std::sregex_iterator(description.begin(), description.end(), name); match != std::sregex_iterator();
         ++match) {
        const OptionValueEntry* entry = FindOptionValueByName(match->str().c_str());
        EXPECT_NE(entry, nullptr) << match->str();
        if (entry) ids.emplace(entry->optionValue, "model option " + match->str());
    }
    return ids;
}

std::map<uint16_t, std::u16string> LoadTexts(test::TestMachine& machine, const char* file, const char16_t* path,
                                          const std::map<uint16_t, std::string>& ids) {
    std::map<uint16_t, std::u16string> texts;
    EXPECT_TRUE(machine.WriteHostFile(path, test::ReadBuiltFile(file))) << file;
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

TEST(DriverStrings, EveryStringTheDriverAsksForLoadsInBothLanguages) {
    const std::map<uint16_t, std::string> ids = NamedStringIds();
    const std::map<uint16_t, std::string> options = ModelOptionStringIds();
    ASSERT_FALSE(ids.empty());
    ASSERT_FALSE(options.empty());
    std::map<uint16_t, std::string> all = options;
    for (const auto& [id, where] : kUnitStrings) all.emplace(id, where);
    all.insert(ids.begin(), ids.end());
    test::TestMachine machine;
    const auto english = LoadTexts(machine, "TVK7K1us.DLL", u"C:\\TAVL\\TVK7K1us.DLL", all);
    const auto japanese = LoadTexts(machine, "TVK7K1jp.DLL", u"C:\\TAVL\\TVK7K1jp.DLL", all);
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
