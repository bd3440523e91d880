// Dialogs from RT_DIALOG templates: the sample language DLL's status dialog, both template forms
// with every field kind, the modal loop of a machine without a user, and damaged templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/windows/window_input.h"
#include "platform/base/win32.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_geometry.h"
#include "support/language_dlls.h"
#include "support/test_machine.h"
#include "support/built_files.h"

namespace tavl {
namespace {

using test::kEnglishDll;

// LoadDialogs writes here unless told otherwise. module_ stays loaded from this path during a
// test, so a test that needs a second module at the same time has to pass another path, as Accepts
// does.
constexpr char16_t kBuiltDll[] = u"C:\\TAVL\\dialogs.dll";
constexpr char16_t kCustomClass[] = u"TavlTemplateControl";
constexpr WORD kClassicId = 10;
constexpr WORD kExtendedId = 11;

// Little-endian bytes as templates and images lay them out.
class Bytes {
public:
    Bytes& U8(uint8_t v) { data_.push_back(static_cast<char>(v)); return *this; }
    // Low byte first: 0x1234 is stored as 34 12. U32 builds on this and writes the low word first,
    // which gives the little-endian order of PE and template fields on any host.
    Bytes& U16(uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
    Bytes& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    // Writes the UTF-16 units and a terminating zero word. An empty text is therefore one zero
    // word, the same bytes a template uses for "no title".
    Bytes& Text(const std::u16string& text) {
        for (char16_t c : text) U16(c);
        return U16(0);
    }
    // The word 0xFFFF in place of a string's first character says that a number follows, so
    // Ordinal(0x80) is read as the predefined Button class and not as a name.
    Bytes& Ordinal(uint16_t ordinal) { return U16(0xFFFF).U16(ordinal); }
    Bytes& Raw(const std::string& raw) { data_ += raw; return *this; }
    // Pads relative to the start of this buffer. That matches the alignment a template reader
    // works with because BuildDialogDll places each template on a 4-byte boundary of the section.
    Bytes& Align(size_t boundary) {
        while (data_.size() % boundary) U8(0);
        return *this;
    }
    size_t Size() const { return data_.size(); }
    const std::string& Str() const { return data_; }
    void Put32(size_t at, uint32_t v) { std::memcpy(data_.data() + at, &v, 4); }

private:
    std::string data_;
};

// A resource-only PE32 DLL whose .rsrc section holds the given RT_DIALOG templates (language
// neutral), laid out as a linker lays it out: directories, data entries, then the data.
std::string BuildDialogDll(const std::vector<std::pair<WORD, std::string>>& dialogs) {
    constexpr uint32_t kSectionRva = 0x1000;
    constexpr uint32_t kSectionFile = 0x200;
    // Offsets within the resource tree, worked out before anything is written because directories
    // point forward. A directory header takes 16 bytes, an entry 8 and a data entry 16. For two
    // dialogs: type directory at 24, name directories at 56, data entries at 104, first template
    // at 136.
    const uint32_t count = static_cast<uint32_t>(dialogs.size());
    const uint32_t typeDirectory = 16 + 8;
    const uint32_t nameDirectories = typeDirectory + 16 + 8 * count;
    const uint32_t dataEntries = nameDirectories + 24 * count;
    uint32_t dataAt = dataEntries + 16 * count;

    Bytes tree;
    tree.U32(0).U32(0).U16(0).U16(0).U16(0).U16(1);  // root: one id entry
    // The high bit marks an offset that leads to another directory. Without it the offset leads to
    // a data entry, as at the language level below.
    tree.U32(5).U32(0x80000000u | typeDirectory);     // RT_DIALOG
    tree.U32(0).U32(0).U16(0).U16(0).U16(0).U16(static_cast<uint16_t>(count));
    // Entries are written in the order given, and the PE format wants ids in ascending order, so
    // callers should pass them sorted. Each name directory takes 24 bytes, its header and one
    // entry, hence the step.
    for (uint32_t i = 0; i < count; ++i) tree.U32(dialogs[i].first).U32(0x80000000u | (nameDirectories + 24 * i));
    for (uint32_t i = 0; i < count; ++i) {
        tree.U32(0).U32(0).U16(0).U16(0).U16(0).U16(1);
        tree.U32(0).U32(dataEntries + 16 * i);  // language neutral
    }
    std::vector<uint32_t> offsets;
    for (const auto& dialog : dialogs) {
        offsets.push_back(dataAt);
        // Rounds up to a multiple of 4, for instance 137 to 140. This has to agree with the
        // Align(4) that follows each template below, or the later data entries would point at the
        // wrong bytes.
        dataAt += static_cast<uint32_t>((dialog.second.size() + 3) / 4 * 4);
    }
    for (uint32_t i = 0; i < count; ++i) {
        // Unlike the directory offsets, a data entry holds an address relative to the image, so
        // the section's RVA is added. The size is the template's exact length without padding,
        // which lets a reader notice a template cut by a single byte.
        tree.U32(kSectionRva + offsets[i]).U32(static_cast<uint32_t>(dialogs[i].second.size())).U32(0).U32(0);
    }
    for (const auto& dialog : dialogs) tree.Raw(dialog.second).Align(4);
    const uint32_t sectionSize = static_cast<uint32_t>(tree.Size());

    Bytes image;
    image.U16(0x5A4D);
    while (image.Size() < 0x3C) image.U8(0);
    // The word at 0x3C of the DOS header gives the position of the PE signature, which follows
    // directly at 0x40.
    image.U32(0x40);
    image.Raw(std::string("PE\0\0", 4));
    // 224 is the size of the PE32 optional header: 92 bytes of fields, the 4-byte directory count
    // and 16 directories of 8 bytes. Changing one of these parts means changing this number too.
    image.U16(0x014C).U16(1).U32(0).U32(0).U32(0).U16(224).U16(0x2102);  // i386, one section, a DLL
    const size_t optional = image.Size();
    image.U16(0x010B);
    while (image.Size() < optional + 92) image.U8(0);
    image.U32(16);  // data directories
    for (int i = 0; i < 16; ++i) {
        // Directory 2 is the resource directory. Its RVA equals that of the section because the
        // resource tree starts at the section's first byte.
        image.U32(i == 2 ? kSectionRva : 0).U32(i == 2 ? sectionSize : 0);
    }
    image.Raw(std::string(".rsrc\0\0\0", 8)).U32(sectionSize).U32(kSectionRva).U32(sectionSize);
    // The headers are padded up to kSectionFile, since the section header promises that the raw
    // data begins there. The last value marks the section as readable initialized data.
    image.U32(kSectionFile).U32(0).U32(0).U16(0).U16(0).U32(0x40000040u);
    while (image.Size() < kSectionFile) image.U8(0);
    return image.Raw(tree.Str()).Str();
}

// DLGTEMPLATE with every kind of field: a menu ordinal, the default class, a font, items of the
// standard ordinals, an ordinal title, a class by name and creation data.
std::string ClassicTemplate(DWORD extraStyle = 0) {
    Bytes t;
    // DS_SETFONT announces the point size and typeface after the title; without the flag a reader
    // would take them for the first item. The last word is the item count at offset 8 and must
    // match the items written below.
    t.U32(WS_POPUP | WS_CAPTION | DS_SETFONT | DS_MODALFRAME | extraStyle).U32(0).U16(4);
    t.U16(1).U16(2).U16(100).U16(60);
    t.Ordinal(7).U16(0).Text(u"Options").U16(8).Text(u"MS Shell Dlg");
    // Each item starts on a 4-byte boundary. Its fixed part is style, extended style, x, y, width,
    // height and a 16-bit id, followed by class, title and creation data.
    t.Align(4).U32(BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE).U32(0).U16(10).U16(40).U16(50).U16(14).U16(IDOK);
    t.Ordinal(0x80).Text(u"OK").U16(0);
    t.Align(4).U32(ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER | WS_VISIBLE).U32(0).U16(10).U16(10).U16(80).U16(12).U16(101);
    t.Ordinal(0x81).Text(u"").U16(0);
    t.Align(4).U32(SS_ICON | WS_VISIBLE).U32(0).U16(70).U16(40).U16(20).U16(20).U16(102);
    // The title is an ordinal here, a reference to icon 300 and not text, so the control is
    // expected to report an empty text.
    t.Ordinal(0x82).Ordinal(300).U16(0);
    t.Align(4).U32(WS_VISIBLE).U32(0).U16(0).U16(0).U16(5).U16(5).U16(103);
    // In this form the creation-data size counts its own word: 8 is 2 bytes for the word and 6 for
    // "abcdef".
    t.Text(kCustomClass).Text(u"custom").U16(8).Raw("abcdef");
    return t.Str();
}

// DLGTEMPLATEEX: help ids, 32-bit control ids, the font's weight and charset, an extra count.
std::string ExtendedTemplate(DWORD style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SHELLFONT) {
    Bytes t;
    // The words 1 and 0xFFFF at the start tell this form from the classic one, whose first four
    // bytes are the style. Here the extended style also comes before the style, in the header and
    // in the items.
    t.U16(1).U16(0xFFFF).U32(5).U32(WS_EX_CONTROLPARENT).U32(style).U16(2);
    t.U16(0).U16(0).U16(200).U16(100);
    // The weight, italic and charset fields exist only in this form. They are present because
    // DS_SHELLFONT includes DS_SETFONT, so a style passed in without that flag would not fit the
    // bytes written here.
    t.U16(0).U16(0).Text(u"Extended").U16(9).U16(400).U8(0).U8(1).Text(u"MS Shell Dlg");
    t.Align(4).U32(77).U32(0).U32(BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE).U16(5).U16(5).U16(60).U16(10);
    t.U32(200).Ordinal(0x80).Text(u"Duplex").U16(0);
    // The id 70000 does not fit 16 bits. A reader that kept just the low word would report 4464.
    t.Align(4).U32(0).U32(0).U32(WS_VISIBLE).U16(5).U16(20).U16(60).U16(10).U32(70000);
    // Here the count covers the data alone, so "xyz" is 3, where the classic form would say 5.
    t.Text(kCustomClass).Text(u"").U16(3).Raw("xyz");
    return t.Str();
}

// Collects what each custom control received at creation, in order, with a semicolon after each.
// It outlives a single test, so SetUp clears it.
std::string& CreationDataSeen() {
    static std::string seen;
    return seen;
}

// Records the first three bytes behind lpCreateParams, or "-" for a control without creation data,
// then leaves the message to DefWindowProcW so that creation goes on as usual.
LRESULT CustomControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        const char* data = static_cast<const char*>(create->lpCreateParams);
        CreationDataSeen() += data ? std::string(data, 3) : "-";  // both templates give 3 or more
        CreationDataSeen() += ';';
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// What the test dialog procedure was asked, and how it answers.
struct ProcedureLog {
    std::vector<UINT> messages;
    LPARAM initParam = 0;
    WPARAM initFocus = 0;
    std::vector<WORD> commands;
    bool ignoreCancel = false;
    bool postOnInit = false;
};
ProcedureLog& TheProcedureLog() {
    static ProcedureLog log;
    return log;
}

INT_PTR TestDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    ProcedureLog& log = TheProcedureLog();
    log.messages.push_back(message);
    switch (message) {
        case WM_INITDIALOG:
            log.initParam = lParam;
            log.initFocus = wParam;
            // Stored so that a test can read the parameter back from the window itself, apart from
            // the copy in the log.
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            // Posted and not sent, so the message waits in the queue until a modal loop fetches
            // it.
            if (log.postOnInit) PostMessageW(dialog, WM_USER + 1, 0, 0);
            return TRUE;
        case WM_USER + 1:
            EndDialog(dialog, 5);
            return TRUE;
        case WM_USER + 2:
            // The return value of a dialog procedure normally says just whether the message was
            // handled. The value for the sender goes through DWLP_MSGRESULT, and the TRUE below
            // makes the dialog manager use it.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 1234);
            return TRUE;
        case WM_COMMAND:
            // Keeps the control id and drops the notification code in the high word, so a text
            // change in the edit control shows up as 101 and a button click as the button's id.
            log.commands.push_back(LOWORD(wParam));
            // 42 differs from IDOK, so a caller that gets 42 knows that the result came from this
            // call and not from a default.
            if (LOWORD(wParam) == IDOK) EndDialog(dialog, 42);
            if (LOWORD(wParam) == IDCANCEL && !log.ignoreCancel) EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
    }
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The static runs the registration once per process, although the fixture is built anew
        // for each test. Registering the same class name a second time would fail.
        static const ATOM atom = [] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = CustomControlProcedure;
            windowClass.lpszClassName = kCustomClass;
            return RegisterClassExW(&windowClass);
        }();
        ASSERT_NE(atom, 0);
        TheProcedureLog() = ProcedureLog{};
        CreationDataSeen().clear();
        machine::ClearDialogActions();
        // Loaded after the custom class exists, because both templates contain a control of that
        // class and could not be created without it.
        module_ = LoadDialogs({{kClassicId, ClassicTemplate()}, {kExtendedId, ExtendedTemplate()}});
        ASSERT_NE(module_, nullptr) << GetLastError();
    }
    void TearDown() override {
        // Actions left over could hold references to locals of a finished test, so they are
        // dropped before anything else. Windows go next and the module they were made from last.
        // Google Test runs this even after a failed SetUp, hence the null check below.
        machine::ClearDialogActions();
        machine::DestroyThreadWindows();
        if (module_) {
            EXPECT_TRUE(FreeLibrary(module_));
        }
    }

    // Builds the DLL, writes it into the test machine and maps it as data, which is enough to find
    // resources and runs no code. The caller owns the handle and has to free it; null means that
    // loading failed.
    HMODULE LoadDialogs(const std::vector<std::pair<WORD, std::string>>& dialogs, const char16_t* path = kBuiltDll) {
        EXPECT_TRUE(machine_.WriteHostFile(path, BuildDialogDll(dialogs)));
        return LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    // A visible top-level window, which becomes the active one. Tests do not destroy it
    // themselves; TearDown removes it with the thread's other windows.
    HWND MakeOwner() {
        return CreateWindowExW(0, u"Static", u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
    }

    test::TestMachine machine_;
    HMODULE module_ = nullptr;
};

TEST_F(DialogTest, StatusDialogOfTheLanguageDll) {
    ASSERT_TRUE(machine_.WriteHostFile(kEnglishDll, test::ReadBuiltFile("TVK7K1us.DLL")));
    HMODULE language = LoadLibraryExW(kEnglishDll, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(language, nullptr);
    HWND owner = MakeOwner();
    HWND dialog = CreateDialogParamW(language, MAKEINTRESOURCEW(4000), owner, nullptr, 0);
    ASSERT_NE(dialog, nullptr) << GetLastError();
    auto record = machine::DescribeWindow(dialog);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->className, u"#32770");
    EXPECT_EQ(record->owner, owner);
    EXPECT_EQ(record->style & (WS_POPUP | WS_CAPTION | DS_MODALFRAME), WS_POPUP | WS_CAPTION | DS_MODALFRAME);
    EXPECT_FALSE(IsWindowVisible(dialog));  // the template does not ask to be shown
    EXPECT_EQ(GetActiveWindow(), owner);
    // 220 x 52 dialog units of the template's font, in pixels.
    RECT frame = {0, 0, 220, 52};
    ASSERT_TRUE(MapDialogRect(dialog, &frame));
    // Comparing right and bottom with a mapped size works because this dialog is expected at the
    // origin, where the edges equal width and height.
    EXPECT_EQ(record->rect.right, frame.right);
    EXPECT_EQ(record->rect.bottom, frame.bottom);
    ASSERT_EQ(record->children.size(), 1u);
    HWND message = GetDlgItem(dialog, 5005);
    ASSERT_EQ(message, record->children[0]);
    auto control = machine::DescribeWindow(message);
    EXPECT_EQ(control->className, u"Static");
    EXPECT_EQ(control->text, u"");
    EXPECT_TRUE(control->style & WS_CHILD);
    RECT field = {10, 0, 210, 0};
    ASSERT_TRUE(MapDialogRect(dialog, &field));
    EXPECT_EQ(control->rect.left, field.left);
    EXPECT_EQ(control->rect.right, field.right);
    EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_DLGPROC), 0);

    EXPECT_TRUE(SetDlgItemTextW(dialog, 5005, u"Getting the printer's information..."));
    WCHAR text[64];
    // The returned length leaves out the terminating zero.
    EXPECT_EQ(GetDlgItemTextW(dialog, 5005, text, 64), 36u);
    // Without a procedure of its own the dialog still answers as a window.
    EXPECT_EQ(SendMessageW(dialog, WM_USER + 2, 0, 0), 0);
    EXPECT_TRUE(DestroyWindow(dialog));
    EXPECT_FALSE(IsWindow(message));
    EXPECT_TRUE(FreeLibrary(language));
}

TEST_F(DialogTest, ClassicTemplateMakesEveryItem) {
    HWND owner = MakeOwner();
    HWND dialog = CreateDialogParamW(module_, MAKEINTRESOURCEW(kClassicId), owner, TestDialogProcedure, 99);
    ASSERT_NE(dialog, nullptr) << GetLastError();
    auto record = machine::DescribeWindow(dialog);
    EXPECT_EQ(record->text, u"Options");
    // The template's rectangles are dialog units of its font; the windows have them in pixels.
    RECT frame = {1, 2, 100, 60};
    ASSERT_TRUE(MapDialogRect(dialog, &frame));
    EXPECT_EQ(record->rect.left, frame.left);
    EXPECT_EQ(record->rect.bottom - record->rect.top, frame.bottom);
    struct Item {
        int id;
        const char16_t* className;
        const char16_t* text;
        DWORD style;
        LONG left, top, right, bottom;
    };
    // In template order, which the child list has to follow. Right and bottom are sums in dialog
    // units: the OK button at 10, 40 with size 50 x 14 ends at 60, 54.
    const Item items[] = {
        {IDOK, u"Button", u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 40, 60, 54},
        {101, u"Edit", u"", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, 10, 10, 90, 22},
        {102, u"Static", u"", SS_ICON, 70, 40, 90, 60},  // an ordinal title is no text
        {103, kCustomClass, u"custom", 0, 0, 0, 5, 5},
    };
    ASSERT_EQ(record->children.size(), std::size(items));
    for (size_t i = 0; i < std::size(items); ++i) {
        const Item& item = items[i];
        SCOPED_TRACE(testing::Message() << "item " << item.id);
        EXPECT_EQ(GetDlgCtrlID(record->children[i]), item.id);
        auto control = machine::DescribeWindow(record->children[i]);
        EXPECT_EQ(control->className, item.className);
        EXPECT_EQ(control->text, item.text);
        // WS_CHILD is not in the template's item styles; the dialog manager adds it.
        EXPECT_EQ(control->style, item.style | WS_CHILD | WS_VISIBLE);
        RECT expected = {item.left, item.top, item.right, item.bottom};
        ASSERT_TRUE(MapDialogRect(dialog, &expected));
        EXPECT_EQ(control->rect.left, expected.left);
        EXPECT_EQ(control->rect.top, expected.top);
        EXPECT_EQ(control->rect.right, expected.right);
        EXPECT_EQ(control->rect.bottom, expected.bottom);
        EXPECT_EQ(control->parent, dialog);
    }
    EXPECT_EQ(CreationDataSeen(), "abc;");  // the bytes after the size word
    // WM_INITDIALOG comes last, with the param and the first tab stop.
    ASSERT_FALSE(TheProcedureLog().messages.empty());
    EXPECT_EQ(TheProcedureLog().messages.back(), WM_INITDIALOG);
    EXPECT_EQ(TheProcedureLog().initParam, 99);
    EXPECT_EQ(reinterpret_cast<HWND>(TheProcedureLog().initFocus), GetDlgItem(dialog, IDOK));
    EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_USER), 99);
    EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(TestDialogProcedure));
    EXPECT_FALSE(IsWindowVisible(dialog));

    // A procedure that handles a message answers through DWLP_MSGRESULT.
    EXPECT_EQ(SendMessageW(dialog, WM_USER + 2, 0, 0), 1234);
    // A click reaches the dialog procedure as WM_COMMAND; WM_CLOSE becomes IDCANCEL.
    SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    // Keeps the procedure from ending the dialog on IDCANCEL, so the check below sees just how
    // WM_CLOSE was passed on.
    TheProcedureLog().ignoreCancel = true;
    SendMessageW(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(TheProcedureLog().commands, (std::vector<WORD>{IDOK, IDCANCEL}));
    EXPECT_TRUE(IsWindow(dialog));  // a modeless dialog lives on until destroyed
}

TEST_F(DialogTest, ExtendedTemplateIsShownAndActivated) {
    HWND owner = MakeOwner();
    HWND dialog = CreateDialogParamW(module_, MAKEINTRESOURCEW(kExtendedId), owner, nullptr, 0);
    ASSERT_NE(dialog, nullptr) << GetLastError();
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(GetActiveWindow(), dialog);
    auto record = machine::DescribeWindow(dialog);
    EXPECT_EQ(record->text, u"Extended");
    EXPECT_EQ(record->exStyle, WS_EX_CONTROLPARENT);
    ASSERT_EQ(record->children.size(), 2u);
    EXPECT_EQ(GetDlgCtrlID(record->children[1]), 70000);  // 32-bit ids
    HWND duplex = GetDlgItem(dialog, 200);
    EXPECT_EQ(machine::DescribeWindow(duplex)->text, u"Duplex");
    SendMessageW(duplex, BM_CLICK, 0, 0);
    // An automatic check box changes its own state on a click, so no dialog procedure is needed
    // for this.
    EXPECT_EQ(SendMessageW(duplex, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(CreationDataSeen(), "xyz;");
    ASSERT_TRUE(DestroyWindow(dialog));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(DialogTest, MissingControlClassFailsTheDialogUnlessNoFailCreate) {
    auto withUnknownItem = [](DWORD style) {
        Bytes t;
        // DS_SETFONT is absent, so the items follow the title directly, without a point size and
        // typeface. The first item is valid and the second names an unregistered class, so the
        // failure comes after a good item.
        t.U32(WS_POPUP | style).U32(0).U16(2).U16(0).U16(0).U16(10).U16(10).U16(0).U16(0).Text(u"t");
        t.Align(4).U32(0).U32(0).U16(0).U16(0).U16(1).U16(1).U16(1).Ordinal(0x82).Text(u"kept").U16(0);
        t.Align(4).U32(0).U32(0).U16(0).U16(0).U16(1).U16(1).U16(2).Text(u"NoSuchClass").Text(u"").U16(0);
        return t.Str();
    };
    // The file at the same path is about to be rewritten, so the old module is released first.
    // TearDown then frees the new one.
    FreeLibrary(module_);
    module_ = LoadDialogs({{1, withUnknownItem(0)}, {2, withUnknownItem(DS_NOFAILCREATE)}});
    ASSERT_NE(module_, nullptr);

    // A marker value, so that the error checked below must have been set by the call itself.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(CreateDialogParamW(module_, MAKEINTRESOURCEW(1), nullptr, TestDialogProcedure, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    // No WM_INITDIALOG for a dialog that was not made.
    EXPECT_EQ(std::count(TheProcedureLog().messages.begin(), TheProcedureLog().messages.end(), WM_INITDIALOG), 0);

    HWND dialog = CreateDialogParamW(module_, MAKEINTRESOURCEW(2), nullptr, TestDialogProcedure, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(GetDlgItem(dialog, 1), nullptr);
    EXPECT_EQ(GetDlgItem(dialog, 2), nullptr);
}

TEST_F(DialogTest, MissingTemplates) {
    SetLastError(0xdeadbeef);
    EXPECT_EQ(CreateDialogParamW(module_, MAKEINTRESOURCEW(12), nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(DialogBoxParamW(module_, MAKEINTRESOURCEW(12), nullptr, TestDialogProcedure, 0), -1);
    // The two failures are told apart by the result: -1 when the dialog cannot be made, 0 when the
    // owner handle is not a window.
    EXPECT_EQ(DialogBoxParamW(module_, MAKEINTRESOURCEW(kClassicId), reinterpret_cast<HWND>(uintptr_t{0x7777}),
                              TestDialogProcedure, 0),
              0);
    EXPECT_TRUE(TheProcedureLog().messages.empty());
}

TEST_F(DialogTest, ModalDialogRunsTheScriptWithItsOwnerDisabled) {
    HWND owner = MakeOwner();
    bool ownerEnabledInside = true;
    bool shownInside = false;
    HWND seen = nullptr;
    // Each action stands for one step of a user while the modal loop runs. The first looks at the
    // state and types, the second clicks OK. They capture locals by reference, which is fine as
    // long as DialogBoxParamW runs them before it returns.
    machine::ScriptDialogActions({
        [&](HWND dialog) {
            seen = dialog;
            ownerEnabledInside = IsWindowEnabled(owner);
            // The classic template lacks WS_VISIBLE, so it is the modal call that shows the
            // dialog; the same template made with CreateDialogParamW stays hidden.
            shownInside = IsWindowVisible(dialog) && GetActiveWindow() == dialog;
            SetDlgItemTextW(dialog, 101, u"3");
        },
        [](HWND dialog) { SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0); },
    });
    EXPECT_EQ(DialogBoxParamW(module_, MAKEINTRESOURCEW(kClassicId), owner, TestDialogProcedure, 7), 42);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(shownInside);
    EXPECT_EQ(TheProcedureLog().initParam, 7);
    EXPECT_EQ(TheProcedureLog().commands, (std::vector<WORD>{101, IDOK}));  // EN_CHANGE of the typed text, the click
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(DialogTest, ModalLoopDeliversPostedMessagesBeforeCancelling) {
    TheProcedureLog().postOnInit = true;
    // The message posted during WM_INITDIALOG ends the dialog with 5. A loop that cancelled first
    // would return IDCANCEL and leave an entry in the command log.
    EXPECT_EQ(DialogBoxParamW(module_, MAKEINTRESOURCEW(kClassicId), nullptr, TestDialogProcedure, 0), 5);
    EXPECT_TRUE(TheProcedureLog().commands.empty());
}

TEST_F(DialogTest, UnscriptedModalDialogsAreCancelled) {
    struct Case {
        const char* what;
        DLGPROC procedure;
        bool ignoreCancel;
        std::vector<WORD> commands;
    };
    // With nobody to answer, the call must still return. The second case expects a single IDCANCEL
    // even though the procedure does not end the dialog; in the third the log stays empty because
    // no procedure is there to write it.
    const Case cases[] = {
        {"procedure ends on IDCANCEL", TestDialogProcedure, false, {IDCANCEL}},
        {"procedure ignores IDCANCEL", TestDialogProcedure, true, {IDCANCEL}},
        {"no procedure", nullptr, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TheProcedureLog() = ProcedureLog{};
        TheProcedureLog().ignoreCancel = c.ignoreCancel;
        EXPECT_EQ(DialogBoxParamW(module_, MAKEINTRESOURCEW(kClassicId), nullptr, c.procedure, 0), IDCANCEL);
        EXPECT_EQ(TheProcedureLog().commands, c.commands);
        EXPECT_EQ(GetActiveWindow(), nullptr);
    }
}

// A procedure that handles nothing, WM_INITDIALOG included: it answers FALSE.
INT_PTR FocusingNothingProcedure(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The dialog manager as Microsoft documents it: WM_INITDIALOG answering TRUE gives the focus to the
// control in wParam (FALSE: the procedure set it, the manager leaves it); WM_CLOSE reaches the
// procedure as IDCANCEL, unless the dialog's Cancel button is disabled.
TEST_F(DialogTest, DialogManagerFollowsTheDocumentation) {
    struct Case {
        const char* what;
        DLGPROC procedure;
        bool focusOnFirstControl;
    };
    const Case focusCases[] = {
        {"WM_INITDIALOG answers TRUE", TestDialogProcedure, true},
        {"WM_INITDIALOG answers FALSE", FocusingNothingProcedure, false},
    };
    for (const Case& c : focusCases) {
        SCOPED_TRACE(c.what);
        // Clears the focus left by the previous case, so that finding it on the OK button is the
        // work of the dialog just made.
        SetFocus(nullptr);
        HWND dialog = CreateDialogParamW(module_, MAKEINTRESOURCEW(kClassicId), nullptr, c.procedure, 0);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(GetFocus() == GetDlgItem(dialog, IDOK), c.focusOnFirstControl);
        DestroyWindow(dialog);
    }
    struct CloseCase {
        const char* what;
        bool cancelEnabled;
        std::vector<WORD> commands;
    };
    const CloseCase closeCases[] = {
        {"Cancel enabled", true, {IDCANCEL}},
        {"Cancel disabled", false, {}},
    };
    for (const CloseCase& c : closeCases) {
        SCOPED_TRACE(c.what);
        TheProcedureLog() = ProcedureLog{};
        TheProcedureLog().ignoreCancel = true;
        HWND dialog = CreateDialogParamW(module_, MAKEINTRESOURCEW(kClassicId), nullptr, TestDialogProcedure, 0);
        ASSERT_NE(dialog, nullptr);
        // The classic template has no Cancel button, so one is added by hand. For a child window
        // the menu argument carries the control id, and that id is how the dialog manager finds
        // the button.
        const DWORD disabled = c.cancelEnabled ? 0 : WS_DISABLED;
        ASSERT_NE(CreateWindowExW(0, u"Button", u"Cancel", WS_CHILD | WS_VISIBLE | disabled, 60, 40, 50, 14, dialog,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDCANCEL)), nullptr, nullptr),
                  nullptr);
        SendMessageW(dialog, WM_CLOSE, 0, 0);
        EXPECT_EQ(TheProcedureLog().commands, c.commands);
        DestroyWindow(dialog);
    }
}

// Dialog units as Microsoft documents them: a template's coordinates are units of its own font,
// a quarter of the average character width across and an eighth of the font's height down, and
// MapDialogRect converts with left = MulDiv(left, baseunitX, 4), top = MulDiv(top, baseunitY, 8).
TEST_F(DialogTest, DialogUnitsAreThoseOfTheTemplatesFont) {
    HWND dialog = CreateDialogParamW(module_, MAKEINTRESOURCEW(kClassicId), nullptr, TestDialogProcedure, 0);
    ASSERT_NE(dialog, nullptr);
    // Base units recovered from a mapped rectangle of 4 x 8 units.
    RECT unit = {0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(dialog, &unit));
    // Mapping 4 units across gives 4 * baseX / 4 and 8 units down gives 8 * baseY / 8, so the
    // mapped edges are the base units themselves, with no rounding.
    const LONG baseX = unit.right, baseY = unit.bottom;
    EXPECT_GE(baseX, 5) << "the average width of the 8-point dialog face";
    EXPECT_LE(baseX, 7);
    EXPECT_GE(baseY, 12) << "the line height of the 8-point dialog face";
    EXPECT_LE(baseY, 14);
    struct Case {
        RECT units;
        RECT pixels;
    };
    // Adds half the divisor to round to the nearest pixel, for values that are not negative. With
    // a base width of 6, 7 units give (42 + 2) / 4 = 11, where plain division would give 10.
    const auto mulDiv = [](LONG v, LONG n, LONG d) { return static_cast<LONG>((v * n + d / 2) / d); };
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{7, 7, 57, 21}, {mulDiv(7, baseX, 4), mulDiv(7, baseY, 8), mulDiv(57, baseX, 4), mulDiv(21, baseY, 8)}},
        {{1, 3, 5, 9}, {mulDiv(1, baseX, 4), mulDiv(3, baseY, 8), mulDiv(5, baseX, 4), mulDiv(9, baseY, 8)}},
    };
    for (const Case& c : cases) {
        RECT mapped = c.units;
        ASSERT_TRUE(MapDialogRect(dialog, &mapped));
        EXPECT_EQ(mapped.left, c.pixels.left);
        EXPECT_EQ(mapped.top, c.pixels.top);
        EXPECT_EQ(mapped.right, c.pixels.right);
        EXPECT_EQ(mapped.bottom, c.pixels.bottom);
    }
    // The template's 50 x 14 unit OK button of "MS Shell Dlg" 8 is about 75 x 23 pixels.
    RECT button{};
    ASSERT_TRUE(GetWindowRect(GetDlgItem(dialog, IDOK), &button));
    // With base units of 6 x 13 the edges 10 and 60 map to 15 and 90, a width of 75, and 40 and 54
    // map to 65 and 88, a height of 23.
    EXPECT_NEAR(button.right - button.left, 75, 5);
    EXPECT_NEAR(button.bottom - button.top, 23, 2);
    // Only a dialog has dialog units; GetDialogBaseUnits answers the system font's pair.
    HWND plain = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    RECT untouched = {1, 2, 3, 4};
    EXPECT_FALSE(MapDialogRect(plain, &untouched));
    EXPECT_EQ(untouched.right, 3);
    // The low word is the horizontal base unit and the high word the vertical one; characters of
    // the system font are taller than they are wide.
    const LONG system = GetDialogBaseUnits();
    EXPECT_GT(LOWORD(system), 0);
    EXPECT_GT(HIWORD(system), LOWORD(system));
    DestroyWindow(plain);
    DestroyWindow(dialog);
}

TEST_F(DialogTest, EndDialogWantsADialog) {
    HWND plain = MakeOwner();
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(EndDialog(plain, 1));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    // The extended template is used because it is visible from the start, so hiding it can be
    // observed.
    HWND dialog = CreateDialogParamW(module_, MAKEINTRESOURCEW(kExtendedId), nullptr, nullptr, 0);
    ASSERT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(EndDialog(dialog, 1));
    EXPECT_FALSE(IsWindowVisible(dialog));  // hidden, not destroyed
    EXPECT_TRUE(IsWindow(dialog));
}

// Every damaged template is refused (ERROR_INVALID_DATA) or makes a dialog; none reads outside
// its bytes (the sanitizer build checks that).
class DamagedTemplateTest : public DialogTest {
protected:
    // Null, or a dialog made from the template (destroyed again).
    bool Accepts(const std::string& bytes) {
        // A separate path, because the fixture's own module is still loaded from kBuiltDll.
        HMODULE module = LoadDialogs({{1, bytes}}, u"C:\\TAVL\\damaged.dll");
        EXPECT_NE(module, nullptr);
        if (!module) return false;
        SetLastError(0xdeadbeef);
        HWND dialog = CreateDialogParamW(module, MAKEINTRESOURCEW(1), nullptr, nullptr, 0);
        // Read at once, since the cleanup calls below may change the last error.
        const DWORD error = GetLastError();
        if (dialog) DestroyWindow(dialog);
        machine::DestroyThreadWindows();
        EXPECT_TRUE(FreeLibrary(module));
        if (!dialog) {
            // A damaged style or class name can also ask for a child without parent or an unknown class.
            EXPECT_TRUE(error == ERROR_INVALID_DATA || error == ERROR_CANNOT_FIND_WND_CLASS ||
                        error == ERROR_TLW_WITH_WSCHILD)
                << error;
        }
        return dialog != nullptr;
    }
};

TEST_F(DamagedTemplateTest, EveryCutTemplateIsRefused) {
    HMODULE language = nullptr;
    ASSERT_TRUE(machine_.WriteHostFile(kEnglishDll, test::ReadBuiltFile("TVK7K1us.DLL")));
    language = LoadLibraryExW(kEnglishDll, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(language, nullptr);
    HRSRC status = FindResourceW(language, MAKEINTRESOURCEW(4000), RT_DIALOG);
    ASSERT_NE(status, nullptr);
    // Copies the bytes into a string of its own, because the locked resource points into the
    // module, which is freed next.
    const std::string statusTemplate(static_cast<const char*>(LockResource(LoadResource(language, status))),
                                     SizeofResource(language, status));
    EXPECT_TRUE(FreeLibrary(language));

    for (const std::string& whole : {ClassicTemplate(), ExtendedTemplate(), statusTemplate}) {
        // The uncut template has to work first; otherwise the refusals below would prove nothing
        // about the cut.
        ASSERT_TRUE(Accepts(whole));
        // Covers each shorter length from 0 up to one byte less than the whole. This needs
        // templates whose last byte belongs to a field, since a cut in trailing padding would do
        // no harm.
        for (size_t size = 0; size < whole.size(); ++size) {
            SCOPED_TRACE(testing::Message() << "cut to " << size << " of " << whole.size());
            EXPECT_FALSE(Accepts(whole.substr(0, size)));
        }
    }
}

TEST_F(DamagedTemplateTest, DamagedFieldsAreRefused) {
    const std::string classic = ClassicTemplate();
    const std::string extended = ExtendedTemplate();
    // Overwrites bytes in place and keeps the length, so the other offsets stay valid. The
    // replacement strings are given with an explicit length because they can contain zero bytes.
    auto patched = [](std::string bytes, size_t at, const std::string& with) {
        bytes.replace(at, with.size(), with);
        return bytes;
    };
    const size_t lastSizeWord = classic.size() - 8;  // the custom item's creation-data size
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"more items than bytes", patched(classic, 8, std::string("\xFF\xFF", 2))},
        {"extended version 2", patched(extended, 0, std::string("\x02\x00", 2))},
        {"title without terminator", classic.substr(0, 22) + std::string(classic.size() - 22, 'A')},
        {"creation size of one byte", patched(classic, lastSizeWord, std::string("\x01\x00", 2))},
        {"creation data past the end", patched(classic, lastSizeWord, std::string("\x40\x00", 2))},
        {"extra count past the end", patched(extended, extended.size() - 5, std::string("\x09\x00", 2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Accepts(c.bytes));
    }
}

TEST_F(DamagedTemplateTest, RandomDamageNeverReadsOutside) {
    // A fixed seed repeats the same damage on each run, so the round number in a failure is enough
    // to find the case again.
    std::mt19937 random(20240611);
    const std::string sources[] = {ClassicTemplate(), ExtendedTemplate()};
    for (int round = 0; round < 300; ++round) {
        std::string bytes = sources[round % 2];
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i) {
            bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
        }
        // Every third round also shortens the template, possibly to nothing. Since the sources
        // alternate by twos, both forms get cut.
        if (round % 3 == 0) bytes.resize(random() % bytes.size());
        SCOPED_TRACE(testing::Message() << "round " << round);
        // The result is ignored because random damage may leave a usable template. Accepts itself
        // checks that a refusal comes with one of the expected errors.
        Accepts(bytes);
    }
}

}  // namespace
}  // namespace tavl
