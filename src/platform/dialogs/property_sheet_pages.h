// The page objects behind HPROPSHEETPAGE: the caller's page description, copied.
#pragma once

#include <vector>

#include "platform/dialogs/prsht.h"

namespace tavl::platform {

class PropertySheetPage {
public:
    // The description as the caller gave it (dwSize bytes, at least sizeof(PROPSHEETPAGEW) kept).
    explicit PropertySheetPage(const PROPSHEETPAGEW& page);
    PROPSHEETPAGEW& Description() { return *reinterpret_cast<PROPSHEETPAGEW*>(bytes_.data()); }
    HPROPSHEETPAGE Handle() { return reinterpret_cast<HPROPSHEETPAGE>(this); }
    // Calls the page's callback (PSP_USECALLBACK) with message; 1 when it has none.
    UINT Callback(UINT message);

private:
    std::vector<BYTE> bytes_;
};

// The live page behind a handle; null for anything else.
PropertySheetPage* FindPropertySheetPage(HPROPSHEETPAGE handle);
// Runs the page's PSPCB_RELEASE callback and frees it.
void ReleasePropertySheetPage(HPROPSHEETPAGE handle);

}  // namespace tavl::platform
