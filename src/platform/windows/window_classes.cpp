// Window classes: the standard classes' table and RegisterClassExW.
#include <algorithm>
#include <iterator>
#include <mutex>

#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "controls/window_controls.h"
#include "windows/window_table.h"

namespace tavl::platform {
namespace {


// The classes every process has. Each standard control is one row: its name, its procedure and
// the extra window bytes it needs.
struct StandardClassRow {
    const char16_t* name;
    ATOM atom;  // 0: numbered like registered classes
    WNDPROC procedure;
    int extraBytes;
};
LRESULT DialogClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefDlgProcW(window, message, wParam, lParam);
}
const StandardClassRow kStandardClasses[] = {
    {u"#32770", 0x8002, DialogClassProcedure, DLGWINDOWEXTRA},
    {u"Button", 0, ButtonProcedure, 0},
    {u"Edit", 0, EditProcedure, 0},
    {u"Static", 0, StaticProcedure, 0},
    {u"ListBox", 0, ListBoxProcedure, 0},
    {u"ComboBox", 0, ComboBoxProcedure, 0},
    {u"ScrollBar", 0, ScrollBarProcedure, 0},
    {u"msctls_trackbar32", 0, TrackBarProcedure, 0},
    {u"msctls_updown32", 0, UpDownProcedure, 0},
    {u"SysTabControl32", 0, TabControlProcedure, 0},
    {u"SysTreeView32", 0, TreeViewProcedure, 0},
};

constexpr ATOM kFirstRegisteredAtom = 0xC000;
// Extra window bytes hold a few pointers; a larger request is a mistake, not a need.
constexpr int kMaxExtraBytes = 4096;

struct ClassRegistry {
    std::mutex lock;
    std::vector<std::shared_ptr<const WindowClass>> classes;
    ATOM nextAtom = kFirstRegisteredAtom;

    ClassRegistry() {
        for (const StandardClassRow& row : kStandardClasses) {
            auto added = std::make_shared<WindowClass>();
            added->name = row.name;
            added->atom = row.atom ? row.atom : nextAtom++;
            added->procedure = row.procedure;
            added->extraBytes = row.extraBytes;
            classes.push_back(std::move(added));
        }
    }

    // Lock held.
    std::shared_ptr<const WindowClass> Find(LPCWSTR nameOrAtom) const {
        for (const auto& candidate : classes) {
            bool matches = IS_INTRESOURCE(nameOrAtom)
                               ? candidate->atom == LOWORD(reinterpret_cast<ULONG_PTR>(nameOrAtom))
                               : WideCompareNoCase(candidate->name.c_str(), nameOrAtom) == 0;
            if (matches) return candidate;
        }
        return nullptr;
    }
};

ClassRegistry& Registry() {
    static ClassRegistry* registry = new ClassRegistry;  // outlives every static destructor
    return *registry;
}

}  // namespace

std::shared_ptr<const WindowClass> FindWindowClass(LPCWSTR nameOrAtom) {
    if (!nameOrAtom) return nullptr;
    ClassRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.Find(nameOrAtom);
}

}  // namespace tavl::platform

extern "C" ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
    using tavl::platform::WindowClass;
    if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXW) || !windowClass->lpfnWndProc ||
        !windowClass->lpszClassName || IS_INTRESOURCE(windowClass->lpszClassName) ||
        !windowClass->lpszClassName[0] || windowClass->cbWndExtra < 0 || windowClass->cbWndExtra > tavl::platform::kMaxExtraBytes ||
        windowClass->cbClsExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& registry = tavl::platform::Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (registry.Find(windowClass->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    if (registry.nextAtom == 0xFFFF) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    auto added = std::make_shared<WindowClass>();
    added->name = windowClass->lpszClassName;
    added->atom = registry.nextAtom++;
    added->procedure = windowClass->lpfnWndProc;
    added->extraBytes = windowClass->cbWndExtra;
    added->instance = windowClass->hInstance;
    registry.classes.push_back(added);
    return added->atom;
}

extern "C" BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* windowClass) {
    if (!className || !windowClass || windowClass->cbSize != sizeof(WNDCLASSEXW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto found = tavl::platform::FindWindowClass(className);
    // Without an instance only the classes every process has answer; with one, that module's.
    if (!found || found->instance != instance) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    const UINT size = windowClass->cbSize;
    *windowClass = WNDCLASSEXW{};
    windowClass->cbSize = size;
    windowClass->lpfnWndProc = found->procedure;
    windowClass->cbWndExtra = found->extraBytes;
    windowClass->hInstance = found->instance;
    windowClass->lpszClassName = className;
    return found->atom;
}

extern "C" int GetClassNameW(HWND window, LPWSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    tavl::platform::WindowTable& table = tavl::platform::WindowTable::Instance();
    auto guard = table.Lock();
    const tavl::platform::Window* record = table.Find(window);
    if (!record || !record->windowClass) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        buffer[0] = 0;
        return 0;
    }
    const std::u16string& name = record->windowClass->name;
    const size_t count = std::min(name.size(), static_cast<size_t>(maxCount - 1));
    std::copy_n(name.begin(), count, buffer);
    buffer[count] = 0;
    return static_cast<int>(count);
}
