// Tests of driver strings, value-bearing strings and message boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/resources/driver_messages.h"
#include "common/resources/item_value_text.h"
#include "common/resources/resource_dlls.h"
#include "common/fixtures/driver_context_fixture.h"
#include "platform/windows/message_box_control.h"

// Strings of the language resource DLL, the value-bearing strings, and the message boxes composed
// from them (recorded by the headless machine).

namespace tavl {
namespace {

// Loads strings through a driver context and shows message boxes that the test machine records
// instead of displaying. The string tests go through Load, which returns what LoadDriverString
// left in the buffer; the message tests build a MessageRequest with Request and pass it to Show,
// which returns the recorded box. Recorded boxes and scripted answers are held by the machine and
// not by the context, so tests clear the boxes around their work. The constants are string ids,
// and the expected texts rely on the installed language DLL.
constexpr uint16_t kUserSize1 = 109;
constexpr uint16_t kUnitMm = 153;
constexpr uint16_t kUnitInch = 154;
constexpr uint16_t kScaleIllegal = 10001;    // "The scale must be between %d and %d percent."
constexpr uint16_t kDeviceNotExist = 10008;  // "The printer could not be found."
constexpr uint16_t kDuplexOn = 10019;        // "Duplex printing has been turned on."
constexpr uint16_t kFileRefused = 10023;     // "The settings file %s cannot be used with this printer."

// Gives each test a context with the English language DLL installed, and clears the recorded boxes
// on both sides so that counts start at zero. Tests that need a context without the DLL create
// their own.
class DriverStringsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixture_.InstallPackageFile("TVK7K1us.DLL", u"TVK7K1us.DLL"));
        machine::ClearMessageBoxes();
    }
    void TearDown() override { machine::ClearMessageBoxes(); }

    std::u16string Load(uint16_t id, ExpandValue expand, size_t capacity = 128) {
        // The filler makes a missing terminator visible: if the call wrote none, the returned text
        // would run on into the 0xCCCC characters.
        std::u16string buffer(capacity, u'\xCCCC');
        LoadDriverString(fixture_.Context(), id, buffer.data(), capacity, expand);
        return buffer.c_str();
    }
    void SetUserSize(int slot, const char* name, int32_t width, int32_t length) {
        FreeSizeRecord& record = fixture_.WorkArea().freeSizes[slot];
        // Clearing the whole field first keeps the tail of a longer earlier name from showing
        // behind a shorter one. The name has to fit the field, because the copy goes by its own
        // length.
        std::memset(record.userName, 0, sizeof record.userName);
        std::memcpy(record.userName, name, std::strlen(name));
        record.width = width;
        record.length = length;
    }
    // Expects exactly one new box, so requests that are meant to show nothing call
    // ShowDriverMessage directly. If no box was recorded, an empty record is returned and the test
    // fails on its comparisons instead of reading past the list.
    machine::MessageBoxRecord Show(const MessageRequest& request, int expectedAnswer = IDOK) {
        const size_t before = machine::RecordedMessageBoxes().size();
        EXPECT_EQ(ShowDriverMessage(fixture_.Context(), &request, nullptr), expectedAnswer);
        const auto boxes = machine::RecordedMessageBoxes();
        EXPECT_EQ(boxes.size(), before + 1);
        return boxes.empty() ? machine::MessageBoxRecord{} : boxes.back();
    }

    test::DriverContext fixture_;
};

// The insert pointer is untyped because its meaning depends on the kind: an array of 16-bit
// numbers for kNumberInserts, one wide string for kStringInsert. Only the pointer is stored, so
// the data must live until the message is shown.
MessageRequest Request(uint16_t textId, int16_t kind = kNoInsert, uint16_t count = 0,
                       const void* inserts = nullptr) {
    // With caption id 0 the box carries the printer's name as its title.
    return {.textId = textId, .captionId = 0, .iconFlags = MB_ICONWARNING, .buttonFlags = MB_OK,
            .header = nullptr, .insertKind = kind, .insertCount = count, .inserts = inserts,
            .footer = nullptr};
}

TEST_F(DriverStringsTest, StringsLoadOnceTheLanguageDllIsInPlace) {
    test::ContextOptions options;
    test::DriverContext late(options);
    WCHAR buffer[64];
    std::memset(buffer, 0xCC, sizeof buffer);
    // Without the DLL the call still writes an empty string. The failure is not remembered, so the
    // same context finds the string as soon as the file has been installed.
    LoadDriverString(late.Context(), kDuplexOn, buffer, 64, ExpandValue::No);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(late.Context()->languageResourceDll, nullptr);
    ASSERT_TRUE(late.InstallPackageFile("TVK7K1us.DLL", u"TVK7K1us.DLL"));
    LoadDriverString(late.Context(), kDuplexOn, buffer, 64, ExpandValue::No);
    EXPECT_EQ(std::u16string(buffer), u"Duplex printing has been turned on.");
    EXPECT_NE(late.Context()->languageResourceDll, nullptr);

    // A capacity of 7 includes the terminator, which leaves six characters: "Duplex".
    LoadDriverString(late.Context(), kDuplexOn, buffer, 7, ExpandValue::No);
    EXPECT_EQ(std::u16string(buffer), u"Duplex");
    // An unknown id empties the buffer, so the text of the previous call is not left standing.
    LoadDriverString(late.Context(), 9999, buffer, 64, ExpandValue::No);
    EXPECT_EQ(buffer[0], 0);
    FreeResourceDlls(late.Context());
    EXPECT_EQ(late.Context()->languageResourceDll, nullptr);
}

// The language the settings name (setting 169) is the one strings come from, also after a string of
// another language was loaded.
TEST_F(DriverStringsTest, StringsFollowTheSettingsLanguage) {
    // SetUp installs the English DLL only; language 0 needs the Japanese one beside it.
    ASSERT_TRUE(fixture_.InstallPackageFile("TVK7K1jp.DLL", u"TVK7K1jp.DLL"));
    const struct {
        uint16_t language;
        const char16_t* text;
    } cases[] = {{0, u"ユーザー定義サイズ1"}, {1, u"User Size 1"}, {0, u"ユーザー定義サイズ1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        fixture_.SetSetting(test::DriverContext::kLanguageSetting, c.language);
        EXPECT_EQ(Load(kUserSize1, ExpandValue::No), c.text);
    }
}

TEST_F(DriverStringsTest, UnitStringsNameTheCurrentDisplayUnit) {
    const struct {
        uint8_t displayUnit;
        const char16_t* name;
    } cases[] = {{0, u" mm"}, {1, u" inch"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.displayUnit);
        fixture_.SetSetting(test::DriverContext::kDisplayUnitSetting, c.displayUnit);
        // With expansion the setting decides and not the id: under unit 1 the string for
        // millimetres also reads " inch".
        EXPECT_EQ(Load(kUnitMm, ExpandValue::Yes), c.name);
        EXPECT_EQ(Load(kUnitInch, ExpandValue::Yes), c.name);
    }
    fixture_.SetSetting(test::DriverContext::kDisplayUnitSetting, 1);
    // Without expansion the stored string comes back, even though the display unit is still
    // inches.
    EXPECT_EQ(Load(kUnitMm, ExpandValue::No), u" mm");
}

TEST_F(DriverStringsTest, UserSizesShowTheirNameAndSizeInTheDisplayUnit) {
    // Sizes are in 1/1200 inch: 12000 / 1200 = 10 inches, and 10 x 25.4 = 254.0 mm. Millimetres
    // are shown with one decimal, inches with two.
    SetUserSize(0, "A", 12000, 24000);  // 254 x 508 mm, 10 x 20 inch
    SetUserSize(3, "Poster 4", 1200, 600);
    // The id selects the slot, counted from kUserSize1, so kUserSize1 + 3 reads slot 3. In the
    // last row a capacity of 8 leaves seven characters and the terminator, which cuts the text
    // after "A(254.0".
    const struct {
        uint16_t id;
        uint8_t displayUnit;
        size_t capacity;
        std::u16string text;
    } cases[] = {
        {kUserSize1, 0, 128, u"A(254.0 x 508.0 mm)"},
        {kUserSize1, 1, 128, u"A(10.00 x 20.00 inch)"},
        {kUserSize1 + 3, 0, 128, u"Poster 4(25.4 x 12.7 mm)"},
        {kUserSize1 + 1, 0, 128, u"(0.0 x 0.0 mm)"},  // an empty slot
        {kUserSize1, 0, 8, u"A(254.0"},               // cut to the capacity
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.text));
        fixture_.SetSetting(test::DriverContext::kDisplayUnitSetting, c.displayUnit);
        EXPECT_EQ(Load(c.id, ExpandValue::Yes, c.capacity), c.text);
    }
    // Slot 0 has a name by now, but without expansion the generic string from the DLL is returned.
    EXPECT_EQ(Load(kUserSize1, ExpandValue::No), u"User Size 1");
    EXPECT_TRUE(IsValueBearingString(752));
    EXPECT_FALSE(IsValueBearingString(kDuplexOn));
}

TEST_F(DriverStringsTest, MessageHasHeaderMessageAndFooterAsParagraphs) {
    MessageRequest request = Request(kDuplexOn);
    request.header = u"Header";
    request.footer = u"Footer";
    const auto box = Show(request);
    // With a header and footer each paragraph is followed by a blank line, the last one included.
    // The second request has neither, and its text ends without a line break.
    EXPECT_EQ(box.text, u"Header\r\n\r\nDuplex printing has been turned on.\r\n\r\nFooter\r\n\r\n");
    EXPECT_EQ(box.caption, u"Office Copier");
    EXPECT_EQ(box.flags, MB_ICONWARNING | MB_OK);

    request = Request(kDuplexOn);
    // A caption id other than zero takes the title from the string table in place of the printer's
    // name.
    request.captionId = kDeviceNotExist;
    request.buttonFlags = MB_OKCANCEL;
    machine::ScriptMessageBoxAnswers({IDCANCEL});
    const auto second = Show(request, IDCANCEL);
    EXPECT_EQ(second.text, u"Duplex printing has been turned on.");
    EXPECT_EQ(second.caption, u"The printer could not be found.");
}

TEST_F(DriverStringsTest, NumberInsertsAreUnsignedAndMissingOnesAreZero) {
    // 65535 tells the two readings apart: taken as a signed 16-bit number it would print as -1.
    const uint16_t numbers[9] = {1, 65535, 3, 4, 5, 6, 7, 8, 9};
    const uint16_t five[1] = {5};
    // The template has two places. With one number the second place prints 0; with nine, only the
    // first is used, so the result is 1 and 0 although the second value is 65535.
    const struct {
        const char* name;
        uint16_t count;
        const uint16_t* values;
        std::u16string text;
    } cases[] = {
        {"two numbers", 2, numbers, u"The scale must be between 1 and 65535 percent."},
        {"one number", 1, five, u"The scale must be between 5 and 0 percent."},
        {"more than eight", 9, numbers, u"The scale must be between 1 and 0 percent."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(Request(kScaleIllegal, kNumberInserts, c.count, c.values)).text, c.text);
    }
}

TEST_F(DriverStringsTest, StringInsertsFormatTheTemplateButNeverUserText) {
    EXPECT_EQ(Show(Request(kFileRefused, kStringInsert, 0, u"a.tst")).text,
              u"The settings file a.tst cannot be used with this printer.");
    // Without an insert the template is not formatted at all, and its %s stays in the text.
    EXPECT_EQ(Show(Request(kFileRefused)).text, u"The settings file %s cannot be used with this printer.");

    // A custom size named with conversions is shown as typed, never used as a format.
    SetUserSize(0, "%s%d%n", 12000, 24000);
    // The size text is itself the message here and an insert is supplied, so this is the case in
    // which the name could be taken for a format.
    EXPECT_EQ(Show(Request(kUserSize1, kStringInsert, 0, u"x")).text, u"%s%d%n(254.0 x 508.0 mm)");
}

TEST_F(DriverStringsTest, RequestsThatCannotBeFormattedShowNothing) {
    const uint16_t numbers[1] = {1};
    EXPECT_EQ(ShowDriverMessage(fixture_.Context(), nullptr, nullptr), 0);
    // A count without a kind, and below a kind without a count, are both refused. The result 0
    // differs from every button's answer, so a caller can tell that no box appeared.
    MessageRequest kindZero = Request(kScaleIllegal, kNoInsert, 1, numbers);
    EXPECT_EQ(ShowDriverMessage(fixture_.Context(), &kindZero, nullptr), 0);
    MessageRequest noCount = Request(kScaleIllegal, kNumberInserts, 0, numbers);
    EXPECT_EQ(ShowDriverMessage(fixture_.Context(), &noCount, nullptr), 0);
    EXPECT_TRUE(machine::RecordedMessageBoxes().empty());
}

TEST_F(DriverStringsTest, ShortcutsSetTheirIconsAndButtons) {
    // Answers are used up in the order of the boxes, one for each of the first three calls.
    machine::ScriptMessageBoxAnswers({IDCANCEL, IDOK, IDOK});
    EXPECT_EQ(ShowOkCancelWarning(fixture_.Context(), nullptr, kDuplexOn), IDCANCEL);
    EXPECT_EQ(ShowWarningWithText(fixture_.Context(), nullptr, kFileRefused, u"Fine"), IDOK);
    EXPECT_EQ(ShowMessageById(fixture_.Context(), nullptr, kDuplexOn, MB_ICONINFORMATION, MB_OK), IDOK);
    EXPECT_TRUE(ShowSystemErrorMessage(fixture_.Context(), ERROR_FILE_NOT_FOUND, nullptr));
    EXPECT_TRUE(ShowSystemErrorMessage(fixture_.Context(), 0xDEAD, nullptr));  // no text: no box
    const auto boxes = machine::RecordedMessageBoxes();
    // Five calls leave four boxes, because the unknown error code returns TRUE without showing
    // one. The check is an ASSERT since the lines below index into the list.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].flags, MB_ICONWARNING | MB_OKCANCEL);
    EXPECT_EQ(boxes[1].flags, MB_ICONWARNING | MB_OK);
    EXPECT_EQ(boxes[1].text, u"The settings file Fine cannot be used with this printer.");
    EXPECT_EQ(boxes[2].flags, MB_ICONINFORMATION | MB_OK);
    // MB_OK is 0, so the warning icon alone already means a box with a single OK button.
    EXPECT_EQ(boxes[3].flags, MB_ICONWARNING);
    EXPECT_EQ(boxes[3].caption, u"Office Copier");
    EXPECT_FALSE(boxes[3].text.empty());
}

TEST_F(DriverStringsTest, WithoutTheLanguageDllBoxesShowEmptyTextUnderThePrinterName) {
    // The DLL from SetUp belongs to fixture_, so a second context is needed to see the case
    // without one.
    test::DriverContext bare;
    MessageRequest request = Request(kDuplexOn);
    machine::ClearMessageBoxes();
    // A missing text does not suppress the box: it is shown empty and still returns the user's
    // answer, unlike the refused requests, which return 0.
    EXPECT_EQ(ShowDriverMessage(bare.Context(), &request, nullptr), IDOK);
    const auto boxes = machine::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"");
    EXPECT_EQ(boxes[0].caption, u"Office Copier");
}

}  // namespace
}  // namespace tavl
