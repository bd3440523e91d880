// Some applications subclass every window of the processes they print from, which breaks the page
// controls; while one of them runs, the page's child windows get their system class's procedure back.
#include <iterator>

#include "ui2k/controls/control_bindings.h"

namespace tavl {
namespace {

// Top-level window classes of the applications known to subclass foreign windows.
constexpr const WCHAR* kSubclassingApplications[] = {u"CorelDRAW 8.0", u"CorelDRAW 9.0"};
constexpr int kClassNameChars = 48;

bool SubclassingApplicationRuns() {
    for (const WCHAR* name : kSubclassingApplications) {
        if (FindWindowW(name, nullptr)) return true;
    }
    return false;
}

}  // namespace

void ResetForeignWindowProcs(PrinterContext*, HWND window) {
    if (!window || !SubclassingApplicationRuns()) return;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR name[kClassNameChars + 1] = {};
        if (GetClassNameW(child, name, static_cast<int>(std::size(name))) <= 0) continue;
        WNDCLASSEXW system{};
        system.cbSize = sizeof system;
        if (GetClassInfoExW(nullptr, name, &system) && system.lpfnWndProc)
            SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system.lpfnWndProc));
    }
}

}  // namespace tavl
