// Headless message boxes (recorded, answered from a script or by their default button) and the
// system's message texts that the driver shows in them.
#include <gtest/gtest.h>

#include "platform/windows/message_box_control.h"
#include "platform/base/win32.h"

namespace tavl {
namespace {

// Checks MessageBoxW, which here answers from a queue or with the default button and records what
// it was asked, and the system texts that FormatMessageW returns. The queue and the record live
// outside the fixture, so they are cleared before and after each box test. The text tests need no
// fixture: each makes its calls and compares the length, the text and, where a call can fail, the
// last error, which it presets to tell a written value from an untouched one.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { machine::ClearMessageBoxes(); }
    void TearDown() override { machine::ClearMessageBoxes(); }
};

TEST_F(MessageBoxTest, BoxesAreRecordedAsAsked) {
    // No window is created for this value; the test checks that it is recorded unchanged.
    HWND owner = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
    MessageBoxW(owner, u"Load the paper.", u"Printer 1", MB_ICONWARNING | MB_OKCANCEL);
    MessageBoxW(nullptr, nullptr, nullptr, MB_OK);
    auto shown = machine::RecordedMessageBoxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].owner, owner);
    EXPECT_EQ(shown[0].text, u"Load the paper.");
    EXPECT_EQ(shown[0].caption, u"Printer 1");
    EXPECT_EQ(shown[0].flags, MB_ICONWARNING | MB_OKCANCEL);
    // A null text is recorded as an empty string.
    EXPECT_EQ(shown[1].text, u"");
    EXPECT_EQ(shown[1].caption, u"Error");  // Windows' caption for a null one
    machine::ClearMessageBoxes();
    EXPECT_TRUE(machine::RecordedMessageBoxes().empty());
}

TEST_F(MessageBoxTest, UnscriptedBoxesAnswerWithTheirDefaultButton) {
    struct Case {
        UINT flags;
        int answer;
    };
    // The default is chosen by position among the buttons of the type: the third of MB_YESNOCANCEL
    // is Cancel, so MB_DEFBUTTON3 gives IDCANCEL.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_ICONWARNING, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
        {MB_YESNO | MB_DEFBUTTON3, IDYES},  // no third button: the first is the default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        EXPECT_EQ(MessageBoxW(nullptr, u"?", u"caption", c.flags), c.answer);
    }
}

TEST_F(MessageBoxTest, ScriptedAnswersAreUsedOnceInOrder) {
    // Two answers for three boxes, so the third falls back to its default button, Yes.
    machine::ScriptMessageBoxAnswers({IDCANCEL, IDNO});
    EXPECT_EQ(MessageBoxW(nullptr, u"1", u"c", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBoxW(nullptr, u"2", u"c", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, u"3", u"c", MB_YESNO), IDYES);
    auto shown = machine::RecordedMessageBoxes();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].answer, IDCANCEL);
    EXPECT_EQ(shown[2].answer, IDYES);
    // An answered box must not leave an active window behind.
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST(SystemMessages, AllocatedTextIsFreedWithLocalFree) {
    LPWSTR text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is the address of a pointer, hence
    // the cast of &text below, and the size is only a minimum, so 0 will do. The caller owns the
    // text and frees it with LocalFree, which returns null on success.
    DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD length = FormatMessageW(flags, nullptr, ERROR_ACCESS_DENIED, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                  reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), u"Access is denied.\r\n");
    // 17 characters of text and 2 for the line break; the null is not counted.
    EXPECT_EQ(length, 19u);
    EXPECT_EQ(LocalFree(text), nullptr);
}

TEST(SystemMessages, CallerBufferFollowsWindowsRules) {
    const std::u16string expected = u"The handle is invalid.\r\n";
    // The text has 24 characters with its line break, so 25 with the null. A buffer of 25 returns
    // 24, and one of 24 fails.
    const DWORD needed = static_cast<DWORD>(expected.size()) + 1;
    struct Case {
        DWORD size;
        DWORD result;
        DWORD error;
    };
    const Case cases[] = {
        {needed, needed - 1, 0xdeadbeef},
        {needed - 1, 0, ERROR_INSUFFICIENT_BUFFER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        WCHAR buffer[64];
        // The successful case expects this value back, which shows that success leaves the last
        // error alone.
        SetLastError(0xdeadbeef);
        EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                 ERROR_INVALID_HANDLE, 0, buffer, c.size, nullptr),
                  c.result);
        EXPECT_EQ(GetLastError(), c.error);
        // The test never initialises the buffer, so it is read only after a success.
        if (c.result) {
            EXPECT_EQ(std::u16string(buffer), expected);
        }
    }
}

TEST(SystemMessages, UnknownCodesAndLanguagesFail) {
    WCHAR buffer[64];
    struct Case {
        DWORD code;
        DWORD language;
        DWORD error;
    };
    // The first code has no text at all. The second has one, but not in the language asked for,
    // and an explicit language gets no fallback to another.
    const Case cases[] = {
        {0x12345, 0, ERROR_MR_MID_NOT_FOUND},
        {ERROR_ACCESS_DENIED, MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), ERROR_RESOURCE_LANG_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Preset for each case, so the error of the case before cannot pass for this one's.
        SetLastError(0xdeadbeef);
        EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, c.code,
                                 c.language, buffer, 64, nullptr),
                  0u);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

}  // namespace
}  // namespace tavl
