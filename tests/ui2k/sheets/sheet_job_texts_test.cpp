// The texts a job carries, typed (or pasted) by a user: a text stamp's text and the header and
// footer's own text go to the printer in Shift-JIS on every machine, in a quoted value of a PJL line.
// A text with a character the machine's code page lacks, one Shift-JIS lacks (the accented letters
// of a Latin machine), or a double quote or control character (which would end the value or its
// line) is refused once at OK with a message that says which; the dialog stays open with the field
// focused and showing what was typed, and nothing of it is stored, so no "?" ever stands in the job
// for what the user typed and nothing typed is dropped from it. A text the printer takes reaches the
// header byte for byte in Shift-JIS.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/windows/commctrl.h"
#include "platform/windows/message_box_control.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_keys.h"
#include "support/clipboard_text.h"
#include "support/one_page_job.h"
#include "support/sheet_control_ids.h"
#include "support/window_text.h"
#include "ui2k/sheet_user_fixture.h"

namespace tavl {
namespace {

using test::kLayoutTab;
using test::kMarginButton;
using test::kMarginCheck;
using test::kNewTextStamp;
using test::kOwnTextField;
using test::kStampCheck;
using test::kStampName;
using test::kStampText;
using test::kTextCheck;
using test::kTextForm;

constexpr char16_t kJobTextsJob[] = u"C:\\job_texts.tavl";

constexpr char16_t kNotPrintable[] = u"This text has characters the printer cannot print. Enter another text.";
constexpr char16_t kHeaderNotStorable[] =
    u"This header and footer text has characters this computer cannot store. Enter another text.";
constexpr char16_t kBreaksLine[] =
    u"This text cannot hold a double quote (\") or a control character such as a tab or line break. Enter "
    u"another text.";
constexpr char16_t kBreaksLineJapanese[] =
    u"この文字列には、二重引用符 (\") や、タブや改行などの制御文字は使用できません。別の文字列を入力してください。";
constexpr char16_t kNotPrintableJapanese[] =
    u"この文字列には、プリンターで印刷できない文字が含まれています。別の文字列を入力してください。";
constexpr char16_t kStampNotStorableJapanese[] =
    u"このスタンプの文字列には、このコンピューターで保存できない文字が含まれています。別の文字列を入力してください。";
constexpr char16_t kHeaderNotStorableJapanese[] =
    u"このヘッダーとフッターの文字列には、このコンピューターで保存できない文字が含まれています。別の文字列を入力してください。";

enum class Field { StampText, HeaderText };
// How the text gets into the field: typed key by key, or pasted from the clipboard (the way a tab or
// a line break gets into a one-line field).
enum class Entry { Typed, Pasted };

struct JobTextRow {
    const char* name;
    setup::MachineLanguage language;
    Field field;
    const char16_t* typed;
    const char16_t* told;    // the one message at OK; null: the text is taken
    const char16_t* mended;  // typed after the refusal, then OK; null: the dialog is cancelled
    const char* sent;        // the raw value of the job's line once the dialog is closed; null: no line
    Entry entry = Entry::Typed;
};
void PrintTo(const JobTextRow& row, std::ostream* out) { *out << row.name; }

const JobTextRow kJobTextRows[] = {
    {"AccentedStampTextOnLatin", setup::MachineLanguage::English, Field::StampText, u"Brouillon \u00e0 d\u00e9truire", kNotPrintable,
     u"Brouillon", "Brouillon"},
    {"AccentedHeaderTextOnLatin", setup::MachineLanguage::English, Field::HeaderText, u"Caf\u00e9 M\u00fcller", kNotPrintable,
     u"Cafe Mueller", "Cafe Mueller"},
    {"AccentedHeaderTextOnLatinCancelled", setup::MachineLanguage::English, Field::HeaderText, u"Caf\u00e9 M\u00fcller", kNotPrintable,
     nullptr, nullptr},
    {"JapaneseHeaderTextOnLatin", setup::MachineLanguage::English, Field::HeaderText, u"\u8acb\u6c42\u66f8 draft", kHeaderNotStorable,
     u"Invoice draft", "Invoice draft"},
    {"AccentedStampTextOnJapanese", setup::MachineLanguage::Japanese, Field::StampText, u"Brouillon \u00e0 d\u00e9truire",
     kStampNotStorableJapanese, u"Brouillon", "Brouillon"},
    {"AccentedHeaderTextOnJapanese", setup::MachineLanguage::Japanese, Field::HeaderText, u"Caf\u00e9 M\u00fcller",
     kHeaderNotStorableJapanese, u"\u8acb\u6c42\u66f8", "\x90\xbf\x8b\x81\x8f\x91"},
    // Latin signs Shift-JIS has go out as its double-byte characters: § 0x8198, ± 0x817D.
    {"LatinSignsInTheHeaderText", setup::MachineLanguage::English, Field::HeaderText, u"Kap. \u00a7 3 \u00b1 1", nullptr, nullptr,
     "Kap. \x81\x98 3 \x81\x7d 1"},
    // A double quote would close the quoted value; the job would carry what the user did not type.
    {"DoubleQuoteInTheStampText", setup::MachineLanguage::English, Field::StampText, u"say \"hi\"", kBreaksLine, u"say 'hi'", "say 'hi'"},
    {"DoubleQuoteInTheHeaderText", setup::MachineLanguage::English, Field::HeaderText, u"say \"hi\"", kBreaksLine, u"say 'hi'",
     "say 'hi'"},
    {"DoubleQuoteInTheHeaderTextCancelled", setup::MachineLanguage::English, Field::HeaderText, u"say \"hi\"", kBreaksLine, nullptr,
     nullptr},
    {"DoubleQuoteInTheStampTextOnJapanese", setup::MachineLanguage::Japanese, Field::StampText, u"\u8acb\u6c42\u66f8 \"\u6539\"",
     kBreaksLineJapanese, u"\u8acb\u6c42\u66f8 \u6539", "\x90\xbf\x8b\x81\x8f\x91 \x89\xfc"},
    {"DoubleQuoteInTheHeaderTextOnJapanese", setup::MachineLanguage::Japanese, Field::HeaderText, u"\u8acb\u6c42\u66f8 \"\u6539\"",
     kBreaksLineJapanese, u"\u8acb\u6c42\u66f8 \u6539", "\x90\xbf\x8b\x81\x8f\x91 \x89\xfc"},
    // A control character comes in with a paste.
    {"PastedTabInTheStampText", setup::MachineLanguage::English, Field::StampText, u"Draft\t2", kBreaksLine, u"Draft 2", "Draft 2",
     Entry::Pasted},
    {"PastedTabInTheHeaderText", setup::MachineLanguage::English, Field::HeaderText, u"Draft\t2", kBreaksLine, u"Draft 2", "Draft 2",
     Entry::Pasted},
    // A Japanese machine keeps U+0080 and the private-use U+F8F0-U+F8F3 as the single bytes 0x80,
    // 0xA0, 0xFD-0xFF, which the printer's Shift-JIS prints as nothing: a control character and
    // characters the printer cannot print.
    {"PastedC1ControlInTheHeaderTextOnJapanese", setup::MachineLanguage::Japanese, Field::HeaderText, u"A\u0080B", kBreaksLineJapanese,
     u"AB", "AB", Entry::Pasted},
    {"PrivateUseInTheStampTextOnJapanese", setup::MachineLanguage::Japanese, Field::StampText, u"A\uF8F0B", kNotPrintableJapanese, u"AB",
     "AB"},
    {"PrivateUseInTheHeaderTextOnJapanese", setup::MachineLanguage::Japanese, Field::HeaderText, u"A\uF8F1B", kNotPrintableJapanese, u"AB",
     "AB"},
    // What the printer prints goes out byte for byte: trail bytes 0x5C (表示 ソ), half-width katakana,
    // the NEC row 13 (①) and the IBM extensions (ⅰ, which Windows writes as 0xFA40).
    {"ShiftJisOfEveryRowInTheHeaderTextOnJapanese", setup::MachineLanguage::Japanese, Field::HeaderText,
     u"\u8868\u793a \u30bd\uff71\uff9f\u2460\u2170", nullptr, nullptr,
     "\x95\x5c\x8e\xa6 \x83\x5c\xb1\xdf\x87\x40\xfa\x40"},
};

class SheetJobTexts : public test::SheetUser, public testing::WithParamInterface<JobTextRow> {
protected:
    setup::MachineLanguage MachineLanguage() const override { return GetParam().language; }

    static std::vector<std::u16string> Messages() {
        std::vector<std::u16string> texts;
        for (const machine::MessageBoxRecord& box : machine::RecordedMessageBoxes()) texts.push_back(box.text);
        machine::ClearMessageBoxes();
        return texts;
    }
    // What the user met in the dialog that asks for the text.
    struct Seen {
        bool asked = false;
        std::vector<std::u16string> onOk, onMending;
        bool stayedOpen = false, fieldFocused = false, closed = false;
        std::u16string shown;
    };
    // Selects the edit's text and pastes text over it with Shift+Insert, then moves the focus on.
    static void PasteInto(HWND edit, const std::u16string& text, HWND next) {
        ASSERT_TRUE(test::PutTextOnClipboard(text));
        ASSERT_TRUE(machine::FocusControl(edit));
        SendMessageW(edit, EM_SETSEL, 0, -1);
        machine::PressKey(edit, VK_INSERT, machine::kShift);
        SetFocus(next);
        machine::PumpMessages();
    }
    // In the dialog that asks for the text: the text typed, OK pressed; when refused, the mended text
    // typed and OK pressed again, or the dialog cancelled.
    static void WorkTextDialog(HWND dialog, int field, int other, const JobTextRow& row, Seen& seen) {
        seen.asked = true;
        machine::ClearMessageBoxes();
        if (row.entry == Entry::Pasted) {
            PasteInto(GetDlgItem(dialog, field), row.typed, GetDlgItem(dialog, other));
        } else {
            TypeInto(GetDlgItem(dialog, field), row.typed, GetDlgItem(dialog, other));
        }
        Press(GetDlgItem(dialog, IDOK));
        seen.onOk = Messages();
        seen.stayedOpen = IsWindow(dialog) && IsWindowVisible(dialog);
        seen.fieldFocused = GetFocus() == GetDlgItem(dialog, field);
        seen.shown = test::WindowText(GetDlgItem(dialog, field));
        if (!seen.stayedOpen) return;
        if (row.mended) {
            TypeInto(GetDlgItem(dialog, field), row.mended, GetDlgItem(dialog, other));
            Press(GetDlgItem(dialog, IDOK));
            seen.onMending = Messages();
            seen.closed = !IsWindow(dialog) || !IsWindowVisible(dialog);
        }
        if (IsWindow(dialog) && IsWindowVisible(dialog)) SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        machine::PumpMessages();
    }
    // On Layout: a new text stamp made with the text, or the margin dialog's header and footer text
    // picked as "your own text" and typed; OK on the sheet; the page an application then prints.
    std::string TypeAndPrint(const JobTextRow& row, Seen& seen) {
        std::vector<machine::DialogAction> actions;
        const std::u16string ownText = row.language == setup::MachineLanguage::English ? u"Your own text" : u"任意の文字列";
        if (row.field == Field::StampText) {
            actions = {[&](HWND sheet) {
                HWND layout = ShowTab(sheet, kLayoutTab);
                Click(GetDlgItem(layout, kStampCheck));
                machine::ScriptDialogActions({[&](HWND dialog) {
                    machine::PumpMessages();
                    TypeInto(GetDlgItem(dialog, kStampName), u"Mine", GetDlgItem(dialog, kStampText));
                    WorkTextDialog(dialog, kStampText, kStampName, row, seen);
                }});
                Click(GetDlgItem(layout, kNewTextStamp));
                Click(GetDlgItem(sheet, IDOK));
            }};
        } else {
            actions = {[&](HWND sheet) {
                           HWND layout = ShowTab(sheet, kLayoutTab);
                           Click(GetDlgItem(layout, kMarginCheck));
                           Click(GetDlgItem(layout, kMarginButton));
                           Click(GetDlgItem(sheet, IDOK));
                       },
                       [&](HWND margin) {
                           Click(GetDlgItem(margin, kTextCheck));
                           HWND form = GetDlgItem(margin, kTextForm);
                           const std::vector<std::u16string> labels = ComboTexts(form);
                           for (size_t at = 0; at < labels.size(); ++at) {
                               if (labels[at] != ownText) continue;
                               machine::ChooseListItem(form, static_cast<int>(at));
                               machine::PumpMessages();
                           }
                           Press(GetDlgItem(margin, IDOK));
                       },
                       [&](HWND dialog) { WorkTextDialog(dialog, kOwnTextField, IDOK, row, seen); }};
        }
        std::vector<BYTE> output;
        EXPECT_EQ(RunPreferences(std::move(actions), &output), IDOK);
        EXPECT_TRUE(test::PointJobFileAt(kJobTextsJob));
        test::PrintRectanglePage(setup::kSamplePrinterName, output, u"Minutes");
        return machine_.ReadHostFile(kJobTextsJob);
    }
};

TEST_P(SheetJobTexts, ATextThePrinterCannotTakeIsRefusedAtOk) {
    const JobTextRow& row = GetParam();
    Seen seen;
    const std::string job = TypeAndPrint(row, seen);
    ASSERT_TRUE(seen.asked);
    ASSERT_FALSE(job.empty());
    const std::string variable = row.field == Field::StampText ? "WMKCHAR" : "HFTEXT";
    const std::string line = "@PJL SET " + variable + " = ";
    const size_t at = job.find(line);
    const std::string sent = at == std::string::npos ? std::string() : job.substr(at, job.find('\n', at) - at);
    if (row.told) {
        EXPECT_EQ(seen.onOk, std::vector<std::u16string>{row.told});
        EXPECT_TRUE(seen.stayedOpen) << "OK keeps the dialog open";
        EXPECT_TRUE(seen.fieldFocused) << "the focus goes back to the field";
        EXPECT_EQ(seen.shown, row.typed) << "the field keeps what the user typed for mending";
        if (row.mended) {
            EXPECT_TRUE(seen.onMending.empty()) << "the mended text is taken";
            EXPECT_TRUE(seen.closed) << "OK closes the dialog once the printer takes the text";
        }
    } else {
        EXPECT_TRUE(seen.onOk.empty()) << "a text the printer takes is taken";
        EXPECT_FALSE(seen.stayedOpen);
    }
    EXPECT_EQ(sent.find('?'), std::string::npos) << "no \"?\" stands for a typed character: " << sent;
    if (row.field == Field::HeaderText && !row.sent) {
        EXPECT_EQ(at, std::string::npos) << "the refused text is not stored: " << sent;
    }
    if (row.sent) {
        EXPECT_EQ(sent, line + "\"" + row.sent + "\" \r") << job.substr(0, 3000);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SheetJobTexts, testing::ValuesIn(kJobTextRows),
                         [](const testing::TestParamInfo<JobTextRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavl
