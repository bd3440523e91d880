// Headless windows: creation and destruction order, messages sent and posted, text, window data,
// relations, visibility and activation, and the standard button and edit controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/win32.h"
#include "platform/windows/window_control.h"

namespace tavl {
namespace {

// What the recording class's procedure saw.
struct Event {
    HWND window;
    UINT message;
    WPARAM wParam;
    // Kept as a bare number. Where it carries a pointer, the target may be gone by the time a test
    // reads the event, so anything needed later has to be copied while the message is handled.
    LPARAM lParam;
    // Stays zeroed for other messages. Its own pointer members still point into the creator's
    // memory, which is why the name gets a string of its own.
    CREATESTRUCTW create{};  // a copy of WM_NCCREATE's and WM_CREATE's
    std::u16string name;     // its lpszName
};
// One log for the whole process, with no lock. Tests that use a second thread join it before they
// read the log. The tests clear it between steps, which ends the life of references into it.
std::vector<Event>& Events() {
    static std::vector<Event> events;
    return events;
}
// Messages the recording procedure answers itself; the rest go to DefWindowProcW.
LRESULT NcCreateAnswer = TRUE;
// 0 lets the creation go on and -1 makes it fail. SetUp puts both answers back, so a test that
// changes them does not affect the next one.
LRESULT CreateAnswer = 0;

// Logs first and answers afterwards, so a message that is refused is in the log too, and messages
// sent while this one is being handled come after it.
LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Event event{window, message, wParam, lParam, {}, {}};
    if (message == WM_NCCREATE || message == WM_CREATE) {
        event.create = *reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // A null name is logged as an empty string, since a std::u16string must not be built from
        // a null pointer.
        event.name = event.create.lpszName ? event.create.lpszName : u"";
    }
    Events().push_back(event);
    // TRUE falls through to DefWindowProcW, because that is where the title gets stored. Another
    // answer is returned at once and the default handling is skipped.
    if (message == WM_NCCREATE && NcCreateAnswer != TRUE) return NcCreateAnswer;
    if (message == WM_CREATE) return CreateAnswer;
    return DefWindowProcW(window, message, wParam, lParam);
}

// Written in mixed case; the class registration test tries the same name in lower case and expects
// it to be taken.
constexpr char16_t kRecordingClass[] = u"TavlRecordingWindow";

// Returns void because ASSERT_NE can only be used in such a function. The static atom makes the
// registration happen once per process although SetUp calls this for each test; a second
// registration of the name would fail.
void RegisterRecordingClass() {
    static const ATOM atom = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = RecordingProcedure;
        // Room for two LONG_PTR values in each window. With 8-byte values that is 16 bytes, so 0
        // and 8 are the indexes at which a whole value fits side by side; WindowDataByIndex
        // depends on this size.
        windowClass.cbWndExtra = 2 * sizeof(LONG_PTR);
        windowClass.lpszClassName = kRecordingClass;
        return RegisterClassExW(&windowClass);
    }();
    ASSERT_NE(atom, 0);
}

// Gives each test a registered recording class, an empty log and answers that let creation
// succeed, and afterwards destroys what the test left behind, so tests need not clean up
// themselves.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRecordingClass();
        // Needed even though tests clear the log themselves: windows destroyed in the previous
        // TearDown log their last messages after that test's body has ended.
        Events().clear();
        NcCreateAnswer = TRUE;
        CreateAnswer = 0;
    }
    void TearDown() override {
        // Windows and activation belong to the thread, and the tests share one, so a window left
        // over here would still be the active one when the next test starts.
        machine::DestroyThreadWindows();
        EXPECT_EQ(GetActiveWindow(), nullptr);
    }

    // For a WS_CHILD style the parent argument is the parent; for other styles it makes the new
    // window an owned one. The id travels in the menu argument, which is where CreateWindowExW
    // takes a child's control id from, and is widened to pointer size before the cast.
    static HWND Make(DWORD style, HWND parent = nullptr, int id = 0, const char16_t* text = u"") {
        return CreateWindowExW(0, kRecordingClass, text, style, 1, 2, 30, 40, parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    }
    // The control runs its own class's procedure, so messages sent to it are not logged. What the
    // log shows is what it sends to a parent made with Make, such as WM_COMMAND.
    static HWND MakeControl(const char16_t* className, DWORD style, HWND parent, int id,
                            const char16_t* text = u"") {
        return CreateWindowExW(0, className, text, style | WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    }
    // The events of one message, in order.
    static std::vector<HWND> WindowsGiven(UINT message) {
        // A window is listed once for each time it got the message, so comparing with an exact
        // list also catches a message sent twice or to the wrong window.
        std::vector<HWND> windows;
        for (const Event& event : Events()) {
            if (event.message == message) windows.push_back(event.window);
        }
        return windows;
    }
};

TEST_F(WindowTest, CreationSendsNcCreateAndCreateWithTheCreateStruct) {
    int param = 7;
    // The address of param serves only as a recognisable value that must come through to both
    // creation messages unchanged.
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, kRecordingClass, u"Title", WS_POPUP | WS_CAPTION,
                                  5, 6, 100, 50, nullptr, nullptr, nullptr, &param);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindow(window));
    ASSERT_GE(Events().size(), 2u);
    EXPECT_EQ(Events()[0].message, WM_NCCREATE);
    EXPECT_EQ(Events()[1].message, WM_CREATE);
    // The braced list copies both events, so the loop does not depend on the log's storage.
    for (const Event& event : {Events()[0], Events()[1]}) {
        const CREATESTRUCTW* create = &event.create;
        EXPECT_EQ(event.window, window);
        EXPECT_EQ(create->lpCreateParams, &param);
        EXPECT_EQ(create->x, 5);
        EXPECT_EQ(create->cy, 50);
        // The struct holds the style as a signed LONG. WS_POPUP is the top bit, so the value is
        // turned back into a DWORD before it is compared.
        EXPECT_EQ(static_cast<DWORD>(create->style), WS_POPUP | WS_CAPTION);
        EXPECT_EQ(create->dwExStyle, WS_EX_CONTROLPARENT);
        EXPECT_EQ(event.name, u"Title");
    }
    auto record = machine::DescribeWindow(window);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->className, kRecordingClass);
    EXPECT_EQ(record->text, u"Title");  // set by DefWindowProcW's WM_NCCREATE
    EXPECT_EQ(record->rect.left, 5);
    // The record holds edges, not sizes: left 5 plus width 100 gives 105, and top 6 plus height 50
    // gives a bottom of 56.
    EXPECT_EQ(record->rect.right, 105);
    EXPECT_EQ(record->rect.bottom, 56);
}

TEST_F(WindowTest, CreationFailuresLeaveNoWindow) {
    struct Case {
        const char* what;
        LRESULT ncCreate;
        LRESULT create;
    };
    // The two messages refuse in different ways: WM_NCCREATE with FALSE, WM_CREATE with -1. The
    // other answer is left at its accepting value so that each case tests one refusal.
    const Case cases[] = {{"WM_NCCREATE refuses", FALSE, 0}, {"WM_CREATE refuses", TRUE, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first event must belong to this case's window, because its handle is taken from
        // there below.
        Events().clear();
        NcCreateAnswer = c.ncCreate;
        CreateAnswer = c.create;
        EXPECT_EQ(Make(WS_POPUP | WS_VISIBLE), nullptr);
        ASSERT_FALSE(Events().empty());
        // CreateWindowExW returns null on failure, so the log is the only place the handle of the
        // attempted window can be had from.
        HWND attempted = Events().front().window;
        EXPECT_FALSE(IsWindow(attempted));
        // A refused window still gets WM_NCDESTROY exactly once, even when it was refused at
        // WM_NCCREATE, so a procedure can release there what it set up earlier.
        EXPECT_EQ(WindowsGiven(WM_NCDESTROY), std::vector<HWND>{attempted});
        EXPECT_EQ(GetActiveWindow(), nullptr);
    }
}

TEST_F(WindowTest, CreationArgumentErrors) {
    struct Case {
        const char* what;
        const char16_t* className;
        DWORD style;
        HWND parent;
        DWORD error;
    };
    const Case cases[] = {
        {"unknown class", u"NoSuchClass", WS_POPUP, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
        {"child without parent", kRecordingClass, WS_CHILD, nullptr, ERROR_TLW_WITH_WSCHILD},
        {"unknown parent", kRecordingClass, WS_CHILD, reinterpret_cast<HWND>(uintptr_t{0x7777}),
         ERROR_INVALID_WINDOW_HANDLE},
        {"unknown owner", kRecordingClass, WS_POPUP, reinterpret_cast<HWND>(uintptr_t{0x7777}),
         ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Differs from each expected error, so a call that fails without setting the last error is
        // noticed.
        SetLastError(0xdeadbeef);
        EXPECT_EQ(CreateWindowExW(0, c.className, u"", c.style, 0, 0, 1, 1, c.parent, nullptr, nullptr,
                                  nullptr),
                  nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // These errors are found before a window exists: the cases that use the recording class sent
    // it no message at all.
    EXPECT_TRUE(Events().empty());
}

TEST_F(WindowTest, ClassesRegisterOnceAndStandardNamesAreTaken) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = RecordingProcedure;
    // The first name is the recording class in lower case and the others are system classes in
    // varying case, so the comparison has to ignore case.
    for (const char16_t* name : {u"tavlrecordingwindow", u"BUTTON", u"edit", u"Static", u"#32770"}) {
        SCOPED_TRACE(testing::Message() << Utf8FromWide(name));
        windowClass.lpszClassName = name;
        SetLastError(0xdeadbeef);
        EXPECT_EQ(RegisterClassExW(&windowClass), 0);
        EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    }
    windowClass.lpszClassName = u"TavlOtherClass";
    // The name is still free, so the size alone causes this failure. The last error still holds
    // ERROR_CLASS_ALREADY_EXISTS from the loop, so the new code must have been set by this call.
    windowClass.cbSize = 0;
    EXPECT_EQ(RegisterClassExW(&windowClass), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    windowClass.cbSize = sizeof windowClass;
    // Succeeds with the same name, which shows that the rejected attempt registered nothing.
    ATOM atom = RegisterClassExW(&windowClass);
    ASSERT_NE(atom, 0);
    // The atom stands in the place of the name pointer; the record below must still give the
    // class's name, not the atom.
    HWND byAtom = CreateWindowExW(0, MAKEINTATOM(atom), u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(byAtom, nullptr);
    EXPECT_EQ(machine::DescribeWindow(byAtom)->className, u"TavlOtherClass");
}

TEST_F(WindowTest, DestroyGoesToOwnedWindowsFirstThenParentBeforeChildrenAndNcDestroyAfter) {
    HWND top = Make(WS_OVERLAPPED | WS_VISIBLE);
    HWND child = Make(WS_CHILD, top, 1);
    HWND grandchild = Make(WS_CHILD, child, 2);
    HWND sibling = Make(WS_CHILD, top, 3);
    HWND owned = Make(WS_POPUP, grandchild);  // owned by grandchild's top-level window
    ASSERT_TRUE(top && child && grandchild && sibling && owned);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
    Events().clear();

    ASSERT_TRUE(DestroyWindow(top));
    // A parent comes before its children and one branch is finished before the next: after child
    // comes grandchild, and only then sibling.
    EXPECT_EQ(WindowsGiven(WM_DESTROY), (std::vector<HWND>{owned, top, child, grandchild, sibling}));
    // The reverse within the tree: a window gets this once its children have had theirs, so
    // grandchild precedes child and top comes last. The owned window still precedes the whole tree
    // of its owner.
    EXPECT_EQ(WindowsGiven(WM_NCDESTROY), (std::vector<HWND>{owned, grandchild, child, sibling, top}));
    for (HWND window : {top, child, grandchild, sibling, owned}) EXPECT_FALSE(IsWindow(window));

    SetLastError(0xdeadbeef);
    EXPECT_FALSE(DestroyWindow(top));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    // A stale handle must go on failing instead of reaching a newer window, so the new handle is
    // compared with each destroyed one.
    HWND next = Make(WS_POPUP);
    for (HWND old : {top, child, grandchild, sibling, owned}) EXPECT_NE(next, old);  // never reused
}

TEST_F(WindowTest, ChildrenStillExistDuringTheParentsDestroy) {
    // Static because the procedure below is a lambda turned into a plain function pointer and so
    // cannot capture. Statics keep their values between runs, hence the reset that follows.
    static HWND seenChild;
    static bool childAlive;
    seenChild = nullptr;
    childAlive = false;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_DESTROY) {
            seenChild = GetWindow(window, GW_CHILD);
            childAlive = IsWindow(seenChild);
            DestroyWindow(window);  // a second destruction from inside changes nothing
        }
        return DefWindowProcW(window, message, wParam, lParam);
    };
    windowClass.lpszClassName = u"TavlDestroyCheck";
    // Static so that the class is registered once even if the test runs several times in one
    // process.
    static const ATOM atom = RegisterClassExW(&windowClass);
    ASSERT_NE(atom, 0);
    HWND parent = CreateWindowExW(0, MAKEINTATOM(atom), u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  nullptr, nullptr);
    HWND child = Make(WS_CHILD, parent, 9);
    ASSERT_TRUE(DestroyWindow(parent));
    EXPECT_EQ(seenChild, child);
    EXPECT_TRUE(childAlive);
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowTest, SentMessagesRunAtOncePostedOnesWhenPumped) {
    HWND window = Make(WS_POPUP);
    Events().clear();
    // Make gives an empty text by default, hence the length 0. The event is in the log as soon as
    // the call returns.
    EXPECT_EQ(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0), 0);
    ASSERT_EQ(Events().size(), 1u);

    EXPECT_TRUE(PostMessageW(window, WM_USER + 1, 10, 20));
    EXPECT_TRUE(PostMessageW(window, WM_USER + 2, 30, 40));
    EXPECT_EQ(Events().size(), 1u);
    // The result is the number of messages dispatched. They come out in the order they were
    // posted, each with its own parameters.
    EXPECT_EQ(machine::PumpMessages(), 2u);
    ASSERT_EQ(Events().size(), 3u);
    EXPECT_EQ(Events()[1].message, WM_USER + 1);
    EXPECT_EQ(Events()[1].wParam, 10u);
    EXPECT_EQ(Events()[2].message, WM_USER + 2);
    EXPECT_EQ(Events()[2].lParam, 40);
    EXPECT_EQ(machine::PumpMessages(), 0u);

    // A window destroyed before the pump takes its posted messages with it.
    EXPECT_TRUE(PostMessageW(window, WM_USER + 3, 0, 0));
    ASSERT_TRUE(DestroyWindow(window));
    // Drops the messages of the destruction itself, so that an event found after the pump could
    // only come from the posted message.
    Events().clear();
    EXPECT_EQ(machine::PumpMessages(), 0u);
    EXPECT_TRUE(Events().empty());

    SetLastError(0xdeadbeef);
    EXPECT_FALSE(PostMessageW(window, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    SetLastError(0xdeadbeef);
    // 0 is also an ordinary reply, as with the text length above, so only the last error tells
    // that the window is gone.
    EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowTest, MessagesPostedFromAnotherThreadWaitForTheWindowsThread) {
    HWND window = Make(WS_POPUP);
    Events().clear();
    // Neither of the counts expected here, so a 0 afterwards proves that the other thread did
    // pump.
    size_t pumpedThere = 99;
    // Joined at once, so the log is never used by two threads at the same time. The pump on this
    // thread finds nothing because the message waits in the queue of the thread that made the
    // window.
    std::thread([&] {
        EXPECT_TRUE(PostMessageW(window, WM_USER + 5, 0, 0));
        pumpedThere = machine::PumpMessages();
    }).join();
    EXPECT_EQ(pumpedThere, 0u);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(machine::PumpMessages(), 1u);
    EXPECT_EQ(WindowsGiven(WM_USER + 5), std::vector<HWND>{window});
}

TEST_F(WindowTest, WindowsOfAThreadDieWithIt) {
    HWND parent = nullptr;
    HWND child = nullptr;
    // The handles are set in the thread and read after the join; by then the thread's end has
    // already destroyed both windows.
    std::thread([&] {
        parent = Make(WS_POPUP | WS_VISIBLE);
        child = Make(WS_CHILD, parent, 1);
        EXPECT_EQ(GetActiveWindow(), parent);
    }).join();
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    // The procedure still runs for windows that die with their thread, and the child goes before
    // its parent, as with DestroyWindow.
    EXPECT_EQ(WindowsGiven(WM_NCDESTROY), (std::vector<HWND>{child, parent}));
    EXPECT_EQ(GetActiveWindow(), nullptr);  // activation is per thread
}

TEST_F(WindowTest, GetWindowTextCopiesAtMostMaxCountMinusOne) {
    HWND window = Make(WS_POPUP, nullptr, 0, u"Status");
    struct Case {
        int maxCount;
        int expected;
        const char16_t* text;
    };
    // The text has 6 characters and needs 7 with its terminator. A count of 6 leaves room for 5,
    // "Statu"; a count of 1 holds just the terminator; with 0 nothing may be written.
    const Case cases[] = {
        {64, 6, u"Status"}, {7, 6, u"Status"}, {6, 5, u"Statu"}, {1, 0, u""}, {0, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "maxCount " << c.maxCount);
        // Longer than the largest count, so buffer[maxCount] is a valid place to look even for 64.
        // The filler shows whether a unit was touched.
        std::u16string buffer(70, u'\xCCCC');
        EXPECT_EQ(GetWindowTextW(window, buffer.data(), c.maxCount), c.expected);
        if (c.maxCount == 0) {
            EXPECT_EQ(buffer[0], u'\xCCCC') << "wrote into an empty buffer";
        } else {
            EXPECT_EQ(std::u16string(buffer.c_str()), c.text);
            EXPECT_EQ(buffer[c.maxCount], u'\xCCCC') << "wrote past maxCount";
        }
    }
    EXPECT_EQ(GetWindowTextLengthW(window), 6);
    EXPECT_EQ(GetWindowTextW(window, nullptr, 10), 0);

    EXPECT_TRUE(SetWindowTextW(window, u"Waiting for the printer"));
    EXPECT_EQ(GetWindowTextLengthW(window), 23);
    // A null text is accepted and leaves the window with an empty one.
    EXPECT_TRUE(SetWindowTextW(window, nullptr));
    EXPECT_EQ(GetWindowTextLengthW(window), 0);

    ASSERT_TRUE(DestroyWindow(window));
    // Filled beforehand, so the terminator found below must have been written by the failing call.
    WCHAR buffer[8] = u"xxxxxxx";
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetWindowTextW(window, buffer, 8), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(SetWindowTextW(window, u"x"));
}

TEST_F(WindowTest, WindowDataByIndex) {
    HWND parent = Make(WS_POPUP);
    HWND window = Make(WS_CHILD, parent, 42);
    struct Case {
        int index;
        LONG_PTR initial;
        LONG_PTR changed;
    };
    // The user data value needs more than 32 bits, so storing only half of it would show, and -5
    // shows whether the sign survives. Styles go through LONG because they are 32-bit values.
    const Case cases[] = {
        {GWLP_USERDATA, 0, 0x1234567890},
        {GWLP_ID, 42, 43},
        {GWL_STYLE, static_cast<LONG>(WS_CHILD), static_cast<LONG>(WS_CHILD | WS_TABSTOP)},
        {GWL_EXSTYLE, 0, static_cast<LONG>(WS_EX_NOPARENTNOTIFY)},
        {0, 0, -5},                                            // first extra LONG_PTR
        {static_cast<int>(sizeof(LONG_PTR)), 0, 0x7fffffff},  // the last one the class asked for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index);
        EXPECT_EQ(GetWindowLongPtrW(window, c.index), c.initial);
        // Returns the value it replaces, which is 0 in several cases and so looks like a failure;
        // the read that follows proves that the new value was stored.
        EXPECT_EQ(SetWindowLongPtrW(window, c.index, c.changed), c.initial);
        EXPECT_EQ(GetWindowLongPtrW(window, c.index), c.changed);
    }
    // The id was changed through GWLP_ID in the loop, and lookups by id must follow it.
    EXPECT_EQ(GetDlgCtrlID(window), 43);
    EXPECT_EQ(GetDlgItem(parent, 43), window);

    // The negative ones name no field. The others start inside or at the end of the extra bytes
    // but run past it: with 16 bytes, a value at 9 would end at 17 and one at 16 would end at 24.
    for (int index : {-1, -100, 1 + static_cast<int>(sizeof(LONG_PTR)), 2 * static_cast<int>(sizeof(LONG_PTR))}) {
        SCOPED_TRACE(testing::Message() << "bad index " << index);
        SetLastError(0xdeadbeef);
        EXPECT_EQ(GetWindowLongPtrW(window, index), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
        SetLastError(0xdeadbeef);
        EXPECT_EQ(SetWindowLongPtrW(window, index, 1), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    }
}

TEST_F(WindowTest, ReplacingTheProcedureSubclassesTheWindow) {
    // Must outlive the test body: the window is destroyed only in TearDown, and its last messages
    // still go through the replacement, which uses both this list and the original procedure.
    static std::vector<UINT> seen;
    seen.clear();
    HWND window = Make(WS_POPUP, nullptr, 0, u"before");
    static WNDPROC original;
    original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    EXPECT_EQ(original, RecordingProcedure);
    WNDPROC replacement = [](HWND w, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        seen.push_back(message);
        // Not the real length of 6, so the 99 below shows that GetWindowTextLengthW asks the
        // procedure and does not read the stored text.
        if (message == WM_GETTEXTLENGTH) return 99;
        return original(w, message, wParam, lParam);
    };
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(replacement));
    EXPECT_EQ(GetWindowTextLengthW(window), 99);
    EXPECT_TRUE(SetWindowTextW(window, u"after"));
    EXPECT_EQ(machine::DescribeWindow(window)->text, u"after");
    // Just these two: neither replacing the procedure nor DescribeWindow sends the window a
    // message.
    EXPECT_EQ(seen, (std::vector<UINT>{WM_GETTEXTLENGTH, WM_SETTEXT}));
}

TEST_F(WindowTest, ParentsOwnersAndSiblings) {
    HWND overlapped = Make(WS_OVERLAPPED);
    HWND child = Make(WS_CHILD, overlapped, 1);
    HWND second = Make(WS_CHILD, overlapped, 2);
    HWND popup = Make(WS_POPUP, child);  // owner: child's top-level window
    HWND ownedOverlapped = Make(WS_OVERLAPPED, overlapped);
    struct Case {
        const char* what;
        HWND window;
        HWND parent;
        HWND owner;
    };
    // GetParent gives the owner for a popup but null for an overlapped window, even an owned one,
    // so GW_OWNER is the reliable way to ask for an owner.
    const Case cases[] = {
        {"top-level", overlapped, nullptr, nullptr},
        {"child", child, overlapped, nullptr},
        {"owned popup", popup, overlapped, overlapped},
        {"owned overlapped", ownedOverlapped, nullptr, overlapped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GetParent(c.window), c.parent);
        EXPECT_EQ(GetWindow(c.window, GW_OWNER), c.owner);
    }
    // Children stand in the order they were created, and walking past the last one gives null.
    EXPECT_EQ(GetWindow(overlapped, GW_CHILD), child);
    EXPECT_EQ(GetWindow(child, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), child);
    EXPECT_EQ(GetWindow(second, GW_HWNDFIRST), child);
    EXPECT_EQ(GetDlgItem(overlapped, 2), second);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetDlgItem(overlapped, 3), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);
    EXPECT_EQ(machine::DescribeWindow(overlapped)->children, (std::vector<HWND>{child, second}));
}

TEST_F(WindowTest, ShowingAndHidingMoveTheActiveWindow) {
    EXPECT_EQ(GetActiveWindow(), nullptr);
    HWND first = Make(WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(GetActiveWindow(), first);
    HWND second = Make(WS_POPUP);
    EXPECT_EQ(GetActiveWindow(), first);  // created hidden
    Events().clear();

    // Returns whether the window was visible before, not whether the call succeeded, so FALSE is
    // right for a hidden window.
    EXPECT_FALSE(ShowWindow(second, SW_SHOW));
    EXPECT_EQ(GetActiveWindow(), second);
    // WM_SHOWWINDOW goes to the new window first, then the activation change is told to the loser
    // and after that to the winner.
    ASSERT_EQ(Events().size(), 3u);
    EXPECT_EQ(Events()[0].message, WM_SHOWWINDOW);
    EXPECT_EQ(Events()[1].window, first);  // deactivated, told who takes over
    EXPECT_EQ(Events()[1].wParam, static_cast<WPARAM>(WA_INACTIVE));
    EXPECT_EQ(Events()[1].lParam, reinterpret_cast<LPARAM>(second));
    EXPECT_EQ(Events()[2].window, second);
    EXPECT_EQ(Events()[2].wParam, static_cast<WPARAM>(WA_ACTIVE));

    // Hiding the active window hands activation to the one still visible; destroying it, further
    // down, does the same.
    EXPECT_TRUE(ShowWindow(second, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(second));
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_FALSE(ShowWindow(second, SW_SHOWNA));  // shown without activation
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(SetActiveWindow(second), first);
    EXPECT_EQ(GetActiveWindow(), second);
    ASSERT_TRUE(DestroyWindow(second));
    EXPECT_EQ(GetActiveWindow(), first);
    ASSERT_TRUE(DestroyWindow(first));
    EXPECT_EQ(GetActiveWindow(), nullptr);

    SetLastError(0xdeadbeef);
    // Null is also the result when no window was active before, so the error code is what proves
    // the failure.
    EXPECT_EQ(SetActiveWindow(first), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowTest, VisibilityNeedsTheAncestorsAndEnablingReportsThePreviousState) {
    HWND parent = Make(WS_POPUP);
    HWND child = Make(WS_CHILD | WS_VISIBLE, parent, 1);
    // The child has its own WS_VISIBLE bit, but the hidden parent keeps it from counting as
    // visible.
    EXPECT_FALSE(IsWindowVisible(child));
    ShowWindow(parent, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_EQ(GetActiveWindow(), nullptr);

    EXPECT_TRUE(IsWindowEnabled(child));
    Events().clear();
    // The result is whether the window was disabled before, so FALSE here means it was enabled.
    EXPECT_FALSE(EnableWindow(child, FALSE));  // was enabled
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_TRUE(EnableWindow(child, FALSE));   // already disabled: no second WM_ENABLE
    EXPECT_TRUE(EnableWindow(child, TRUE));
    EXPECT_TRUE(IsWindowEnabled(child));
    // Three calls but two messages, since the repeated disabling changed nothing.
    EXPECT_EQ(WindowsGiven(WM_ENABLE), (std::vector<HWND>{child, child}));
    EXPECT_TRUE(GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(WindowTest, ButtonsKeepTheirCheckStateByKind) {
    HWND parent = Make(WS_POPUP);
    struct Case {
        DWORD type;
        WPARAM set;
        LRESULT got;
    };
    // A state beyond what the kind supports is lowered to its highest one: BST_INDETERMINATE
    // becomes BST_CHECKED on a two-state box, and 7 becomes BST_INDETERMINATE on a three-state
    // one.
    const Case cases[] = {
        {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},   // push buttons have no check state
        {BS_GROUPBOX, BST_CHECKED, BST_UNCHECKED},
        {BS_CHECKBOX, BST_CHECKED, BST_CHECKED},
        {BS_CHECKBOX, BST_INDETERMINATE, BST_CHECKED},  // two states only
        {BS_AUTOCHECKBOX, BST_CHECKED, BST_CHECKED},
        {BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
        {BS_AUTO3STATE, 7, BST_INDETERMINATE},
        {BS_RADIOBUTTON, BST_CHECKED, BST_CHECKED},
        {BS_AUTORADIOBUTTON, BST_UNCHECKED, BST_UNCHECKED},
    };
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " set " << c.set);
        HWND button = MakeControl(u"Button", c.type, parent, ++id, u"Duplex");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        SendMessageW(button, BM_SETCHECK, c.set, 0);
        EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), c.got);
        EXPECT_EQ(machine::DescribeWindow(button)->text, u"Duplex");
    }
}

TEST_F(WindowTest, ClicksChangeAutomaticButtonsAndTellTheParent) {
    HWND parent = Make(WS_POPUP);
    struct Case {
        DWORD type;
        // One expected state for each click, so the length also sets how often the button is
        // clicked and how many WM_COMMAND messages must arrive.
        std::vector<LRESULT> afterEachClick;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, {0, 0}},
        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED}},  // the owner sets plain check boxes
        {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED}},
        {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
    };
    int id = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        HWND button = MakeControl(u"Button", c.type, parent, ++id);
        Events().clear();
        for (LRESULT expected : c.afterEachClick) {
            SendMessageW(button, BM_CLICK, 0, 0);
            EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), expected);
        }
        const auto commands = WindowsGiven(WM_COMMAND);
        // The parent is told of each click, even by push buttons and plain check boxes, whose
        // state stays the same.
        ASSERT_EQ(commands.size(), c.afterEachClick.size());
        const Event& last = Events().back();
        // The low word is the control's id and the high word the notification code. Being the last
        // event, it also shows that the parent hears nothing further after the click.
        EXPECT_EQ(last.wParam, MAKEWPARAM(id, BN_CLICKED));
        EXPECT_EQ(last.lParam, reinterpret_cast<LPARAM>(button));
    }

    HWND disabled = MakeControl(u"Button", BS_AUTOCHECKBOX | WS_DISABLED, parent, 300);
    Events().clear();
    // A disabled button ignores the click entirely: no change of state and no message to the
    // parent.
    SendMessageW(disabled, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(disabled, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_TRUE(WindowsGiven(WM_COMMAND).empty());
}

TEST_F(WindowTest, AutoRadioButtonsUncheckTheirGroupOnly) {
    HWND parent = Make(WS_POPUP);
    // WS_GROUP starts a group that runs to the next control with that style: a1, a2, check and a3
    // form the first, and b1 starts the second.
    HWND a1 = MakeControl(u"Button", BS_AUTORADIOBUTTON | WS_GROUP, parent, 1);
    HWND a2 = MakeControl(u"Button", BS_AUTORADIOBUTTON, parent, 2);
    HWND check = MakeControl(u"Button", BS_AUTOCHECKBOX, parent, 3);
    HWND a3 = MakeControl(u"Button", BS_AUTORADIOBUTTON, parent, 4);
    HWND b1 = MakeControl(u"Button", BS_AUTORADIOBUTTON | WS_GROUP, parent, 5);
    for (HWND button : {a1, b1, check}) SendMessageW(button, BM_CLICK, 0, 0);
    // Clicked last, so it must clear a1 although a check box stands between them, while leaving
    // that check box and b1 in the next group checked.
    SendMessageW(a3, BM_CLICK, 0, 0);
    struct Case {
        HWND button;
        LRESULT state;
    };
    const Case cases[] = {{a1, BST_UNCHECKED}, {a2, BST_UNCHECKED}, {check, BST_CHECKED},
                          {a3, BST_CHECKED},   {b1, BST_CHECKED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << GetDlgCtrlID(c.button));
        EXPECT_EQ(SendMessageW(c.button, BM_GETCHECK, 0, 0), c.state);
    }
}

TEST_F(WindowTest, EditTextAndChangeNotification) {
    HWND parent = Make(WS_POPUP);
    HWND single = MakeControl(u"Edit", ES_AUTOHSCROLL, parent, 10, u"abc");
    HWND multi = MakeControl(u"Edit", ES_MULTILINE, parent, 11);
    HWND label = MakeControl(u"Static", SS_LEFT, parent, 12, u"Copies:");
    EXPECT_EQ(machine::DescribeWindow(single)->text, u"abc");
    Events().clear();
    EXPECT_TRUE(SetDlgItemTextW(parent, 10, u"12"));
    EXPECT_TRUE(SetDlgItemTextW(parent, 11, u"line 1\r\nline 2"));
    EXPECT_TRUE(SetDlgItemTextW(parent, 12, u"Pages:"));
    // Three texts were set but only the single-line edit reports it; the multi-line edit and the
    // label stay silent.
    ASSERT_EQ(WindowsGiven(WM_COMMAND).size(), 1u);
    EXPECT_EQ(Events().back().wParam, MAKEWPARAM(10, EN_CHANGE));
    EXPECT_EQ(Events().back().lParam, reinterpret_cast<LPARAM>(single));

    WCHAR buffer[32];
    // Six characters, the two of the line break and six more; the terminator is not counted.
    EXPECT_EQ(GetDlgItemTextW(parent, 11, buffer, 32), 14u);
    EXPECT_EQ(std::u16string(buffer), u"line 1\r\nline 2");
    EXPECT_EQ(GetDlgItemTextW(parent, 12, buffer, 32), 6u);
    (void)multi;
    (void)label;
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetDlgItemTextW(parent, 99, buffer, 32), 0u);
    // The buffer still held "Pages:" from the call before, so the failing call must have emptied
    // it.
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);
    EXPECT_FALSE(SetDlgItemTextW(parent, 99, u"x"));
}

TEST_F(WindowTest, DialogItemNumbers) {
    HWND parent = Make(WS_POPUP);
    MakeControl(u"Edit", 0, parent, 1);
    struct Case {
        const char16_t* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    };
    // The limits depend on isSigned: 4294967295 is the last unsigned value and 2147483647 the last
    // signed one, and one more fails instead of wrapping. Blanks around the number are allowed,
    // letters after it are not. Negative results come back as their two's complement.
    const Case cases[] = {
        {u"42", FALSE, 42, TRUE},
        {u"  42  ", FALSE, 42, TRUE},
        {u"-42", TRUE, static_cast<UINT>(-42), TRUE},
        {u"-42", FALSE, 0, FALSE},
        {u"4294967295", FALSE, 4294967295u, TRUE},
        {u"4294967296", FALSE, 0, FALSE},
        {u"2147483647", TRUE, 2147483647u, TRUE},
        {u"2147483648", TRUE, 0, FALSE},
        {u"-2147483648", TRUE, 0x80000000u, TRUE},
        {u"12abc", FALSE, 0, FALSE},
        {u"", FALSE, 0, FALSE},
        {u"-", TRUE, 0, FALSE},
        {u"99999999999999999999999", FALSE, 0, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Utf8FromWide(c.text) << (c.isSigned ? " signed" : " unsigned"));
        ASSERT_TRUE(SetDlgItemTextW(parent, 1, c.text));
        // Neither TRUE nor FALSE, so the call has to write the flag in both outcomes. The flag
        // matters because a result of 0 alone does not tell a failure from a real zero.
        BOOL translated = 7;
        EXPECT_EQ(GetDlgItemInt(parent, 1, &translated, c.isSigned), c.value);
        EXPECT_EQ(translated, c.translated);
    }

    WCHAR buffer[16];
    // The same 32 bits are written twice: as signed they read -5, as unsigned 4294967296 - 5 =
    // 4294967291.
    ASSERT_TRUE(SetDlgItemInt(parent, 1, static_cast<UINT>(-5), TRUE));
    GetDlgItemTextW(parent, 1, buffer, 16);
    EXPECT_EQ(std::u16string(buffer), u"-5");
    ASSERT_TRUE(SetDlgItemInt(parent, 1, static_cast<UINT>(-5), FALSE));
    GetDlgItemTextW(parent, 1, buffer, 16);
    EXPECT_EQ(std::u16string(buffer), u"4294967291");
    // Starts as TRUE so that the FALSE below must come from the call, which finds no control with
    // id 2.
    BOOL translated = TRUE;
    EXPECT_EQ(GetDlgItemInt(parent, 2, &translated, FALSE), 0u);
    EXPECT_FALSE(translated);
}

}  // namespace
}  // namespace tavl
