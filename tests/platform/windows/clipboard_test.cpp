// The clipboard as its documentation describes it: opening by one thread at a time, emptying and
// ownership, moveable blocks owned by the clipboard once set, the text formats made from each other
// (reading only within a block), and the size bound.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "platform/base/kernel32.h"
#include "platform/windows/clipboard.h"
#include "platform/windows/window_control.h"

namespace tavl {
namespace {

// Drives the clipboard through open, empty, set, read and close, and follows who owns each memory
// block along the way. MoveableBlock makes the blocks: it copies the bytes into fresh moveable
// memory and unlocks it, and the block belongs to the test until SetClipboardData accepts it.
// After that the clipboard frees it, while a refused block must be freed by the test. The fixture
// supplies a window to own the clipboard and an empty, closed clipboard at the start, since its
// content would otherwise carry over between tests.
HGLOBAL MoveableBlock(const void* bytes, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
}

// SetUp opens, empties and closes in that order because emptying needs an open clipboard. TearDown
// ignores the result of closing: after a complete test the clipboard is already closed, but an
// ASSERT that ends a test early may leave it open, and the next SetUp would then begin in the
// wrong state.
class Clipboard : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(OpenClipboard(window_));
        ASSERT_TRUE(EmptyClipboard());
        ASSERT_TRUE(CloseClipboard());
    }
    void TearDown() override {
        CloseClipboard();
        machine::DestroyThreadWindows();
    }
    HWND window_ = nullptr;
};

TEST_F(Clipboard, OpeningEmptyingAndOwnership) {
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);

    ASSERT_TRUE(OpenClipboard(window_));
    bool otherThreadOpened = true;
    DWORD otherError = 0;
    // The last error is kept per thread, so it has to be read inside the thread that failed.
    // Joining at once keeps the clipboard held here for the whole attempt.
    std::thread([&] {
        otherThreadOpened = OpenClipboard(nullptr);
        otherError = GetLastError();
    }).join();
    EXPECT_FALSE(otherThreadOpened) << "one thread holds it open at a time";
    EXPECT_EQ(otherError, static_cast<DWORD>(ERROR_ACCESS_DENIED));

    const char16_t text[] = u"42";
    // sizeof includes the terminator: three units, six bytes.
    HGLOBAL block = MoveableBlock(text, sizeof text);
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), block) << "the window that emptied it owns it";
    EXPECT_EQ(GetClipboardOwner(), window_);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT)) << "asked without opening";

    // Opening without a window and then emptying leaves the clipboard with no owner, so the set
    // below is refused although this thread has it open.
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    HGLOBAL other = MoveableBlock(text, sizeof text);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, other), nullptr) << "emptied without a window: no owner";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    // The refused block still belongs to the test. The accepted one above is not freed here,
    // because the clipboard took it over.
    GlobalFree(other);
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(Clipboard, BlocksAreMoveableBoundedAndOwnedOnceSet) {
    ASSERT_TRUE(OpenClipboard(window_));
    ASSERT_TRUE(EmptyClipboard());
    struct Row {
        const char* what;
        HGLOBAL block;
        DWORD error;
    };
    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 8);
    // One byte past the limit, to test the bound itself.
    HGLOBAL huge = GlobalAlloc(GMEM_MOVEABLE, platform::kMaxClipboardBytes + 1);
    const Row rows[] = {
        {"delayed rendering is not built", nullptr, ERROR_INVALID_PARAMETER},
        {"a fixed block has no size to take", fixed, ERROR_INVALID_PARAMETER},
        {"past the bound", huge, ERROR_NOT_ENOUGH_MEMORY},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetLastError(0xdeadbeef);
        EXPECT_EQ(SetClipboardData(CF_TEXT, row.block), nullptr);
        EXPECT_EQ(GetLastError(), row.error);
    }
    GlobalFree(fixed);
    GlobalFree(huge);
    const char first[] = "one", second[] = "two";
    ASSERT_NE(SetClipboardData(CF_TEXT, MoveableBlock(first, sizeof first)), nullptr);
    // The handle is kept to check that a successful set returns the very block it was given.
    // Neither accepted block is freed by the test; freeing one would release it twice.
    HGLOBAL replacement = MoveableBlock(second, sizeof second);
    ASSERT_EQ(SetClipboardData(CF_TEXT, replacement), replacement) << "the first block is freed by the clipboard";
    EXPECT_STREQ(static_cast<const char*>(GetClipboardData(CF_TEXT)), "two");
    EXPECT_TRUE(CloseClipboard());
}

// Text put on the clipboard in one form is read in the other, converted in the ANSI code page up
// to the terminator, or up to the block's end when the text has none.
TEST_F(Clipboard, TextFormatsAreMadeFromEachOther) {
    ASSERT_TRUE(OpenClipboard(window_));
    ASSERT_TRUE(EmptyClipboard());
    const char16_t wide[] = u"12.5 caf\u00e9";
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, MoveableBlock(wide, sizeof wide)), nullptr);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    HANDLE narrow = GetClipboardData(CF_TEXT);
    ASSERT_NE(narrow, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(narrow)), "12.5 caf\xe9");
    GlobalUnlock(narrow);

    // Exactly two bytes with no terminator, so a conversion that searched for one would read past
    // the block.
    const char unterminated[] = {'7', '5'};
    ASSERT_NE(SetClipboardData(CF_TEXT, MoveableBlock(unterminated, sizeof unterminated)), nullptr);
    HANDLE made = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(made, nullptr) << "the old wide text went with the text it was set beside";
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(made)), u"75");
    // Two characters plus the terminator the conversion adds: three units, although the source had
    // two bytes.
    EXPECT_EQ(GlobalSize(made), 3 * sizeof(char16_t));
    EXPECT_EQ(GetClipboardData(2), nullptr) << "no other format is made";
    EXPECT_TRUE(CloseClipboard());
}

}  // namespace
}  // namespace tavl
