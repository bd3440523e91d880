// The ControlRecord rows of every page and the dialog templates built from the same control list.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/model_tables/context_template.h"
#include "common/model_tables/option_lookup.h"
#include "common/model_tables/page_controls.h"
#include "common/model_tables/page_lookup.h"
#include "common/settings/setting_catalogue.h"
#include "common/settings/setting_lookup.h"
#include "platform/base/win32.h"
#include "support/test_machine.h"
#include "support/built_files.h"

namespace tavl {
namespace {

// The option key of a control that shows no setting (the version dialog's tabs and settings tree).
constexpr uint16_t kNoOptionKey = 0;

// The list rows with the option key names the list gives beside the numbers.
struct ControlKeyRow {
    uint16_t pageId;
    uint16_t optionKey;
    const char* keyName;
    uint16_t controlId;
};
// Builds the rows by expanding TAVL_PAGE_LIST with local macros, so the tests compare the tables
// with the list itself and not with a second, hand-kept copy. The rows come out page by page, in
// list order.
std::vector<ControlKeyRow> ControlKeyRows() {
    std::vector<ControlKeyRow> rows;
// A list row does not carry its page: pageId here is the constant that the LIST_PAGE block around
// it declares. #name turns the key's name into a string, and the columns after the control id are
// dropped by the variadic tail.
#define LIST_ROW(key, name, id, ...) ControlKeyRow{pageId, key, #name, id},
// Each page expands to its own braces, which lets pageId and listed be declared again for the next
// page. TAVL_CONTROLS_##name picks the page's control list by the name in the page row, so a page
// needs a control list of that name to compile.
#define LIST_PAGE(page, name, ...)                                                \
    {                                                                             \
        constexpr uint16_t pageId = page;                                         \
        const ControlKeyRow listed[] = {TAVL_CONTROLS_##name(LIST_ROW)};          \
        rows.insert(rows.end(), std::begin(listed), std::end(listed));           \
    }
    TAVL_PAGE_LIST(LIST_PAGE)
#undef LIST_PAGE
#undef LIST_ROW
    return rows;
}

// The pages are those of the context template, so the tests see the static rows and no printer has
// to be opened.
const PageTable& TemplatePages() { return *GetContextTemplate().pages; }

// Reaches each page's controls in two ways, through the page record and through GetPageControls by
// page id, and expects both to lead to the same rows.
TEST(PageControls, EveryPageHoldsItsListedControls) {
    const PageTable& pages = TemplatePages();
    size_t total = 0;
    for (int i = 0; i < pages.count; ++i) {
        const PageRecord& page = pages.rows[i];
        SCOPED_TRACE(page.keyName);
        ASSERT_NE(page.controls, nullptr);
        EXPECT_GT(page.controlCount, 0);
        // Compares addresses: the page record must point at the very array the look-up returns,
        // and an equal copy would fail.
        EXPECT_EQ(page.controls, GetPageControls(page.pageId).data());
        EXPECT_EQ(page.controlCount, GetPageControls(page.pageId).size());
        total += page.controlCount;
        for (uint16_t c = 0; c < page.controlCount; ++c) {
            const ControlRecord& control = page.controls[c];
            // The run-time members start empty in the static rows.
            EXPECT_EQ(control.aliasId, 0);
            EXPECT_EQ(control.reserved, 0);
            EXPECT_EQ(control.itemNode, nullptr);
            EXPECT_EQ(control.previousWindowProc, 0);
            EXPECT_EQ(control.state, 0);
            EXPECT_EQ(control.window, nullptr);
        }
    }
    // The sum over all pages pins the size of the whole list, so adding or removing a control row
    // means changing this number too.
    EXPECT_EQ(total, 608u);  // with the version dialog's tabs and settings tree
    // Page id 1006 yields an empty span, not an error, so a caller can loop over the result
    // without a check.
    EXPECT_TRUE(GetPageControls(1006).empty());
}

// Follows each list row from its number to the key table, back from its name to the same entry,
// and then to the control record that must carry the key.
TEST(PageControls, OptionKeysExistUnderTheirListedNames) {
    for (const ControlKeyRow& row : ControlKeyRows()) {
        SCOPED_TRACE(testing::Message() << "page " << row.pageId << " control " << row.controlId);
        // Key 0 stands for "no setting", so these rows are left out of the key table look-up.
        if (row.optionKey == kNoOptionKey) continue;
        const OptionKeyEntry* key = FindOptionKey(row.optionKey);
        ASSERT_NE(key, nullptr);
        EXPECT_STREQ(key->name, row.keyName);
        EXPECT_EQ(std::strncmp(key->name, "TPD_", 4), 0);
        // Compares entry addresses. If two entries had the same name, a search by name could
        // return just one of them, and the row of the other key would fail here.
        EXPECT_EQ(FindOptionKeyByName(row.keyName), key) << "a name listed twice in the key table";
        const ControlRecord* control = FindControl(&GetContextTemplate(), FindPage(&GetContextTemplate(), row.pageId),
                                                   row.controlId);
        ASSERT_NE(control, nullptr);
        // The control was found by page and control id alone, so this also catches two rows of one
        // page that share an id but have different keys: one record cannot match both.
        EXPECT_EQ(control->optionKey, row.optionKey);
    }
}

// Checks the setting pointer of each control against the key table in three steps: the setting id
// must match, the pointer must lie inside the catalogue, and the run-time look-up must give the
// same row.
TEST(PageControls, BindTheSettingTheirOptionKeyNames) {
    const PrinterContext& context = GetContextTemplate();
    const PageTable& pages = TemplatePages();
    std::span<const SettingItem> catalogue = GetSettingCatalogue();
    for (int i = 0; i < pages.count; ++i) {
        for (uint16_t c = 0; c < pages.rows[i].controlCount; ++c) {
            const ControlRecord& control = pages.rows[i].controls[c];
            // Without an option key there is nothing to bind, so the setting pointer has to be
            // null. Code that walks the controls must therefore test the pointer before using it.
            if (control.optionKey == kNoOptionKey) {
                EXPECT_EQ(control.setting, nullptr) << control.controlId;
                continue;
            }
            // The look-up result is used without a null check here and below. That relies on each
            // non-zero key being in the key table, which OptionKeysExistUnderTheirListedNames
            // checks.
            SCOPED_TRACE(testing::Message() << FindOptionKey(control.optionKey)->name << " " << control.controlId);
            uint16_t settingId = FindOptionKey(control.optionKey)->settingId;
            // A key can exist in the table and still name no setting. Its entry then has setting
            // id 0, and the control stays unbound just like one without a key.
            if (settingId == 0) {
                EXPECT_EQ(control.setting, nullptr);
                continue;
            }
            ASSERT_NE(control.setting, nullptr);
            EXPECT_EQ(control.setting->settingId, settingId);
            // The id check above would also accept a row of another table with the same setting
            // id. This one demands an address from the first catalogue row up to, but not
            // including, the one past the last.
            EXPECT_TRUE(control.setting >= catalogue.data() && control.setting < catalogue.data() + catalogue.size())
                << "not a row of the template's table";
            // The same row the user interface finds when it binds the control by its option key.
            EXPECT_EQ(control.setting, FindSettingItemByKey(&context, control.optionKey));
        }
    }
}

// Radio buttons store their control id as the option value; companions and unit flags are consistent.
TEST(PageControls, KindsAgreeWithTheirSettingsAndCompanions) {
    const PageTable& pages = TemplatePages();
    // Counts the controls with the unit flag over all pages, for the total at the end.
    int unitConverted = 0;
    for (int i = 0; i < pages.count; ++i) {
        const PageRecord& page = pages.rows[i];
        for (uint16_t c = 0; c < page.controlCount; ++c) {
            const ControlRecord& control = page.controls[c];
            SCOPED_TRACE(testing::Message() << page.keyName << " control " << control.controlId);
            if (control.kind == 41) {
                ASSERT_NE(control.setting, nullptr);
                // The control id is passed in the place of the option value: for kind 41 the two
                // are the same number. Renumbering such a control therefore changes the value it
                // stores, and the option value table has to follow.
                const OptionValueEntry* value = FindOptionValue(control.setting->settingId, control.controlId);
                ASSERT_NE(value, nullptr);
                EXPECT_EQ(value->kind, kOptionValueOfSetting);
            }
            if (control.kind == 23 || control.kind == 84) {
                // linkedControl is looked up on the same page as the bar, so a bar cannot be
                // paired with an edit box of another page. Kinds 23 and 84 must have such a
                // partner, and it must be of kind 61 or 63.
                const ControlRecord* edit = FindControl(&GetContextTemplate(), &page, control.linkedControl);
                ASSERT_NE(edit, nullptr) << "a bar without its edit box";
                EXPECT_TRUE(edit->kind == 61 || edit->kind == 63);
            }
            // The top bit of the flags marks a control whose value is converted between units.
            if (control.flags & 0x80000000u) {
                ++unitConverted;
                // The flag is narrower than the pairing above: of the bar kinds 23 and 84 it is
                // allowed on 23, and of the edit kinds 61 and 63 on 63. It also needs a bound
                // setting, since there has to be a value to convert.
                EXPECT_TRUE(control.kind == 23 || control.kind == 63);
                ASSERT_NE(control.setting, nullptr);
            }
        }
    }
    // Pins the number of flagged controls, so a flag lost or added in the list shows up even where
    // the kind would allow it.
    EXPECT_EQ(unitConverted, 48);
}

// A search over all pages finds a control by its id alone, so only deliberate copies share an id: the
// dialog buttons, the common file-dialog items and the controls repeated on several pages.
TEST(PageControls, OnlyCopiesShareAControlIdAcrossPages) {
    // The ids that may occur more than once. The check below runs one way: a repeated id must be
    // in this set, but an id in the set that no longer repeats does not fail.
    const std::set<uint16_t> shared = {1,    2,    8,    9,    1037, 1088, 1089, 1090, 1091, 1120, 1121, 1136, 1137,
                                       1152, 2022, 2023, 2024, 2025, 2026, 2027, 2030, 2123, 2182, 5003};
    std::map<uint16_t, int> pagesWithId;
    const PageTable& pages = TemplatePages();
    for (int i = 0; i < pages.count; ++i) {
        // Counts control rows, so an id used twice on one page also reaches 2 and has to be in the
        // set above.
        for (uint16_t c = 0; c < pages.rows[i].controlCount; ++c) ++pagesWithId[pages.rows[i].controls[c].controlId];
    }
    for (const auto& [id, count] : pagesWithId) {
        if (count > 1) {
            EXPECT_TRUE(shared.count(id)) << "control id " << id << " on " << count << " pages";
        }
    }
}

// The control ids and kinds the user interface addresses by number.
TEST(PageControls, NamedControlsHaveTheIdsTheUserInterfaceUses) {
    struct Case {
        uint16_t pageId;
        const char* keyName;
        uint16_t controlId;
        uint16_t kind;
    };
    // One control id can have a different key name on each page: 2023 is PRESETNAME on page 1001,
    // PRESETNAME2 on 1002 and PRESETNAME3 on 1003. This is why a case needs the page as well as
    // the name.
    const Case cases[] = {
        {1001, "TPD_IDC_SETUP_CHOICE_PRESETNAME", 2023, 48},   {1002, "TPD_IDC_SETUP_CHOICE_PRESETNAME2", 2023, 48},
        {1003, "TPD_IDC_SETUP_CHOICE_PRESETNAME3", 2023, 48},  {1001, "TPD_IDC_SETUP_BUTTON_PRESETSAVE", 2025, 21},
        {1001, "TPD_IDC_SETUP_STATIC_PREVIEW", 2026, 2},       {1001, "TPD_IDC_SETUP_CHOICE_SOURCETRAY", 2028, 48},
        {1001, "TPD_IDC_SETUP_CHOICE_PRINTTYPE", 2006, 48},    {1002, "TPD_IDC_PAPER_CHOICE_PAPERSIZE", 2041, 48},
        {1002, "TPD_IDC_PAPER_CHOICE_PRINTSIZE", 2050, 48},    {1003, "TPD_IDC_EDIT_CHOICE_NUP_TYPE", 2084, 47},
        {1003, "TPD_IDC_EDIT_CHOICE_DUPLEX_TYPE", 2086, 47},   {1003, "TPD_IDC_EDIT_CHOICE_STAMP", 2087, 22},
        {1004, "TPD_IDC_UTILITY_BUTTON_SHOW_STATUS_SETUP", 25523, 24},
        {1005, "TPD_IDC_OPTION_CHOICE_OPTION", 2123, 47},      {1011, "TPD_IDC_OPTION_CHOICE_OPTION2", 2123, 47},
        {1012, "TPD_IDC_MAINTENANCE_ICONLIST", 2171, 50},      {1012, "TPD_IDC_MAINTENANCE_EDIT_PRESETNAME", 2177, 61},
        {1012, "TPD_IDD_MAINTENANCE_CLOSE", 8, 21},            {1013, "TPD_IDC_SAVE_PRESET_EDIT_PRESETNAME", 2193, 61},
        {1015, "TPD_IDC_USER_QUALITY_SAMPLE", 2241, 2},        {1023, "TPD_IDC_FREESIZE_CHOICE_ENTRY", 2314, 42},
        {1033, "TPD_IDC_STAMP_IMAGE_EDIT_FILE", 2439, 61},     {1034, "TPD_IDC_OVERLAY_EDIT_FILE", 2456, 61},
        {1036, "TPD_IDC_INPUT_HF_EDIT_STRING", 2532, 61},      {1040, "TPD_IDC_VERSION_STATIC_PRINTBOX_TRIGGER", 2613, 1},
        {4000, "TPD_IDC_STATUS_MESSAGE", 5005, 1},             {4001, "TPD_ITEM_1152", 1152, 61},
        {4002, "TPD_IDC_BUTTON_READ", 5002, 21},               {4006, "TPD_FILESAVE_OK", 1, 21},
    };
    const PrinterContext& context = GetContextTemplate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyName);
        const PageRecord* page = FindPage(&context, c.pageId);
        ASSERT_NE(page, nullptr);
        // Finds the control by its key name within the page, the reverse of a search by id, so the
        // id and kind compared below are results and not inputs.
        const ControlRecord* control = FindControlByKeyName(&context, page, c.keyName);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->controlId, c.controlId);
        EXPECT_EQ(control->kind, c.kind);
    }
}

// The main settings of the document and device pages have a control that edits them.
TEST(PageControls, MainSettingsHaveControls) {
    struct Case {
        uint16_t pageId;
        uint16_t settingId;
        const char* what;
    };
    // Pairs of page and setting id. The control that edits the setting is left open, so a page may
    // change its control ids without touching this table.
    const Case cases[] = {
        {1001, 54, "media type"},       {1001, 13, "paper source"},  {1001, 178, "print quality"},
        {1001, 15, "colour"},           {1001, 209, "print method"}, {1002, 8, "paper size"},
        {1002, 7, "orientation"},       {1002, 12, "copies"},        {1002, 61, "collate"},
        {1002, 46, "output size"},      {1002, 55, "scaling"},       {1003, 56, "pages per sheet"},
        {1003, 58, "two-sided"},        {1003, 60, "stamp"},         {1005, 10175, "tray 1 paper"},
        {1014, 152, "resolution"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::span<const ControlRecord> controls = GetPageControls(c.pageId);
        bool found = false;
        for (const ControlRecord& control : controls) {
            // One bound control is enough. The null test has to come first, because controls
            // without a setting, such as plain buttons, are part of the same span.
            found = found || (control.setting != nullptr && control.setting->settingId == c.settingId);
        }
        EXPECT_TRUE(found);
    }
}

// What a DLGTEMPLATEEX holds that the list decides: its caption and each control's id and text.
struct TemplateContents {
    std::u16string caption;
    // ids and texts run in step: entry i of both describes the dialog's item i, in template order.
    std::vector<uint16_t> ids;
    std::vector<std::u16string> texts;
};

// Reads a DLGTEMPLATEEX, checking every offset against the resource's size.
class DialogTemplateReader {
public:
    // Keeps the pointer without copying, so the bytes must stay mapped until Read has returned.
    DialogTemplateReader(const BYTE* bytes, size_t size) : bytes_(bytes), size_(size) {}

    // Walks the template once from front to back. A read beyond the end yields 0 and clears ok_,
    // so the steps need no checks of their own and the result is judged once at the end. pos_ and
    // ok_ carry over, so a reader serves for one call.
    std::optional<TemplateContents> Read() {
        // The extended format starts with version 1 and the signature 0xFFFF. A plain DLGTEMPLATE
        // starts with its style instead and is turned away here.
        if (Word(0) != 1 || Word(2) != 0xFFFF) return std::nullopt;
        // Fixed header offsets: help id at 4, extended style at 8, style at 12, item count at 16
        // and four 16-bit position and size values at 18. The header ends at 26, where the
        // variable fields begin.
        DWORD style = Dword(12);
        uint16_t count = Word(16);
        pos_ = 26;
        SkipNameOrOrdinal();  // menu
        SkipNameOrOrdinal();  // class
        TemplateContents contents;
        contents.caption = ReadString();
        if (style & 0x40) {  // DS_SETFONT: point size, weight, italic, charset, typeface
            // The fixed part of the font data is 2 + 2 + 1 + 1 = 6 bytes, and the typeface string
            // follows it. Without the style bit neither is present, and skipping them would eat
            // into the first item.
            pos_ += 6;
            ReadString();
        }
        // Testing ok_ as well stops the loop at the first failed read, so a damaged count cannot
        // keep it going over zeros.
        for (uint16_t i = 0; i < count && ok_; ++i) {
            // Each item starts on a 4-byte boundary counted from the start of the template.
            // Position 45 becomes 48, and 48 stays 48.
            pos_ = (pos_ + 3) & ~size_t{3};
            // An item's fixed part is 24 bytes: help id, extended style and style (12), position
            // and size (8), then the 32-bit id at offset 20.
            DWORD id = Dword(pos_ + 20);
            pos_ += 24;
            SkipNameOrOrdinal();  // class
            // A title is either a string or 0xFFFF with a resource number. A number, as an icon
            // may have, is skipped and recorded as an empty text, which keeps texts in step with
            // ids.
            contents.texts.push_back(Word(pos_) == 0xFFFF ? (SkipNameOrOrdinal(), u"") : ReadString());
            // The item ends with a 16-bit byte count and that many bytes of creation data. With a
            // count of 0 this moves on by the 2 bytes of the count itself.
            pos_ += 2 + Word(pos_);
            // Keeping the low 16 bits turns the id of a label without one, -1 or 0xFFFFFFFF, into
            // 0xFFFF, the value TemplatedControlIds lists for it.
            contents.ids.push_back(static_cast<uint16_t>(id));
        }
        // The position has to be tested too: a step can move it past the end without reading
        // there, for instance over the creation data of the last item.
        if (!ok_ || pos_ > size_) return std::nullopt;
        return contents;
    }

private:
    // Each access to the bytes goes through here, so this one test guards the whole reader. ok_ is
    // never set back to true, so a later good read cannot hide an earlier bad one.
    uint16_t Word(size_t at) {
        if (at + 2 > size_) {
            ok_ = false;
            return 0;
        }
        // Low byte first: the bytes 0x09 0x04 give 0x0409. Putting the value together from bytes
        // also avoids any demand on the alignment of at.
        return static_cast<uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
    }
    // The upper word is widened to DWORD before the shift, as it would otherwise be shifted as a
    // signed int.
    DWORD Dword(size_t at) { return Word(at) | DWORD{Word(at + 2)} << 16; }
    std::u16string ReadString() {
        std::u16string text;
        // Behind the end Word returns 0, so a string without a terminator also ends the loop.
        while (ok_ && Word(pos_) != 0) {
            text.push_back(static_cast<char16_t>(Word(pos_)));
            pos_ += 2;
        }
        // Steps over the terminator, so an empty string still takes up 2 bytes.
        pos_ += 2;
        return text;
    }
    // Menu, window class and title share this form: 0xFFFF and a 16-bit number, 4 bytes in all, or
    // a zero-terminated string. A lone zero word, meaning "none", is passed as an empty string.
    void SkipNameOrOrdinal() {
        if (Word(pos_) == 0xFFFF) {
            pos_ += 4;
        } else {
            ReadString();
        }
    }

    const BYTE* bytes_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// The first call measures and the second converts. A source length of -1 makes both count the
// terminator: "OK" measures 3, and the string gets 2 characters. The second call writes its
// terminator on the string's own. Empty text measures 1 and a failed conversion 0, and both give
// an empty string.
std::u16string FromUtf8(const char* text) {
    int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::u16string wide(length > 0 ? length - 1 : 0, u'\0');
    if (length > 1) MultiByteToWideChar(CP_UTF8, 0, text, -1, reinterpret_cast<LPWSTR>(wide.data()), length);
    return wide;
}

// The texts the list gives a page in each language: its caption, then its controls' texts in order.
// A "..." button's row gives its label's text, and the button itself says "..."; a value text's row
// gives its caption's text, and the value starts empty.
struct ListedTexts {
    std::vector<std::u16string> english;
    std::vector<std::u16string> japanese;
};
std::map<uint16_t, ListedTexts> ListedPageTexts() {
    std::map<uint16_t, ListedTexts> pages;
// Works on the texts reference that the TEXT_PAGE block declares. #form compares the form as
// written in the list. The number of texts per row depends on it: none for NONE, two for
// DOTSBUTTON and VALUETEXT, one for the rest, which must match the number of ids ID_ROW adds.
#define TEXT_ROW(key, name, id, kind, help, hint, message, link, change, flags, form, text, jptext, ...) \
    if (std::string_view(#form) != "NONE") {                                                            \
        texts.english.push_back(FromUtf8(text));                                                        \
        texts.japanese.push_back(FromUtf8(jptext));                                                     \
    }                                                                                                   \
    if (std::string_view(#form) == "DOTSBUTTON") {                                                      \
        texts.english.push_back(u"...");                                                                \
        texts.japanese.push_back(u"...");                                                               \
    }                                                                                                   \
    if (std::string_view(#form) == "VALUETEXT") {                                                       \
        texts.english.push_back(u"");                                                                   \
        texts.japanese.push_back(u"");                                                                  \
    }
// The caption goes in before the rows, the order in which the template test joins the caption and
// item texts it has read.
#define TEXT_PAGE(page, name, count, form, caption, jpcaption, ...) \
    {                                                              \
        ListedTexts& texts = pages[page];                          \
        texts.english.push_back(FromUtf8(caption));                \
        texts.japanese.push_back(FromUtf8(jpcaption));             \
        TAVL_CONTROLS_##name(TEXT_ROW)                             \
    }
    TAVL_PAGE_LIST(TEXT_PAGE)
#undef TEXT_PAGE
#undef TEXT_ROW
    return pages;
}

// The control ids a page's template holds: the list's, less the rows of form NONE (the dialog
// buttons of a page that a property sheet shows, whose own OK and Cancel serve it); a "..." button
// or a value text comes behind its label, which has no id (0xFFFF).
std::map<uint16_t, std::vector<uint16_t>> TemplatedControlIds() {
    std::map<uint16_t, std::vector<uint16_t>> pages;
// The id of a two-part row goes in behind its label's: a VALUETEXT row with id 100 gives 0xFFFF,
// 100. A NONE row gives nothing. A new form that makes more than one dialog item needs a case both
// here and in TEXT_ROW.
#define ID_ROW(key, name, id, kind, help, hint, message, link, change, flags, form, ...) \
    if (std::string_view(#form) == "DOTSBUTTON" || std::string_view(#form) == "VALUETEXT") ids.push_back(0xFFFF); \
    if (std::string_view(#form) != "NONE") ids.push_back(id);
#define ID_PAGE(page, name, ...)                  \
    {                                             \
        std::vector<uint16_t>& ids = pages[page]; \
        TAVL_CONTROLS_##name(ID_ROW)              \
    }
    TAVL_PAGE_LIST(ID_PAGE)
#undef ID_PAGE
#undef ID_ROW
    return pages;
}

// Each language DLL holds, in its own language, one template per page with exactly the page's
// control ids in the page's order, its caption and control texts in that language.
TEST(PageDialogTemplates, HoldExactlyTheControlsOfTheirPage) {
    struct Dll {
        const char* file;
        const char16_t* path;
        WORD language;
        // A pointer to member chooses which language of ListedTexts the DLL is compared with, so
        // one loop body serves both DLLs.
        std::vector<std::u16string> ListedTexts::*texts;
    };
    const Dll dlls[] = {
        {"TVK7K1us.DLL", u"C:\\TAVL\\TVK7K1us.DLL", 0x0409, &ListedTexts::english},
        {"TVK7K1jp.DLL", u"C:\\TAVL\\TVK7K1jp.DLL", 0x0411, &ListedTexts::japanese},
    };
    test::TestMachine machine;
    const PageTable& pages = TemplatePages();
    std::map<uint16_t, ListedTexts> listedTexts = ListedPageTexts();
    std::map<uint16_t, std::vector<uint16_t>> templatedIds = TemplatedControlIds();
    for (const Dll& dll : dlls) {
        SCOPED_TRACE(dll.file);
        // The built DLL has to be copied to the test machine before it can be loaded from its path
        // there.
        ASSERT_TRUE(machine.WriteHostFile(dll.path, test::ReadBuiltFile(dll.file)));
        // Loading as a data file maps the DLL for its resources without running its code, which is
        // all this test needs.
        HMODULE module = LoadLibraryExW(dll.path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << GetLastError();
        for (int i = 0; i < pages.count; ++i) {
            const PageRecord& page = pages.rows[i];
            SCOPED_TRACE(page.keyName);
            // The template's resource number is the page id itself. Naming the language keeps the
            // search independent of the language of the running thread.
            HRSRC found = FindResourceExW(module, RT_DIALOG, MAKEINTRESOURCEW(page.pageId), dll.language);
            ASSERT_NE(found, nullptr);
            // The pointer leads into the mapped DLL. It needs no release of its own but ends with
            // FreeLibrary, which is why the reader copies ids and texts out.
            const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
            ASSERT_NE(bytes, nullptr);
            std::optional<TemplateContents> contents = DialogTemplateReader(bytes, SizeofResource(module, found)).Read();
            ASSERT_TRUE(contents.has_value()) << "not a well-formed DLGTEMPLATEEX";
            // Compares the order as well as the ids, since the order of a dialog's items is also
            // its tab order.
            EXPECT_EQ(contents->ids, templatedIds[page.pageId]);
            std::vector<std::u16string> texts{contents->caption};
            texts.insert(texts.end(), contents->texts.begin(), contents->texts.end());
            // The status dialog's template is its own script's, with texts the list does not give.
            if (page.pageId != 4000) {
                // The ids of page 4000 have been compared above all the same; just its texts are
                // exempt.
                EXPECT_TRUE(texts == listedTexts[page.pageId].*dll.texts);
            }
        }
        EXPECT_TRUE(FreeLibrary(module));
    }
}

}  // namespace
}  // namespace tavl
