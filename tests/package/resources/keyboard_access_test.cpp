// Every page and dialog template of both language DLLs, made as the dialog manager makes it, serves
// a user at the keyboard as Windows dialogs do: each button, check box and radio button, and each
// label in front of a field, has an access key ("&"), no two alike on one page, the Japanese ones
// in the "(&X)" form after the words; a dialog has exactly one default button (a sheet's page none,
// the sheet's OK is its default); and the tab stops follow the layout, top to bottom and left to
// right, a column's controls before those of the column to its right.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/model_tables/page_controls.inc"
#include "platform/base/wide_string.h"
#include "platform/base/win32.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/window_control.h"
#include "support/test_machine.h"
#include "support/built_files.h"

namespace tavl {
namespace {

constexpr char16_t kEnglishDll[] = u"C:\\TAVL\\TVK7K1us.DLL";
constexpr char16_t kJapaneseDll[] = u"C:\\TAVL\\TVK7K1jp.DLL";
// Pixels two controls may share at their edges and still count as apart.
constexpr int kTolerance = 2;

enum class Form { Sheet, Dialog, File, Elsewhere };
struct ListedPage {
    WORD id;
    const char* name;
    Form form;
};
constexpr Form FormOf(std::string_view form) {
    return form == "SHEET" ? Form::Sheet : form == "DIALOG" ? Form::Dialog : form == "FILE" ? Form::File : Form::Elsewhere;
}
#define LISTED_PAGE(id, name, count, form, ...) ListedPage{id, #name, FormOf(#form)},
const ListedPage kPages[] = {TAVL_PAGE_LIST(LISTED_PAGE)};
#undef LISTED_PAGE

std::string Utf8(const std::u16string& text) { return Utf8FromWide(text); }

DWORD ButtonType(const machine::WindowRecord& record) { return record.style & BS_TYPEMASK; }
bool IsButton(const machine::WindowRecord& record) { return record.className == u"Button"; }
bool IsLabel(const machine::WindowRecord& record) {
    return record.className == u"Static" && (record.style & 0x1F) <= SS_RIGHT && !record.text.empty();
}
bool IsField(const machine::WindowRecord& record) {
    return record.className == u"Edit" || record.className == u"ComboBox" || record.className == u"ListBox" ||
           record.className == u"msctls_trackbar32" || record.className == u"SysTreeView32" ||
           (record.className == u"ScrollBar" && !(record.style & SBS_VERT));
}

// The access key a text gives ("&&" is a plain '&'), upper-cased; 0 for none.
char16_t AccessKey(const std::u16string& text, size_t* at = nullptr) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        if (at) *at = i;
        const char16_t key = text[i + 1];
        return key >= u'a' && key <= u'z' ? static_cast<char16_t>(key - u'a' + u'A') : key;
    }
    return 0;
}

// Whether the control must carry an access key: a button, check box or radio button the user
// presses or ticks (OK and Cancel answer Enter and Esc; a "..." button is reached through its
// label), or a label the next control of which is a field.
bool NeedsAccessKey(const std::vector<machine::WindowRecord>& children, size_t i) {
    const machine::WindowRecord& c = children[i];
    if (c.text.empty()) return false;
    if (IsButton(c)) {
        if (ButtonType(c) == BS_GROUPBOX || c.text == u"...") return false;
        return c.id != IDOK && c.id != IDCANCEL;
    }
    return IsLabel(c) && i + 1 < children.size() && IsField(children[i + 1]);
}

bool RowsOverlap(const RECT& a, const RECT& b) {
    return a.top < b.bottom - kTolerance && b.top < a.bottom - kTolerance;
}
bool ColumnsOverlap(const RECT& a, const RECT& b) {
    return a.left < b.right - kTolerance && b.left < a.right - kTolerance;
}

RECT Joined(const RECT& a, const RECT& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

class KeyboardAccess : public ::testing::Test {
protected:
    void TearDown() override { machine::DestroyThreadWindows(); }

    HMODULE Load(const char16_t* path, const std::string& builtName) {
        EXPECT_TRUE(machine_.WriteHostFile(path, test::ReadBuiltFile(builtName)));
        return LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }

    void CheckPage(HMODULE language, const ListedPage& page, bool japanese) {
        SCOPED_TRACE(page.name);
        HWND parent = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 2000, 2000, nullptr, nullptr, nullptr, nullptr);
        HWND dialog = CreateDialogParamW(language, MAKEINTRESOURCEW(page.id), parent, nullptr, 0);
        ASSERT_NE(dialog, nullptr) << GetLastError();
        const auto record = machine::DescribeWindow(dialog);
        ASSERT_TRUE(record);
        std::vector<machine::WindowRecord> children;
        for (HWND child : record->children) {
            if (auto described = machine::DescribeWindow(child)) children.push_back(*described);
        }

        std::map<char16_t, std::u16string> keys;
        int defaults = 0;
        // The place a tab stop takes in the layout: its own box joined with the label right in
        // front of it, which names it.
        RECT previousStop{};
        RECT previousRect{};
        int previousId = 0;
        bool anyStop = false;
        for (size_t i = 0; i < children.size(); ++i) {
            const machine::WindowRecord& c = children[i];
            SCOPED_TRACE(testing::Message() << "control " << c.id << " \"" << Utf8(c.text) << "\"");
            size_t at = 0;
            const char16_t key = AccessKey(c.text, &at);
            if (NeedsAccessKey(children, i)) {
                EXPECT_NE(key, 0) << "no access key";
            }
            if (key) {
                const auto [found, added] = keys.emplace(key, c.text);
                EXPECT_TRUE(added) << "access key " << Utf8(std::u16string(1, key)) << " also on \"" << Utf8(found->second) << "\"";
                const bool ascii = std::all_of(c.text.begin(), c.text.end(), [](char16_t ch) { return ch < 0x80; });
                if (japanese && !ascii) {
                    EXPECT_TRUE(at > 0 && c.text[at - 1] == u'(' && at + 2 < c.text.size() && c.text[at + 2] == u')')
                        << "a Japanese access key reads \"(&X)\"";
                }
            }
            if (IsButton(c) && ButtonType(c) == BS_DEFPUSHBUTTON) ++defaults;
            if (!(c.style & WS_TABSTOP)) continue;
            RECT box = c.rect;
            if (i > 0 && IsLabel(children[i - 1])) box = Joined(box, children[i - 1].rect);
            if (anyStop) {
                EXPECT_FALSE(RowsOverlap(previousRect, c.rect) && c.rect.right <= previousRect.left + kTolerance)
                    << "tabbed to from control " << previousId << " on its right";
                EXPECT_FALSE(ColumnsOverlap(previousStop, box) && box.bottom <= previousStop.top + kTolerance)
                    << "tabbed to from control " << previousId << " below it";
            }
            previousStop = box;
            previousRect = c.rect;
            previousId = c.id;
            anyStop = true;
        }
        if (page.form == Form::Dialog || page.form == Form::File) {
            EXPECT_EQ(defaults, 1) << "default buttons";
        } else {
            EXPECT_EQ(defaults, 0) << "default buttons";
        }
        DestroyWindow(dialog);
        DestroyWindow(parent);
    }

    test::TestMachine machine_;
};

TEST_F(KeyboardAccess, EveryTemplateOfBothLanguages) {
    const struct {
        const char16_t* path;
        const char* built;
        bool japanese;
    } languages[] = {{kEnglishDll, "TVK7K1us.DLL", false}, {kJapaneseDll, "TVK7K1jp.DLL", true}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.built);
        HMODULE module = Load(language.path, language.built);
        ASSERT_NE(module, nullptr);
        for (const ListedPage& page : kPages) {
            if (page.form == Form::Elsewhere) continue;
            CheckPage(module, page, language.japanese);
        }
        FreeLibrary(module);
    }
}

}  // namespace
}  // namespace tavl
