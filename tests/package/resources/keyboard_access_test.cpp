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
#include "support/language_dlls.h"
#include "support/test_machine.h"
#include "support/access_keys.h"
#include "support/built_files.h"

namespace tavl {
namespace {

using test::kEnglishDll;
using test::kJapaneseDll;

constexpr int kTolerance = test::kAccessKeyTolerance;

enum class Form { Sheet, Dialog, File, Elsewhere };
struct FormListedPage {
    WORD id;
    const char* name;
    Form form;
};
constexpr Form FormOf(std::string_view form) {
    return form == "SHEET" ? Form::Sheet : form == "DIALOG" ? Form::Dialog : form == "FILE" ? Form::File : Form::Elsewhere;
}
#define LISTED_PAGE(id, name, count, form, ...) FormListedPage{id, #name, FormOf(#form)},
const FormListedPage kFormPages[] = {TAVL_PAGE_LIST(LISTED_PAGE)};
#undef LISTED_PAGE

std::string Utf8(const std::u16string& text) { return Utf8FromWide(text); }

using test::IsButton;
using test::IsLabel;
using test::ButtonType;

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

    void CheckPage(HMODULE language, const FormListedPage& page, bool japanese) {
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

        test::CheckAccessKeys(children, japanese, false);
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
        for (const FormListedPage& page : kFormPages) {
            if (page.form == Form::Elsewhere) continue;
            CheckPage(module, page, language.japanese);
        }
        FreeLibrary(module);
    }
}

}  // namespace
}  // namespace tavl
