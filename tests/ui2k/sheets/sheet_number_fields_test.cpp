// The sheets' number fields keep what the user sees, driven by clicks and typing through Printing
// Preferences: the custom output size's fields step and clamp within the model's range, and a
// scale or a number of copies typed outside the model's range is brought into it where the user
// sees it, and the application's device mode carries what the field shows; the job an application
// prints with it gives the printer the custom output size the fields show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_merge.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "job_stream_decoder.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/dialogs/prsht.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_keys.h"
#include "support/clipboard_text.h"
#include "support/one_page_job.h"
#include "support/sheet_control_ids.h"
#include "support/window_text.h"
#include "ui2k/sheet_user_fixture.h"

namespace tavl {
namespace {

using test::kCopiesEdit;
using test::kEditStamp;
using test::kInitialSettings;
using test::kLayoutTab;
using test::kMarginButton;
using test::kMarginCheck;
using test::kOutputSize;
using test::kPaperTab;
using test::kScaleCheck;
using test::kScaleEdit;
using test::kSetupTab;
using test::kStampCheck;

constexpr LRESULT kCustomOutputSize = 751;  // its "Custom" row
constexpr uint16_t kSettingPrintFreeSizeWidth = 344;
constexpr uint16_t kSettingPrintFreeSizeLength = 345;
// The model's range of a custom size, in 1/1200 inch (width 90-216 mm, length 139.7-1295.4 mm).
constexpr LONG_PTR kWidthMinimum = 4250, kWidthMaximum = 10204;
constexpr LONG_PTR kLengthMinimum = 6600, kLengthMaximum = 61200;
// The largest custom paper the printer takes, in 0.1 mm (the model's maxima, rounded inwards).
constexpr long kLargestWidthTenthMm = 2160, kLargestLengthTenthMm = 12954;
constexpr char16_t kCustomOutputJob[] = u"C:\\custom_output.tavl";

// The custom-size input dialog's length and width fields, each with its spin bar; one of each
// pair of fields is shown, for the display unit.
struct FieldAndSpin {
    int field;
    int spin;
};
constexpr FieldAndSpin kLengthFields[] = {{2332, 2335}, {2333, 2336}, {2334, 2337}, {25533, 25535}, {25534, 25536}};
constexpr FieldAndSpin kWidthFields[] = {{2339, 2342}, {2340, 2343}, {2341, 2344}, {25537, 25539}, {25538, 25540}};

template <size_t N>
FieldAndSpin ShownField(HWND dialog, const FieldAndSpin (&fields)[N]) {
    for (const FieldAndSpin& pair : fields) {
        HWND field = GetDlgItem(dialog, pair.field);
        if (field && IsWindowVisible(field) && IsWindowEnabled(field)) return pair;
    }
    return {0, 0};
}

// The number a field shows, in hundredths of its unit (the unit suffix, if any, ignored).
int Hundredths(const std::u16string& text) {
    int whole = 0, fraction = 0, digits = 0;
    bool afterPoint = false;
    for (char16_t c : text) {
        if (c == u'.') {
            afterPoint = true;
        } else if (c >= u'0' && c <= u'9') {
            if (!afterPoint) whole = whole * 10 + (c - u'0');
            else if (digits < 2) fraction = fraction * 10 + (c - u'0'), ++digits;
        } else if (whole || afterPoint) {
            break;
        }
    }
    while (digits < 2) fraction *= 10, ++digits;
    return whole * 100 + fraction;
}

class SheetNumberFields : public test::SheetUser {
protected:
    // The setting as a context given the output device mode (as a print job's) holds it.
    LONG_PTR Carried(const std::vector<BYTE>& output, uint16_t id) {
        FlushContextCache(1);
        PrinterContext* job = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
        EXPECT_NE(job, nullptr);
        if (!job) return -1;
        EXPECT_EQ(MergeInputDevMode(job, reinterpret_cast<const DriverDevMode*>(output.data()), kMergeInBuffer), 1);
        const LONG_PTR value = GetItemValue(job, id);
        ClosePrinterContext(job);
        return value;
    }
    // A one-page document an application prints through GDI with the device mode (the output
    // plug-in writes the job to kCustomOutputJob); the decoded job's text.
    std::string PrintedJob(const std::vector<BYTE>& devMode) {
        EXPECT_TRUE(test::PointJobFileAt(kCustomOutputJob));
        test::PrintRectanglePage(Name(), devMode, u"Plan");
        const decoder::DecodeResult decoded = decoder::DecodeJobStream(machine_.ReadHostFile(kCustomOutputJob));
        EXPECT_TRUE(decoded.ok) << decoded.fault;
        return decoded.text;
    }
    // The number of the job's header line "@PJL SET <name> = <number> ", or -1 without one.
    static long HeaderNumber(const std::string& job, const std::string& name) {
        const std::string line = "@PJL SET " + name + " = ";
        const size_t at = job.find(line);
        if (at == std::string::npos) return -1;
        return std::strtol(job.c_str() + at + line.size(), nullptr, 10);
    }
    // On the custom-size input dialog: far too long a length and far too wide a width typed, then OK;
    // what the fields showed, the lengths in 1/1200 inch the application's device mode carries, and
    // the job printed with that device mode.
    void TypeTheLongestCustomSize(std::u16string* lengthShown, std::u16string* widthShown, LONG_PTR* length,
                                  LONG_PTR* width, std::string* job) {
        std::vector<BYTE> output;
        const LONG answer = RunPreferences(
            {[&](HWND sheet) {
                 HWND paper = ShowTab(sheet, kPaperTab);
                 ASSERT_TRUE(test::ChooseOption(GetDlgItem(paper, kOutputSize), kCustomOutputSize));
                 machine::PumpMessages();
                 Click(GetDlgItem(sheet, IDOK));
             },
             [&](HWND sizes) {
                 machine::PumpMessages();
                 HWND lengthField = GetDlgItem(sizes, ShownField(sizes, kLengthFields).field);
                 HWND widthField = GetDlgItem(sizes, ShownField(sizes, kWidthFields).field);
                 ASSERT_TRUE(lengthField && widthField);
                 TypeInto(lengthField, u"99999", widthField);
                 TypeInto(widthField, u"99999", lengthField);
                 SetFocus(GetDlgItem(sizes, IDOK));
                 machine::PumpMessages();
                 *lengthShown = test::WindowText(lengthField);
                 *widthShown = test::WindowText(widthField);
                 Click(GetDlgItem(sizes, IDOK));
             }},
            &output);
        ASSERT_EQ(answer, IDOK);
        *length = Carried(output, kSettingPrintFreeSizeLength);
        *width = Carried(output, kSettingPrintFreeSizeWidth);
        *job = PrintedJob(output);
    }
    // The job gives the printer the custom output paper the device mode carries (1/1200 inch), in
    // 0.1 mm as the header's numeric record scales it (x 127 / 600, the quotient truncated), within
    // the largest custom paper the printer takes.
    static void ExpectPrintedAsCarried(const std::string& job, LONG_PTR length, LONG_PTR width) {
        EXPECT_NE(job.find("@PJL SET PAPER = CUSTOM \n"), std::string::npos) << job.substr(0, 2000);
        EXPECT_EQ(HeaderNumber(job, "CUSTOMLENGTH"), length * 127 / 600) << "printed as carried";
        EXPECT_EQ(HeaderNumber(job, "CUSTOMWIDTH"), width * 127 / 600) << "printed as carried";
        EXPECT_LE(HeaderNumber(job, "CUSTOMLENGTH"), kLargestLengthTenthMm);
        EXPECT_LE(HeaderNumber(job, "CUSTOMWIDTH"), kLargestWidthTenthMm);
    }
    // Types text into the Paper page's field (turning scaling on for the scale) and presses OK.
    LONG TypeOnPaper(int fieldId, const std::u16string& text, std::u16string* shown, std::vector<BYTE>* output) {
        return RunPreferences({[&](HWND sheet) {
                                  HWND paper = ShowTab(sheet, kPaperTab);
                                  HWND field = GetDlgItem(paper, fieldId);
                                  ASSERT_NE(field, nullptr);
                                  if (!IsWindowEnabled(field)) Click(GetDlgItem(paper, kScaleCheck));
                                  ASSERT_TRUE(IsWindowEnabled(field));
                                  // A backspace first erases what the field held.
                                  TypeInto(field, u"\b" + text, GetDlgItem(paper, kOutputSize));
                                  *shown = test::WindowText(field);
                                  Click(GetDlgItem(sheet, IDOK));
                              }},
                              output);
    }
};

// On the custom-size input dialog the user clicks the length's and the width's up arrows once:
// each field steps by one hundredth or tenth of its unit from what it showed; then types far too
// long a length and far too narrow a width: each field shows the model's limit on leaving it, and
// the application's device mode carries the sizes the fields show.
TEST_F(SheetNumberFields, TheCustomOutputSizeStepsAndClampsWithinTheModelsRange) {
    std::u16string lengthBefore, lengthAfter, widthBefore, widthAfter, lengthTyped, widthTyped;
    std::vector<BYTE> output;
    const LONG answer = RunPreferences(
        {[&](HWND sheet) {
             HWND paper = ShowTab(sheet, kPaperTab);
             ASSERT_TRUE(test::ChooseOption(GetDlgItem(paper, kOutputSize), kCustomOutputSize));
             machine::PumpMessages();
             Click(GetDlgItem(sheet, IDOK));
         },
         [&](HWND sizes) {
             machine::PumpMessages();
             const FieldAndSpin length = ShownField(sizes, kLengthFields);
             const FieldAndSpin width = ShownField(sizes, kWidthFields);
             ASSERT_NE(length.field, 0) << "a length field is shown";
             ASSERT_NE(width.field, 0) << "a width field is shown";
             HWND lengthField = GetDlgItem(sizes, length.field);
             HWND widthField = GetDlgItem(sizes, width.field);
             lengthBefore = test::WindowText(lengthField);
             widthBefore = test::WindowText(widthField);
             ASSERT_TRUE(machine::Scroll(GetDlgItem(sizes, length.spin), SB_LINEUP, 0));
             ASSERT_TRUE(machine::Scroll(GetDlgItem(sizes, width.spin), SB_LINEUP, 0));
             machine::PumpMessages();
             lengthAfter = test::WindowText(lengthField);
             widthAfter = test::WindowText(widthField);
             TypeInto(lengthField, u"99999", widthField);
             lengthTyped = test::WindowText(lengthField);
             TypeInto(widthField, u"1", lengthField);
             widthTyped = test::WindowText(widthField);
             Click(GetDlgItem(sizes, IDOK));
         }},
        &output);
    ASSERT_EQ(answer, IDOK);
    const int lengthStep = Hundredths(lengthAfter) - Hundredths(lengthBefore);
    const int widthStep = Hundredths(widthAfter) - Hundredths(widthBefore);
    EXPECT_TRUE(lengthStep == 1 || lengthStep == 10) << "length " << Hundredths(lengthBefore) << " to " << Hundredths(lengthAfter);
    EXPECT_TRUE(widthStep == 1 || widthStep == 10) << "width " << Hundredths(widthBefore) << " to " << Hundredths(widthAfter);
    const LONG_PTR carriedLength = Carried(output, kSettingPrintFreeSizeLength);
    const LONG_PTR carriedWidth = Carried(output, kSettingPrintFreeSizeWidth);
    EXPECT_GE(carriedLength, kLengthMinimum);
    EXPECT_LE(carriedLength, kLengthMaximum);
    EXPECT_GT(carriedLength, kLengthMaximum - 60) << "the longest length the field shows";
    EXPECT_GE(carriedWidth, kWidthMinimum);
    EXPECT_LE(carriedWidth, kWidthMaximum);
    EXPECT_LT(carriedWidth, kWidthMinimum + 60) << "the narrowest width the field shows";
    EXPECT_NE(lengthTyped, u"99999");
    EXPECT_NE(widthTyped, u"1");
}

// The longest custom output size typed in inches (an English machine shows inches): each field shows
// the model's limit on leaving it, the device mode carries what the field shows, and the job prints
// that size, within the range.
TEST_F(SheetNumberFields, TheCustomOutputSizePrintsAsShownInInches) {
    std::u16string lengthShown, widthShown;
    LONG_PTR length = 0, width = 0;
    std::string job;
    TypeTheLongestCustomSize(&lengthShown, &widthShown, &length, &width, &job);
    EXPECT_EQ(Hundredths(lengthShown), 5100);
    EXPECT_EQ(Hundredths(widthShown), (kWidthMaximum * 100) / 1200);
    EXPECT_EQ(length * 100, Hundredths(lengthShown) * 1200LL) << "printed as shown";
    EXPECT_EQ(width, Hundredths(widthShown) * 12LL) << "printed as shown";
    EXPECT_LE(length, kLengthMaximum);
    EXPECT_LE(width, kWidthMaximum);
    // 51.00 x 8.50 inch are 1295.4 x 215.9 mm.
    ExpectPrintedAsCarried(job, length, width);
    EXPECT_EQ(HeaderNumber(job, "CUSTOMLENGTH"), 12954);
    EXPECT_EQ(HeaderNumber(job, "CUSTOMWIDTH"), 2159);
}

// The same in millimetres (a Japanese machine shows millimetres).
class SheetNumberFieldsInMillimetres : public SheetNumberFields {
protected:
    setup::MachineLanguage MachineLanguage() const override { return setup::MachineLanguage::Japanese; }
};

TEST_F(SheetNumberFieldsInMillimetres, TheCustomOutputSizePrintsAsShownInMillimetres) {
    std::u16string lengthShown, widthShown;
    LONG_PTR length = 0, width = 0;
    std::string job;
    TypeTheLongestCustomSize(&lengthShown, &widthShown, &length, &width, &job);
    EXPECT_EQ(Hundredths(lengthShown), 129540);
    EXPECT_EQ(Hundredths(widthShown), 21600);
    // Tenths of a millimetre back from the 1/1200 inch printed: what the field shows.
    EXPECT_EQ((length * 254 + 600) / 1200, Hundredths(lengthShown) / 10) << length;
    EXPECT_EQ((width * 254 + 600) / 1200, Hundredths(widthShown) / 10) << width;
    EXPECT_LE(length, kLengthMaximum);
    EXPECT_LE(width, kWidthMaximum);
    // 216.0 mm is kept as 10204/1200 inch, which the header's truncating scale writes as 215.9 mm.
    ExpectPrintedAsCarried(job, length, width);
    EXPECT_EQ(HeaderNumber(job, "CUSTOMLENGTH"), 12954);
    EXPECT_EQ(HeaderNumber(job, "CUSTOMWIDTH"), 2159);
}

// The ranges the custom-size input dialog shows beside its fields are ranges the fields keep: each
// bound typed into its field is still what the field shows when the user leaves it.
TEST_F(SheetNumberFields, TheCustomOutputSizesRangesAreKeptWhenTyped) {
    constexpr int kLengthRange = 2345, kWidthRange = 2346;
    struct Typed {
        std::u16string bound, shown;
    };
    std::vector<Typed> typed;
    std::vector<BYTE> output;
    RunPreferences({[&](HWND sheet) {
                        HWND paper = ShowTab(sheet, kPaperTab);
                        ASSERT_TRUE(test::ChooseOption(GetDlgItem(paper, kOutputSize), kCustomOutputSize));
                        machine::PumpMessages();
                        Click(GetDlgItem(sheet, IDCANCEL));
                    },
                    [&](HWND sizes) {
                        machine::PumpMessages();
                        const int fields[] = {ShownField(sizes, kLengthFields).field, ShownField(sizes, kWidthFields).field};
                        const int ranges[] = {kLengthRange, kWidthRange};
                        for (int i = 0; i < 2; ++i) {
                            ASSERT_NE(fields[i], 0);
                            HWND field = GetDlgItem(sizes, fields[i]);
                            HWND other = GetDlgItem(sizes, fields[1 - i]);
                            // "(5.50 - 51.00 inch)": the two numbers.
                            const std::u16string range = test::WindowText(GetDlgItem(sizes, ranges[i]));
                            const size_t dash = range.find(u" - ");
                            ASSERT_NE(dash, std::u16string::npos) << Utf8FromWide(range);
                            size_t end = dash + 3;
                            while (end < range.size() && (range[end] == u'.' || (range[end] >= u'0' && range[end] <= u'9'))) ++end;
                            for (const std::u16string& bound : {range.substr(1, dash - 1), range.substr(dash + 3, end - dash - 3)}) {
                                TypeInto(field, bound, other);
                                typed.push_back({bound, test::WindowText(field)});
                            }
                        }
                        Click(GetDlgItem(sizes, IDCANCEL));
                    }},
                   &output);
    ASSERT_EQ(typed.size(), 4u);
    for (const Typed& t : typed) EXPECT_EQ(Utf8FromWide(t.shown), Utf8FromWide(t.bound));
}

// The user types a scale outside the model's 25-400 % (or erases it) and presses OK: the field
// shows the nearest percentage the model allows, and the application's device mode carries it.
TEST_F(SheetNumberFields, AScaleOutsideTheModelsRangeIsBroughtIntoItWhereTheUserSeesIt) {
    struct Case {
        const char16_t* typed;
        const char16_t* shown;
        LONG_PTR carried;
    };
    const Case cases[] = {
        {u"5", u"25", 25}, {u"24", u"25", 25}, {u"401", u"400", 400}, {u"999", u"400", 400}, {u"", u"25", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
        std::u16string shown;
        std::vector<BYTE> output;
        ASSERT_EQ(TypeOnPaper(kScaleEdit, c.typed, &shown, &output), IDOK);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(Carried(output, kSettingScaleH), c.carried);
    }
}

// The user types no copies, a lone point or a nought (or pastes -5) and presses OK: the field shows
// one copy and the application's device mode carries one.
TEST_F(SheetNumberFields, CopiesNeverFallBelowOne) {
    for (const char16_t* typed : {u"0", u".", u""}) {
        SCOPED_TRACE(std::string(typed, typed + std::char_traits<char16_t>::length(typed)));
        std::u16string shown;
        std::vector<BYTE> output;
        ASSERT_EQ(TypeOnPaper(kCopiesEdit, typed, &shown, &output), IDOK);
        EXPECT_EQ(shown, u"1");
        EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(output.data())->dmCopies, 1);
    }
    std::u16string shown;
    std::vector<BYTE> output;
    ASSERT_EQ(RunPreferences({[&](HWND sheet) {
                                 HWND paper = ShowTab(sheet, kPaperTab);
                                 HWND copies = GetDlgItem(paper, kCopiesEdit);
                                 ASSERT_TRUE(test::PutTextOnClipboard(u"-5"));
                                 ASSERT_TRUE(machine::FocusControl(copies));
                                 SendMessageW(copies, EM_SETSEL, 0, -1);
                                 machine::PressKey(copies, VK_INSERT, machine::kShift);
                                 SetFocus(GetDlgItem(paper, kOutputSize));
                                 machine::PumpMessages();
                                 shown = test::WindowText(copies);
                                 Click(GetDlgItem(sheet, IDOK));
                             }},
                             &output),
              IDOK);
    EXPECT_EQ(shown, u"1");
    EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(output.data())->dmCopies, 1);
}

// What a user does on the way to a number field: a click on a control, or a row of a combo chosen.
struct FieldStep {
    int control;
    LONG_PTR option = -1;  // -1: a click
};

// A number field and the way to it from a tab of Printing Preferences: the steps on the page, then
// on each dialog opened (the last step of each list opens the next dialog).
struct PastedField {
    const char* name;
    int tab;
    std::vector<std::vector<FieldStep>> hops;
    int field;
    int enabler;  // the check box that makes the field usable (0: none)
    int next;     // the control the focus moves to afterwards
    const char16_t* pasted;
    const char16_t* shown;
};

void Take(HWND window, const FieldStep& step) {
    HWND control = GetDlgItem(window, step.control);
    ASSERT_NE(control, nullptr) << "control " << step.control;
    if (step.option < 0) {
        SendMessageW(control, BM_CLICK, 0, 0);
    } else {
        ASSERT_TRUE(test::ChooseOption(control, step.option)) << "control " << step.control;
    }
    machine::PumpMessages();
}

// Pastes the text over the field's (with Shift+Insert) and moves the focus on; what the field shows.
std::u16string PasteInto(HWND window, const PastedField& c) {
    HWND field = GetDlgItem(window, c.field);
    EXPECT_NE(field, nullptr);
    if (field && c.enabler && !IsWindowEnabled(field)) Take(window, {c.enabler});
    EXPECT_TRUE(field && IsWindowEnabled(field)) << "control " << c.field;
    if (!field) return {};
    EXPECT_TRUE(test::PutTextOnClipboard(c.pasted));
    EXPECT_TRUE(machine::FocusControl(field));
    SendMessageW(field, EM_SETSEL, 0, -1);
    machine::PressKey(field, VK_INSERT, machine::kShift);
    SetFocus(GetDlgItem(window, c.next));
    machine::PumpMessages();
    return test::WindowText(field);
}

// Takes the hops from the window on; the last window reached gets the paste, then each dialog is
// left with Cancel.
void Reach(HWND window, const PastedField& c, size_t hop, std::u16string* shown) {
    if (hop == c.hops.size()) {
        *shown = PasteInto(window, c);
        return;
    }
    const std::vector<FieldStep>& steps = c.hops[hop];
    for (size_t i = 0; i + 1 < steps.size(); ++i) Take(window, steps[i]);
    bool opened = false;
    machine::ScriptDialogActions({[&](HWND dialog) {
        opened = true;
        machine::PumpMessages();
        Reach(dialog, c, hop + 1, shown);
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }});
    Take(window, steps.back());
    EXPECT_TRUE(opened) << "control " << steps.back().control << " opened no dialog";
}

// The user pastes a negative number (Shift+Insert) into each number field and leaves it: the field
// shows the nearest number the model allows, as for one typed, never the number an unsigned setting
// makes of a negative one.
TEST_F(SheetNumberFields, APastedNegativeNumberIsBroughtToTheNearestLimit) {
    constexpr int kSetupTab = 0, kLayoutTab = 2;
    constexpr int kInitialSettings = 2004, kTimer = 2150, kScaleType = 2059, kStampCheck = 2087, kEditStamp = 2089,
                  kMarginCheck = 2094, kMarginButton = 2099;
    constexpr LONG_PTR kScaleApart = 63;
    const PastedField cases[] = {
        {"scale", kPaperTab, {}, kScaleEdit, 0, kOutputSize, u"-50", u"25"},
        {"scale apart", kPaperTab, {{{kScaleCheck}, {kScaleType, kScaleApart}}}, 2364, 0, IDOK, u"-30", u"25"},
        {"stamp density", kLayoutTab, {{{kStampCheck}, {kEditStamp}}}, 2419, 0, IDOK, u"-20", u"10"},
        {"stamp angle", kLayoutTab, {{{kStampCheck}, {kEditStamp}}}, 2425, 0, IDOK, u"-45", u"0"},
        {"header size", kLayoutTab, {{{kMarginCheck}, {kMarginButton}}}, 2465, 2468, IDOK, u"-8", u"6"},
        {"timer", kSetupTab, {{{kInitialSettings}}, {{kTimer}}}, 2547, 2543, IDOK, u"-1", u"1"},
    };
    for (const PastedField& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string shown;
        std::vector<BYTE> output;
        RunPreferences({[&](HWND sheet) {
                           HWND page = ShowTab(sheet, c.tab);
                           if (c.field == kScaleEdit && !IsWindowEnabled(GetDlgItem(page, kScaleEdit))) {
                               Click(GetDlgItem(page, kScaleCheck));
                           }
                           Reach(page, c, 0, &shown);
                           Click(GetDlgItem(sheet, IDCANCEL));
                       }},
                       &output);
        EXPECT_EQ(shown, c.shown);
    }
}

}  // namespace
}  // namespace tavl
