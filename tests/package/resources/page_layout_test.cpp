// The page templates of both language DLLs laid out as a Windows designer lays out a dialog: each
// page made as the dialog manager makes it (dialog units of the template's font mapped to pixels)
// and checked control by control. No two sibling controls overlap unless one is a group box or
// frame holding the other; every control lies inside its page; every text fits its control in the
// face it is drawn with; radio groups start with WS_GROUP; a property-sheet page has no OK or
// Cancel of its own. Labels go with their controls: a "..." button is small and comes right behind
// the label that names it, no two labels above fields read alike, no label repeats a frame's caption,
// and the dialog buttons read OK, Cancel, Help from left to right.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/model_tables/page_controls.inc"
#include "platform/base/win32.h"
#include "platform/gdi/wingdi.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/window_control.h"
#include "support/access_keys.h"
#include "support/language_dlls.h"
#include "support/test_machine.h"
#include "support/built_files.h"

namespace tavl {
namespace {

using test::ButtonType;
using test::IsLabel;
using test::kEnglishDll;
using test::kJapaneseDll;
// Room the controls' own drawing takes beside their text, in pixels: the box and gap of a check
// box or radio button, the frame and padding of a push button, the caption inset of a group box.
constexpr int kCheckRoom = 13 + 4;
constexpr int kButtonRoom = 2 * 3;
constexpr int kGroupRoom = 2 * 8;
constexpr DWORD kEtchedFrame = 0x12;  // SS_ETCHEDFRAME
// A "..." button is no wider than a short word, and follows its label within this gap, in pixels.
constexpr int kDotsButtonMostWidth = 32;
constexpr int kLabelMostGap = 12;
// A label stands above its field when the field starts at most this far below it, in pixels.
constexpr int kFieldMostDrop = 6;
constexpr int kHelpButton = 9;
// Controls that share one place because the page shows only one of them at a time: the Layout
// page's portrait and landscape page orders and binding edges (its sheets check which one shows),
// the version dialog's tab pages, the page counter and the settings tree, and the custom size
// dialogs' length and width fields and their spin bars, one of each kind shown by the display unit
// (millimetres, inches, or a model's own units).
const std::vector<std::vector<int>> kShownInTurn = {
    {2084, 2097}, {2086, 2098}, {2612, 2621}, {2616, 2621},
    {2304, 2317, 2321, 25525, 25526}, {2305, 2318, 2322, 25527, 25528},
    {2308, 2319, 2323, 25529, 25530}, {2309, 2320, 2324, 25531, 25532},
    {2332, 2333, 2334, 25533, 25534}, {2335, 2336, 2337, 25535, 25536},
    {2339, 2340, 2341, 25537, 25538}, {2342, 2343, 2344, 25539, 25540},
};
bool ShownInTurn(int a, int b) {
    return std::any_of(kShownInTurn.begin(), kShownInTurn.end(), [&](const std::vector<int>& group) {
        return a != b && std::find(group.begin(), group.end(), a) != group.end() &&
               std::find(group.begin(), group.end(), b) != group.end();
    });
}

struct SheetListedPage {
    WORD id;
    const char* name;
    bool sheet;
    bool elsewhere;
};
#define LISTED_PAGE(id, name, count, form, ...) SheetListedPage{id, #name, std::string_view(#form) == "SHEET", std::string_view(#form) == "ELSEWHERE"},
const SheetListedPage kSheetPages[] = {TAVL_PAGE_LIST(LISTED_PAGE)};
#undef LISTED_PAGE

struct Child {
    HWND window;
    machine::WindowRecord record;
};

std::u16string WithoutPrefixes(const std::u16string& text) {
    std::u16string shown;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == u'&' && at + 1 < text.size()) ++at;
        shown += text[at];
    }
    return shown;
}

bool IsClass(const machine::WindowRecord& record, const char16_t* name) { return record.className == name; }
// A frame, or a tab control, which holds its pages' controls.
bool IsBox(const machine::WindowRecord& record) {
    return (IsClass(record, u"Button") && ButtonType(record) == BS_GROUPBOX) ||
           (IsClass(record, u"Static") && (record.style & 0x1F) == kEtchedFrame) ||
           IsClass(record, u"SysTabControl32");
}
bool IsEntryField(const machine::WindowRecord& record) {
    return IsClass(record, u"Edit") || IsClass(record, u"ComboBox") || IsClass(record, u"ListBox");
}
bool IsDotsButton(const machine::WindowRecord& record) {
    return IsClass(record, u"Button") && ButtonType(record) == BS_OWNERDRAW && record.text == u"...";
}
// The words a label or caption shows, without its access-key prefixes and its closing colon.
std::u16string Words(const machine::WindowRecord& record) {
    std::u16string words = WithoutPrefixes(record.text);
    while (!words.empty() && (words.back() == u':' || words.back() == u'\uFF1A' || words.back() == u' ')) words.pop_back();
    return words;
}
bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool Holds(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top && inner.bottom <= outer.bottom;
}

// The pixels a control's text needs across, beside what the control draws itself; 0 for none.
int NeededWidth(const machine::WindowRecord& record) {
    const std::u16string text = WithoutPrefixes(record.text);
    if (text.empty()) return 0;
    // The widest of the text's lines.
    SIZE size{};
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(u'\n', start), text.size());
        SIZE line{};
        GetTextExtentPoint32W(nullptr, text.c_str() + start, static_cast<int>(end - start), &line);
        size.cx = std::max(size.cx, line.cx);
        start = end + 1;
    }
    if (IsClass(record, u"Static")) return (record.style & 0x1F) <= SS_RIGHT ? size.cx : 0;
    if (!IsClass(record, u"Button")) return 0;
    switch (ButtonType(record)) {
        case BS_GROUPBOX: return size.cx + kGroupRoom;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return size.cx + kCheckRoom;
        default: return size.cx + kButtonRoom;
    }
}

class PageLayout : public ::testing::Test {
protected:
    void TearDown() override { machine::DestroyThreadWindows(); }

    HMODULE Load(const char16_t* path, const std::string& builtName) {
        EXPECT_TRUE(machine_.WriteHostFile(path, test::ReadBuiltFile(builtName)));
        return LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }

    void CheckPage(HMODULE language, const SheetListedPage& page) {
        SCOPED_TRACE(page.name);
        // A sheet's page is a child of the sheet: it is made inside a window of its own.
        HWND parent = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 2000, 2000, nullptr, nullptr, nullptr, nullptr);
        HWND dialog = CreateDialogParamW(language, MAKEINTRESOURCEW(page.id), parent, nullptr, 0);
        ASSERT_NE(dialog, nullptr) << GetLastError();
        const auto record = machine::DescribeWindow(dialog);
        ASSERT_TRUE(record);
        const RECT client = {0, 0, record->rect.right - record->rect.left, record->rect.bottom - record->rect.top};
        std::vector<Child> children;
        for (HWND child : record->children) {
            if (auto described = machine::DescribeWindow(child)) children.push_back({child, *described});
        }
        bool previousRadio = false;
        for (size_t i = 0; i < children.size(); ++i) {
            const machine::WindowRecord& a = children[i].record;
            SCOPED_TRACE(testing::Message() << "control " << a.id << " \"" << std::string(a.text.begin(), a.text.end()) << "\"");
            EXPECT_TRUE(Holds(client, a.rect)) << "inside the page";
            const int needed = NeededWidth(a);
            EXPECT_LE(needed, a.rect.right - a.rect.left) << "the text fits across";
            if (needed > 0) {
                SIZE line{};
                GetTextExtentPoint32W(nullptr, u"Ag", 2, &line);
                if (!IsBox(a)) {
                    const long lines = 1 + std::count(a.text.begin(), a.text.end(), u'\n');
                    EXPECT_LE(line.cy * lines, a.rect.bottom - a.rect.top) << "the text fits down";
                }
            }
            const bool radio = IsClass(a, u"Button") &&
                               (ButtonType(a) == BS_AUTORADIOBUTTON || ButtonType(a) == BS_RADIOBUTTON);
            if (radio && !previousRadio) {
                EXPECT_TRUE(a.style & WS_GROUP) << "a radio group starts with WS_GROUP";
            }
            previousRadio = radio;
            if (page.sheet) {
                EXPECT_TRUE(a.id != IDOK && a.id != IDCANCEL) << "a sheet page has no OK or Cancel";
            }
            for (size_t j = i + 1; j < children.size(); ++j) {
                const machine::WindowRecord& b = children[j].record;
                if (!Overlap(a.rect, b.rect)) continue;
                const bool boxed = (IsBox(a) && Holds(a.rect, b.rect)) || (IsBox(b) && Holds(b.rect, a.rect));
                EXPECT_TRUE(boxed || ShownInTurn(a.id, b.id)) << "overlaps control " << b.id;
            }
        }
        CheckLabels(children);
        CheckDialogButtonOrder(children);
        DestroyWindow(dialog);
        DestroyWindow(parent);
    }

    static void CheckLabels(const std::vector<Child>& children) {
        std::vector<std::u16string> fieldLabels;
        for (size_t i = 0; i < children.size(); ++i) {
            const machine::WindowRecord& a = children[i].record;
            SCOPED_TRACE(testing::Message() << "control " << a.id << " \"" << std::string(a.text.begin(), a.text.end()) << "\"");
            if (IsDotsButton(a)) {
                EXPECT_LE(a.rect.right - a.rect.left, kDotsButtonMostWidth) << "a \"...\" button is small";
                ASSERT_GT(i, 0u) << "a \"...\" button behind no label";
                const machine::WindowRecord& label = children[i - 1].record;
                EXPECT_TRUE(IsLabel(label)) << "a \"...\" button comes right behind its label";
                EXPECT_TRUE(label.rect.top < a.rect.bottom && a.rect.top < label.rect.bottom) << "on the label's line";
                EXPECT_LE(label.rect.right, a.rect.left);
                EXPECT_GE(label.rect.right, a.rect.left - kLabelMostGap) << "close behind the label";
            }
            if (IsBox(a) && !a.text.empty()) {
                // The caption's strip along the frame's top edge is the caption's alone.
                SIZE line{};
                GetTextExtentPoint32W(nullptr, u"Ag", 2, &line);
                const RECT caption = {a.rect.left, a.rect.top, a.rect.left + NeededWidth(a), a.rect.top + line.cy};
                for (const Child& other : children) {
                    // A frame around this one, or one more frame from the same corner (the tray
                    // table's frame for one tray and for two), shares the edge.
                    const RECT& o = other.record.rect;
                    const bool sharedEdge = IsBox(other.record) &&
                                            (Holds(o, a.rect) || (o.left == a.rect.left && o.top == a.rect.top));
                    if (&other.record != &a && !sharedEdge) {
                        EXPECT_FALSE(Overlap(caption, other.record.rect)) << "the caption runs into control " << other.record.id;
                    }
                    if (IsLabel(other.record)) {
                        EXPECT_NE(Words(other.record), Words(a)) << "a label repeats the frame's caption";
                    }
                }
            }
            if (!IsLabel(a)) continue;
            for (const Child& field : children) {
                const RECT& f = field.record.rect;
                const bool below = f.top >= a.rect.bottom && f.top <= a.rect.bottom + kFieldMostDrop &&
                                   f.left < a.rect.right && a.rect.left < f.right;
                if (!IsEntryField(field.record) || !below) continue;
                for (const std::u16string& seen : fieldLabels) {
                    EXPECT_NE(seen, Words(a)) << "two fields with one label";
                }
                fieldLabels.push_back(Words(a));
                break;
            }
        }
    }

    // Windows' order of the dialog buttons, left to right: OK, Cancel, Help.
    static void CheckDialogButtonOrder(const std::vector<Child>& children) {
        std::vector<LONG> lefts;
        for (int id : {IDOK, IDCANCEL, kHelpButton}) {
            for (const Child& child : children) {
                if (child.record.id == id && IsClass(child.record, u"Button")) lefts.push_back(child.record.rect.left);
            }
        }
        EXPECT_TRUE(std::is_sorted(lefts.begin(), lefts.end())) << "the dialog buttons read OK, Cancel, Help";
    }

    test::TestMachine machine_;
};

TEST_F(PageLayout, EveryPageOfBothLanguagesIsLaidOutCleanly) {
    for (const auto& [path, name] : {std::pair{kEnglishDll, "TVK7K1us.DLL"}, std::pair{kJapaneseDll, "TVK7K1jp.DLL"}}) {
        SCOPED_TRACE(name);
        HMODULE language = Load(path, name);
        ASSERT_NE(language, nullptr);
        for (const SheetListedPage& page : kSheetPages) {
            if (!page.elsewhere) CheckPage(language, page);
        }
        EXPECT_TRUE(FreeLibrary(language));
    }
}

}  // namespace
}  // namespace tavl
