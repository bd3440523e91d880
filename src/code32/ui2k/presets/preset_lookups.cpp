// The preset look-ups the page dialogs call.
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "ui2k/pages/page_messages.h"
#include "ui2k/pages/pages_needs.h"
#include "ui2k/presets/preset_entries.h"

namespace tavl {
int FindPresetByName(PrinterContext* context, const WCHAR* name) {
    return FindPresetByName(context, name, static_cast<int>(GetItemOptionValue(context, kSettingPresetNo) - kFirstPresetOption));
}

int SelectDuplicatePreset(PrinterContext* context, HWND page) {
    const int duplicate = FindDuplicatePresetName(context, page, -1);
    if (duplicate >= 0 && page) PostMessageW(page, ui::kSelectDuplicatePreset, static_cast<WPARAM>(duplicate), 0);
    return duplicate;
}

}  // namespace tavl
