// A parent window that records what its controls tell it (WM_COMMAND, WM_NOTIFY, WM_HSCROLL,
// WM_VSCROLL), for the control tests.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "platform/windows/commctrl.h"
#include "platform/base/win32.h"
#include "platform/windows/window_control.h"

namespace tavl::test {

struct ControlReport {
    UINT message;
    UINT code;      // notification code (WM_COMMAND high word, NMHDR code, scroll code)
    int value;      // scroll position; 0 otherwise
    HWND control;
};

inline std::vector<ControlReport>& ControlReports() {
    static std::vector<ControlReport> reports;
    return reports;
}
// What the parent answers to WM_NOTIFY.
inline LRESULT& NotifyAnswer() {
    static LRESULT answer = 0;
    return answer;
}

inline LRESULT ReportingParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            ControlReports().push_back({message, HIWORD(wParam), 0, reinterpret_cast<HWND>(lParam)});
            return 0;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            ControlReports().push_back({message, header->code, 0, header->hwndFrom});
            return NotifyAnswer();
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            ControlReports().push_back({message, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)),
                                        reinterpret_cast<HWND>(lParam)});
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Makes a fresh reporting parent (the class is registered once per process).
inline HWND MakeReportingParent() {
    static const ATOM atom = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = ReportingParentProcedure;
        windowClass.lpszClassName = u"TavlReportingParent";
        return RegisterClassExW(&windowClass);
    }();
    EXPECT_NE(atom, 0);
    ControlReports().clear();
    NotifyAnswer() = 0;
    return CreateWindowExW(0, u"TavlReportingParent", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                           nullptr);
}

inline HWND MakeChild(const char16_t* className, DWORD style, HWND parent, int id) {
    return CreateWindowExW(0, className, u"", style | WS_CHILD | WS_VISIBLE, 0, 0, 50, 12, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

// The notification codes reported so far, in order.
inline std::vector<UINT> ReportedCodes() {
    std::vector<UINT> codes;
    for (const ControlReport& report : ControlReports()) codes.push_back(report.code);
    return codes;
}

// One message sent to a control and the answer it must give; `what` names the step in a failure.
struct MessageStep {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT expected;
};

// Sends each step's message to the control in turn and checks its answer.
inline void RunMessageSteps(HWND control, std::span<const MessageStep> steps) {
    for (const MessageStep& step : steps) {
        EXPECT_EQ(SendMessageW(control, step.message, step.wParam, step.lParam), step.expected) << step.what;
    }
}

}  // namespace tavl::test
