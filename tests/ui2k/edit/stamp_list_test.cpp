// The layout page's stamp list used as a user uses it, through the spooler and the installed
// interface DLL: a text stamp made in its dialog, a stamp edited, a dialog cancelled, stamps deleted
// and the built-in ones refused; each result read back from the list, the printer's settings INI
// and the output device mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bmp_files.h"
#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_merge.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/system/printer_paths.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/dialogs/prsht.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/message_box_control.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_keys.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/window_input.h"
#include "support/window_text.h"
#include "ui2k/sample_printer_fixture.h"

namespace tavl {
namespace {

constexpr int kLayoutTab = 2;
constexpr int kWatermarkCheck = 2087;
constexpr int kStampList = 2088;
constexpr int kEditButton = 2089;
constexpr int kNewTextButton = 2090;
constexpr int kNewImageButton = 2091;
constexpr int kDeleteButton = 2095;
constexpr int kTextName = 2407;
constexpr int kTextText = 2409;
constexpr int kTextFont = 2411;
constexpr uint16_t kSettingStampOn = 60;
constexpr uint16_t kSettingStampIndex = 118;
constexpr uint16_t kSettingStampText = 845;

struct StoredStamp {
    int kind;
    std::u16string name;
};

class StampList : public test::SamplePrinter {
protected:
    void SetUp() override {
        test::SamplePrinter::SetUp();
        machine::ClearDialogActions();
        machine::ClearMessageBoxes();
        WCHAR path[260] = {};
        ASSERT_TRUE(BuildSettingsIniPath(path, 260, 0, printer_));
        ini_ = path;
    }
    void TearDown() override {
        machine::ClearDialogActions();
        machine::ClearMessageBoxes();
        machine::DestroyThreadWindows();
        test::SamplePrinter::TearDown();
    }
    // The user's stamps in the settings INI: each a text stamp named by its kind and number.
    void StoreStamps(const std::vector<StoredStamp>& stamps) {
        const std::u16string count = Number(static_cast<int>(stamps.size()));
        ASSERT_TRUE(WritePrivateProfileStringW(u"us", u"StampCount", count.c_str(), ini_.c_str()));
        for (size_t n = 0; n < stamps.size(); ++n) {
            const std::u16string section = u"Stamp" + Number(static_cast<int>(n)) + u"us";
            const std::u16string kind = Number(stamps[n].kind);
            ASSERT_TRUE(WritePrivateProfileStringW(section.c_str(), u"TstVersion", u"317", ini_.c_str()));
            ASSERT_TRUE(WritePrivateProfileStringW(section.c_str(), u"tdmWmKind", kind.c_str(), ini_.c_str()));
            const char16_t* nameKey = stamps[n].kind == 1 ? u"wdmWmCharName" : u"wdmWmImageName";
            ASSERT_TRUE(WritePrivateProfileStringW(section.c_str(), nameKey, stamps[n].name.c_str(), ini_.c_str()));
            ASSERT_TRUE(WritePrivateProfileStringW(section.c_str(), u"wdmWmChar", stamps[n].name.c_str(), ini_.c_str()));
        }
    }
    void StoreTextStamps(int count) {
        std::vector<StoredStamp> stamps;
        for (int i = 0; i < count; ++i) stamps.push_back({1, u"Stamp " + Number(i)});
        StoreStamps(stamps);
    }
    // A 2 x 2 picture in a ".bmp" file, 24 bits per pixel.
    static std::string TinyBitmap() { return test::SolidBmp24File(2, 2, {}); }
    static std::u16string Number(int n) { return WideFromUtf8(std::to_string(n)); }
    std::u16string IniText(const std::u16string& section, const char16_t* key) const {
        WCHAR value[300] = {};
        GetPrivateProfileStringW(section.c_str(), key, u"", value, 300, ini_.c_str());
        return value;
    }
    int StoredCount() const { return static_cast<int>(GetPrivateProfileIntW(u"us", u"StampCount", 0, ini_.c_str())); }
    std::u16string StoredName(int n) const { return IniText(u"Stamp" + Number(n) + u"us", u"wdmWmCharName"); }

    static HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }
    static void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
    // The list's rows as shown.
    static std::vector<std::u16string> Rows(HWND page) {
        HWND list = GetDlgItem(page, kStampList);
        std::vector<std::u16string> rows;
        const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
        for (LRESULT row = 0; row < count; ++row) {
            WCHAR text[64] = {};
            if (SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0) < 64)
                SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
            rows.emplace_back(text);
        }
        return rows;
    }
    static LRESULT Selected(HWND page) { return SendMessageW(GetDlgItem(page, kStampList), CB_GETCURSEL, 0, 0); }
    // The user picks the row in the stamp list.
    static void Choose(HWND page, int row) { ASSERT_TRUE(machine::ChooseListItem(GetDlgItem(page, kStampList), row)); }
    // Types the text into the edit, key by key, and moves the focus on.
    static void TypeInto(HWND dialog, int id, const char16_t* text) {
        HWND edit = GetDlgItem(dialog, id);
        ASSERT_TRUE(machine::FocusControl(edit));
        SendMessageW(edit, EM_SETSEL, 0, -1);
        for (const char16_t* c = text; *c; ++c) SendMessageW(edit, WM_CHAR, *c, 0);
        SetFocus(GetDlgItem(dialog, IDOK));
    }
    static std::vector<std::u16string> ComboTexts(HWND combo) {
        std::vector<std::u16string> texts;
        const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT row = 0; row < count; ++row) {
            WCHAR text[64] = {};
            if (SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0) < 64)
                SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
            texts.emplace_back(text);
        }
        return texts;
    }
    // Opens Printing Preferences on the layout page; the action works on it, then OK or Cancel.
    int OnLayoutPage(std::function<void(HWND sheet, HWND page)> action, bool ok = true) {
        machine::ScriptDialogActions({[&, action, ok](HWND sheet) {
            ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kLayoutTab));
            HWND page = CurrentPage(sheet);
            ASSERT_NE(GetDlgItem(page, kStampList), nullptr) << "the layout page is shown";
            action(sheet, page);
            machine::PumpMessages();
            SendMessageW(GetDlgItem(sheet, ok ? IDOK : IDCANCEL), BM_CLICK, 0, 0);
        }});
        output_.assign(GetFullDevModeSize(), 0);
        return DocumentPropertiesW(nullptr, printer_, Name(), reinterpret_cast<DEVMODEW*>(output_.data()), nullptr,
                                   DM_IN_PROMPT | DM_OUT_BUFFER);
    }
    // A setting of the output device mode, as a new context given it reads it.
    LONG_PTR OutputValue(uint16_t id, std::u16string* text = nullptr) {
        FlushContextCache(1);
        PrinterContext* fresh = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
        EXPECT_NE(fresh, nullptr);
        if (!fresh) return -1;
        EXPECT_EQ(MergeInputDevMode(fresh, reinterpret_cast<const DriverDevMode*>(output_.data()), kMergeInBuffer), 1);
        const LONG_PTR value = GetItemValue(fresh, id);
        if (text) {
            WCHAR buffer[64] = {};
            GetItemText(fresh, FindSettingItem(fresh, id), buffer, 64);
            *text = buffer;
        }
        ClosePrinterContext(fresh);
        FlushContextCache(1);
        return value;
    }

    std::u16string ini_;
    std::vector<BYTE> output_;
};

TEST_F(StampList, ANewTextStampIsListedSelectedAndStoredAfterTheOthers) {
    StoreTextStamps(6);
    std::vector<std::u16string> rowsBefore, rowsAfter, faces;
    std::u16string startTexts;
    LRESULT selected = -1;
    machine::ScriptDialogActions({});
    ASSERT_EQ(OnLayoutPage([&](HWND sheet, HWND page) {
                  rowsBefore = Rows(page);
                  Choose(page, 2);  // the current stamp has a name and a text
                  machine::ScriptDialogActions({[&](HWND dialog) {
                      faces = ComboTexts(GetDlgItem(dialog, kTextFont));
                      WCHAR name[64] = {}, text[64] = {};
                      GetDlgItemTextW(dialog, kTextName, name, 64);
                      GetDlgItemTextW(dialog, kTextText, text, 64);
                      startTexts = std::u16string(name) + u"|" + text;
                      TypeInto(dialog, kTextName, u"Memo");
                      TypeInto(dialog, kTextText, u"FOR REVIEW");
                      ASSERT_TRUE(machine::ChooseListItem(GetDlgItem(dialog, kTextFont), static_cast<int>(faces.size()) - 1));
                      Click(dialog, IDOK);
                  }});
                  Click(page, kNewTextButton);
                  rowsAfter = Rows(page);
                  selected = Selected(page);
                  // The watermark is turned on to print the new stamp.
                  Click(page, kWatermarkCheck);
                  (void)sheet;
              }),
              IDOK);
    EXPECT_EQ(startTexts, u"|") << "a new stamp starts without name and text";
    ASSERT_EQ(rowsBefore.size(), 6u);
    EXPECT_EQ(rowsBefore[5], u"Stamp 5");
    ASSERT_EQ(rowsAfter.size(), 7u);
    EXPECT_EQ(rowsAfter[6], u"Memo");
    EXPECT_EQ(selected, 6);
    EXPECT_EQ(faces, (std::vector<std::u16string>{u"Arial", u"Times New Roman", u"Courier New", u"MS Gothic",
                                                  u"MS PGothic"}))
        << "the installed faces";
    EXPECT_EQ(IniText(u"Stamp6us", u"wdmWmFontName"), faces.back());
    EXPECT_EQ(StoredCount(), 7);
    EXPECT_EQ(StoredName(6), u"Memo");
    EXPECT_EQ(IniText(u"Stamp6us", u"wdmWmChar"), u"FOR REVIEW");
    EXPECT_EQ(IniText(u"Stamp6us", u"tdmWmKind"), u"1");
    EXPECT_EQ(OutputValue(kSettingStampOn), 1);
    EXPECT_EQ(OutputValue(kSettingStampIndex), 6);
    std::u16string text;
    OutputValue(kSettingStampText, &text);
    EXPECT_EQ(text, u"FOR REVIEW");
}

// Image stamps and overlays are named and given their file in their own dialogs.
TEST_F(StampList, ImageStampsAndOverlaysAreStoredWithTheirKindNameAndFile) {
    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\logo.bmp", TinyBitmap()));
    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\logo.tpo", "overlay"));
    struct Case {
        int button, nameEdit, fileEdit;
        const char16_t* file;
        const char16_t* kind;
    };
    for (const Case& c : {Case{kNewImageButton, 2437, 2439, u"C:\\logo.bmp", u"2"},
                          Case{2096, 2454, 2456, u"C:\\logo.tpo", u"3"}}) {
        SCOPED_TRACE(c.button);
        StoreTextStamps(5);
        std::vector<std::u16string> rows;
        ASSERT_EQ(OnLayoutPage([&](HWND, HWND page) {
                      machine::ScriptDialogActions({[&](HWND dialog) {
                          TypeInto(dialog, c.nameEdit, u"Logo");
                          TypeInto(dialog, c.fileEdit, c.file);
                          Click(dialog, IDOK);
                      }});
                      Click(page, c.button);
                      rows = Rows(page);
                  }),
                  IDOK);
        EXPECT_TRUE(machine::RecordedMessageBoxes().empty());
        ASSERT_EQ(rows.size(), 6u);
        EXPECT_EQ(rows[5], u"Logo");
        EXPECT_EQ(StoredCount(), 6);
        EXPECT_EQ(IniText(u"Stamp5us", u"tdmWmKind"), c.kind);
        EXPECT_EQ(IniText(u"Stamp5us", u"wdmWmImageName"), u"Logo");
        EXPECT_EQ(IniText(u"Stamp5us", u"wdmWmImage"), c.file);
    }
}

// The image stamp dialog's OK takes only a bitmap the preview can draw: a file whose pixels lie at
// offset 0 (over its headers) or end before the picture does is refused with a warning, the dialog
// stays open and no stamp is added.
TEST_F(StampList, TheImageStampDialogRefusesBitmapsThePreviewCannotDraw) {
    std::string atOffsetZero = TinyBitmap();
    atOffsetZero[10] = 0;
    const std::string cutShort = TinyBitmap().substr(0, 54 + 10);
    struct Case {
        const char16_t* file;
        std::string bytes;
    };
    for (const Case& c : {Case{u"C:\\offset0.bmp", atOffsetZero}, Case{u"C:\\short.bmp", cutShort}}) {
        SCOPED_TRACE(Utf8FromWide(c.file));
        ASSERT_TRUE(machine_.WriteHostFile(c.file, c.bytes));
        StoreTextStamps(5);
        machine::ClearMessageBoxes();
        bool stayedOpen = false;
        std::vector<std::u16string> rows;
        ASSERT_EQ(OnLayoutPage([&](HWND, HWND page) {
                      machine::ScriptDialogActions({[&](HWND dialog) {
                          TypeInto(dialog, 2437, u"Broken");
                          TypeInto(dialog, 2439, c.file);
                          Click(dialog, IDOK);
                          stayedOpen = IsWindow(dialog) && IsWindowVisible(dialog);
                          Click(dialog, IDCANCEL);
                      }});
                      Click(page, kNewImageButton);
                      rows = Rows(page);
                  }),
                  IDOK);
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(machine::RecordedMessageBoxes().size(), 1u);
        EXPECT_EQ(machine::RecordedMessageBoxes()[0].flags & MB_ICONWARNING, MB_ICONWARNING);
        EXPECT_EQ(rows.size(), 5u);
        EXPECT_EQ(StoredCount(), 5);
    }
}

TEST_F(StampList, AnEditedStampKeepsItsRowAndTakesItsNewName) {
    StoreStamps({{1, u"Zero"}, {1, u"One"}, {1, u"Two"}, {1, u"Three"}, {1, u"Four"}, {1, u"Five"}});
    std::u16string title;
    std::vector<std::u16string> rows;
    ASSERT_EQ(OnLayoutPage([&](HWND, HWND page) {
                  Choose(page, 2);
                  machine::ScriptDialogActions({[&](HWND dialog) {
                      WCHAR text[64] = {};
                      GetWindowTextW(dialog, text, 64);
                      title = text;
                      TypeInto(dialog, kTextName, u"Second");
                      Click(dialog, IDOK);
                  }});
                  Click(page, kEditButton);
                  rows = Rows(page);
              }),
              IDOK);
    EXPECT_EQ(title, u"Edit Text Stamp");
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"Zero", u"One", u"Second", u"Three", u"Four", u"Five"}));
    EXPECT_EQ(StoredCount(), 6);
    EXPECT_EQ(StoredName(2), u"Second");
    EXPECT_EQ(StoredName(3), u"Three");
    EXPECT_EQ(OutputValue(kSettingStampIndex), 2);
}

// The text stamp's density is a track bar and its angle a plain scroll bar: a user drags the one
// and clicks the other's right arrow, and the printer's output takes both values.
TEST_F(StampList, TheDensityTrackBarAndTheAngleScrollBarSetTheStamp) {
    constexpr int kDensityTrackBar = 2421, kDensityEdit = 2419, kAngleScrollBar = 2428, kAngleEdit = 2425;
    constexpr uint16_t kSettingDensity = 853, kSettingAngle = 860;
    StoreStamps({{1, u"Zero"}});
    int angleBefore = -1;
    std::u16string densityShown, angleShown;
    ASSERT_EQ(OnLayoutPage([&](HWND, HWND page) {
                  Choose(page, 0);
                  Click(page, kWatermarkCheck);
                  machine::ScriptDialogActions({[&](HWND dialog) {
                      HWND angle = GetDlgItem(dialog, kAngleScrollBar);
                      angleBefore = static_cast<int>(SendMessageW(angle, SBM_GETPOS, 0, 0));
                      EXPECT_TRUE(machine::MoveTrackBar(GetDlgItem(dialog, kDensityTrackBar), 80));
                      EXPECT_TRUE(machine::Scroll(angle, SB_LINERIGHT, 0));
                      densityShown = test::WindowText(GetDlgItem(dialog, kDensityEdit));
                      angleShown = test::WindowText(GetDlgItem(dialog, kAngleEdit));
                      Click(dialog, IDOK);
                  }});
                  Click(page, kEditButton);
              }),
              IDOK);
    ASSERT_GE(angleBefore, 0);
    EXPECT_EQ(densityShown, u"80") << "the density's field follows the track bar";
    EXPECT_EQ(angleShown, Number(angleBefore + 1)) << "the angle's field follows the scroll bar";
    EXPECT_EQ(OutputValue(kSettingStampOn), 1);
    EXPECT_EQ(OutputValue(kSettingDensity), 80);
    EXPECT_EQ(OutputValue(kSettingAngle), angleBefore + 1);
    EXPECT_EQ(IniText(u"Stamp0us", u"wdmWmDensity"), u"80");
    EXPECT_EQ(IniText(u"Stamp0us", u"wdmWmAngle"), Number(angleBefore + 1));
}

TEST_F(StampList, ACancelledDialogChangesNoStamp) {
    StoreTextStamps(6);
    std::vector<std::u16string> rows;
    for (int button : {kNewTextButton, kNewImageButton, kEditButton}) {
        SCOPED_TRACE(button);
        ASSERT_EQ(OnLayoutPage([&](HWND, HWND page) {
                      Choose(page, 5);
                      machine::ScriptDialogActions({[&](HWND dialog) {
                          if (GetDlgItem(dialog, kTextName)) TypeInto(dialog, kTextName, u"Never");
                          Click(dialog, IDCANCEL);
                      }});
                      Click(page, button);
                      rows = Rows(page);
                  }),
                  IDOK);
        ASSERT_EQ(rows.size(), 6u);
        EXPECT_EQ(rows[5], u"Stamp 5");
        EXPECT_EQ(StoredCount(), 6);
        EXPECT_EQ(StoredName(5), u"Stamp 5");
    }
}

TEST_F(StampList, OnlyTheUsersOwnStampsCanBeDeleted) {
    StoreTextStamps(8);
    struct Case {
        int row;
        int answer;  // to the question, 0 when none is asked
        std::vector<std::u16string> after;
    };
    const std::vector<std::u16string> all = {u"Stamp 0", u"Stamp 1", u"Stamp 2", u"Stamp 3",
                                             u"Stamp 4", u"Stamp 5", u"Stamp 6", u"Stamp 7"};
    const Case cases[] = {
        {4, 0, all},
        {0, 0, all},
        {6, IDCANCEL, all},
        {6, IDOK, {u"Stamp 0", u"Stamp 1", u"Stamp 2", u"Stamp 3", u"Stamp 4", u"Stamp 5", u"Stamp 7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        StoreTextStamps(8);
        machine::ClearMessageBoxes();
        std::vector<std::u16string> rows;
        LRESULT checked = -1;
        ASSERT_EQ(OnLayoutPage([&](HWND, HWND page) {
                      Choose(page, c.row);
                      if (c.answer) machine::ScriptMessageBoxAnswers({c.answer});
                      Click(page, kDeleteButton);
                      rows = Rows(page);
                      checked = SendMessageW(GetDlgItem(page, kWatermarkCheck), BM_GETCHECK, 0, 0);
                  }),
                  IDOK);
        EXPECT_EQ(rows, c.after);
        EXPECT_EQ(StoredCount(), static_cast<int>(c.after.size()));
        for (size_t n = 0; n < c.after.size(); ++n) EXPECT_EQ(StoredName(static_cast<int>(n)), c.after[n]) << n;
        const std::vector<machine::MessageBoxRecord> boxes = machine::RecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        if (c.answer == 0) {
            EXPECT_EQ(boxes[0].text, u"The built-in stamps cannot be deleted.");
            EXPECT_EQ(boxes[0].flags & MB_ICONWARNING, static_cast<UINT>(MB_ICONWARNING));
        } else {
            EXPECT_EQ(boxes[0].text, u"Do you want to delete the selected stamp?");
            EXPECT_EQ(boxes[0].flags & 0xF, static_cast<UINT>(MB_OKCANCEL));
        }
        if (c.answer == IDOK) {
            EXPECT_EQ(checked, BST_UNCHECKED) << "the watermark is off after a delete";
            EXPECT_EQ(OutputValue(kSettingStampOn), 0);
        }
    }
}

TEST_F(StampList, AStampOfAnUnknownKindIsListedAsUnreadableAndCannotBeEdited) {
    StoreStamps({{1, u"Zero"}, {1, u"One"}, {1, u"Two"}, {1, u"Three"}, {1, u"Four"}, {7, u"Odd"}});
    std::vector<std::u16string> rows;
    bool dialogOpened = false;
    ASSERT_EQ(OnLayoutPage([&](HWND, HWND page) {
                  rows = Rows(page);
                  Choose(page, 5);
                  machine::ScriptDialogActions({[&](HWND dialog) {
                      dialogOpened = true;
                      Click(dialog, IDCANCEL);
                  }});
                  Click(page, kEditButton);
                  machine::ClearDialogActions();
              }),
              IDOK);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[5], u"read error");
    EXPECT_FALSE(dialogOpened);
    EXPECT_EQ(StoredCount(), 6);
}

// A click message that does not change the box (the box already shows the stored state) neither
// stores nor applies anything; a real click turns the watermark on with the listed stamp.
TEST_F(StampList, TheWatermarkBoxActsOnlyOnAChangeOfState) {
    StoreTextStamps(6);
    ASSERT_EQ(OnLayoutPage([&](HWND, HWND page) {
                  Choose(page, 3);
                  HWND box = GetDlgItem(page, kWatermarkCheck);
                  SendMessageW(page, WM_COMMAND, MAKEWPARAM(kWatermarkCheck, BN_CLICKED), reinterpret_cast<LPARAM>(box));
              }),
              IDOK);
    EXPECT_EQ(OutputValue(kSettingStampOn), 0);
    ASSERT_EQ(OnLayoutPage([&](HWND, HWND page) {
                  Choose(page, 3);
                  Click(page, kWatermarkCheck);
              }),
              IDOK);
    EXPECT_EQ(OutputValue(kSettingStampOn), 1);
    EXPECT_EQ(OutputValue(kSettingStampIndex), 3);
    std::u16string text;
    OutputValue(kSettingStampText, &text);
    EXPECT_EQ(text, u"Stamp 3");
}

}  // namespace
}  // namespace tavl
