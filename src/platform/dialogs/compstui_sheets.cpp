// CommonPropertySheetUIW: the common property-sheet interface's reasons and its ComPropSheet
// function, over PropertySheetW.
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/dialogs/compstui.h"
#include "platform/base/kernel32.h"
#include "dialogs/property_sheet_pages.h"

namespace tavl::platform {
namespace {

// One call of CommonPropertySheetUIW: the caller's function, its PROPSHEETUI_INFO and the pages
// it added.
struct PageGroup {
    PFNPROPSHEETUI function = nullptr;
    PROPSHEETUI_INFO info{};
    std::vector<HPROPSHEETPAGE> pages;
    // Set before the DESTROY call, so that a CPSFUNC_SET_RESULT made during it does not call the
    // function again.
    bool destroying = false;
};

// The groups whose CommonPropertySheetUIW call is still running. Each lives on that call's stack,
// so a handle is good only while its address is in this set.
struct LiveGroups {
    std::mutex lock;
    std::unordered_set<PageGroup*> groups;
};
LiveGroups& Groups() {
    static LiveGroups* groups = new LiveGroups;  // outlives every static destructor
    return *groups;
}

PageGroup* FindGroup(HANDLE handle) {
    // The cast pointer is only compared with the set here and is not dereferenced unless found.
    auto* group = static_cast<PageGroup*>(handle);
    LiveGroups& live = Groups();
    std::lock_guard<std::mutex> guard(live.lock);
    return live.groups.count(group) ? group : nullptr;
}

LONG CallReason(PageGroup& group, WORD reason, LPARAM lParam) {
    // The same info goes to the function for each reason, so a Result it stores there lasts until
    // the end of the call.
    group.info.Reason = reason;
    return group.function(&group.info, lParam);
}

LONG_PTR AddPage(PageGroup& group, HPROPSHEETPAGE page) {
    // This also catches a failed CreatePropertySheetPageW, whose null page gives the caller 0.
    if (!page || !FindPropertySheetPage(page)) return 0;
    group.pages.push_back(page);
    return reinterpret_cast<LONG_PTR>(page);
}

LONG_PTR ComPropSheet(HANDLE handle, UINT function, LPARAM lParam1, LPARAM lParam2) {
    PageGroup* group = FindGroup(handle);
    if (!group) return 0;
    switch (function) {
        case CPSFUNC_ADD_HPROPSHEETPAGE:
            return AddPage(*group, reinterpret_cast<HPROPSHEETPAGE>(lParam1));
        case CPSFUNC_ADD_PROPSHEETPAGEW:
            return AddPage(*group, CreatePropertySheetPageW(reinterpret_cast<const PROPSHEETPAGEW*>(lParam1)));
        case CPSFUNC_GET_PAGECOUNT:
            return static_cast<LONG_PTR>(group->pages.size());
        case CPSFUNC_SET_RESULT:
            // The result reaches the group's function unless it is being destroyed.
            if (!group->destroying) {
                SETRESULT_INFO result{sizeof(SETRESULT_INFO), 0, reinterpret_cast<HANDLE>(lParam1), lParam2};
                CallReason(*group, PROPSHEETUI_REASON_SET_RESULT, reinterpret_cast<LPARAM>(&result));
            }
            return 1;
    }
    return 0;
}

// Shows the group's pages; PropertySheetW's answer.
INT_PTR ShowPages(PageGroup& group, HWND owner, const PROPSHEETUI_INFO_HEADER& infoHeader) {
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = 0;
    if (infoHeader.Flags & PSUIHDRF_NOAPPLYNOW) header.dwFlags |= PSH_NOAPPLYNOW;
    if (infoHeader.Flags & PSUIHDRF_PROPTITLE) header.dwFlags |= PSH_PROPTITLE;
    header.hwndParent = owner;
    header.hInstance = infoHeader.hInst;
    header.pszCaption = infoHeader.pTitle;
    header.nPages = static_cast<UINT>(group.pages.size());
    // With PSH_PROPSHEETPAGE left out of the flags, PropertySheetW reads phpage as an array of
    // page handles.
    header.phpage = group.pages.data();
    return PropertySheetW(&header);
}

}  // namespace
}  // namespace tavl::platform

extern "C" LONG CommonPropertySheetUIW(HWND hWndOwner, PFNPROPSHEETUI pfnPropSheetUI, LPARAM lParam, DWORD* pResult) {
    using namespace tavl::platform;
    if (!pfnPropSheetUI) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERR_CPSUI_GETLASTERROR;
    }
    PageGroup group;
    group.function = pfnPropSheetUI;
    group.info = {sizeof(PROPSHEETUI_INFO), PROPSHEETUI_INFO_VERSION, PSUIINFO_UNICODE, PROPSHEETUI_REASON_INIT,
                  &group, ComPropSheet, lParam, 0, 0};
    {
        // Registered before the INIT call, because the function adds its pages through
        // ComPropSheet during it, and an unregistered handle gets 0.
        LiveGroups& live = Groups();
        std::lock_guard<std::mutex> guard(live.lock);
        live.groups.insert(&group);
    }
    // Has to run on each way out from here on, before group leaves the stack.
    auto forget = [&] {
        LiveGroups& live = Groups();
        std::lock_guard<std::mutex> guard(live.lock);
        live.groups.erase(&group);
    };

    if (CallReason(group, PROPSHEETUI_REASON_INIT, lParam) < 0) {
        // These pages never reached PropertySheetW, so they are released here. The function gets
        // no DESTROY call on this path, and *pResult is not written.
        for (HPROPSHEETPAGE page : group.pages) ReleasePropertySheetPage(page);
        forget();
        return CPSUI_CANCEL;
    }
    PROPSHEETUI_INFO_HEADER infoHeader{};
    infoHeader.cbSize = sizeof infoHeader;
    infoHeader.hWndParent = hWndOwner;
    // The function may fill in the title, instance and flags that ShowPages reads.
    CallReason(group, PROPSHEETUI_REASON_GET_INFO_HEADER, reinterpret_cast<LPARAM>(&infoHeader));

    const bool hasPages = !group.pages.empty();
    // -1 stands for a sheet that could not be shown; with no pages it ends as ERROR_INVALID_DATA.
    const INT_PTR shown = hasPages ? ShowPages(group, hWndOwner, infoHeader) : -1;
    group.destroying = true;
    CallReason(group, PROPSHEETUI_REASON_DESTROY, shown >= 0 ? TRUE : FALSE);
    forget();
    // Read after the DESTROY call, so a Result the function stores at that point still reaches the
    // caller.
    if (pResult) *pResult = static_cast<DWORD>(group.info.Result);
    if (shown < 0) {
        SetLastError(hasPages ? GetLastError() : ERROR_INVALID_DATA);
        return ERR_CPSUI_GETLASTERROR;
    }
    if (shown == ID_PSREBOOTSYSTEM) return CPSUI_REBOOTSYSTEM;
    if (shown == ID_PSRESTARTWINDOWS) return CPSUI_RESTARTWINDOWS;
    // Any other non-negative answer ends here, 0 included, so CPSUI_OK alone does not tell that
    // changes were saved.
    return CPSUI_OK;
}
