// CreatePropertySheetPageW and DestroyPropertySheetPage: page objects and the set of live ones.
#include "dialogs/property_sheet_pages.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "platform/base/kernel32.h"

namespace tavl::platform {
namespace {

// A page description larger than this is no page description.
constexpr DWORD kMaxPageSize = 4096;

struct LivePages {
    std::mutex lock;
    std::unordered_set<PropertySheetPage*> pages;
};
LivePages& Pages() {
    static LivePages* pages = new LivePages;  // outlives every static destructor
    return *pages;
}

}  // namespace

PropertySheetPage::PropertySheetPage(const PROPSHEETPAGEW& page)
    : bytes_(std::max<size_t>(page.dwSize, sizeof(PROPSHEETPAGEW)), 0) {
    std::memcpy(bytes_.data(), &page, page.dwSize);
}

UINT PropertySheetPage::Callback(UINT message) {
    PROPSHEETPAGEW& page = Description();
    if (!(page.dwFlags & PSP_USECALLBACK) || !page.pfnCallback) return 1;
    return page.pfnCallback(nullptr, message, &page);
}

PropertySheetPage* FindPropertySheetPage(HPROPSHEETPAGE handle) {
    auto* page = reinterpret_cast<PropertySheetPage*>(handle);
    LivePages& live = Pages();
    std::lock_guard<std::mutex> guard(live.lock);
    return live.pages.count(page) ? page : nullptr;
}

void ReleasePropertySheetPage(HPROPSHEETPAGE handle) {
    PropertySheetPage* page = FindPropertySheetPage(handle);
    if (!page) return;
    {
        LivePages& live = Pages();
        std::lock_guard<std::mutex> guard(live.lock);
        live.pages.erase(page);
    }
    page->Callback(PSPCB_RELEASE);
    delete page;
}

}  // namespace tavl::platform

extern "C" {

HPROPSHEETPAGE CreatePropertySheetPageW(const PROPSHEETPAGEW* page) {
    using namespace tavl::platform;
    if (!page || page->dwSize < PROPSHEETPAGEW_V1_SIZE || page->dwSize > kMaxPageSize || !page->pszTemplate ||
        (page->dwFlags & PSP_DLGINDIRECT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* made = new PropertySheetPage(*page);
    {
        LivePages& live = Pages();
        std::lock_guard<std::mutex> guard(live.lock);
        live.pages.insert(made);
    }
    made->Callback(PSPCB_ADDREF);
    return made->Handle();
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page) {
    using namespace tavl::platform;
    if (!FindPropertySheetPage(page)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    ReleasePropertySheetPage(page);
    return TRUE;
}

}  // extern "C"
