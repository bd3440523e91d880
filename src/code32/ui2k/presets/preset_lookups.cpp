// The preset look-ups the page dialogs call.
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "platform/base/wide_string.h"
#include "ui2k/controls/controls_needs.h"
#include "ui2k/pages/page_messages.h"
#include "ui2k/pages/pages_needs.h"
#include "ui2k/presets/preset_entries.h"

namespace tavl {
// Overloads of the preset entry functions that add what a dialog needs: the preset in use as the
// preferred match (option 121 gives index 2), a message to the page about a duplicate, and a copy
// limited to the caller's buffer.
int FindPresetByName(PrinterContext* context, const WCHAR* name) {
    return FindPresetByName(context, name, static_cast<int>(GetItemOptionValue(context, kSettingPresetNo) - kFirstPresetOption));
}

int SelectDuplicatePreset(PrinterContext* context, HWND page) {
    const int duplicate = FindDuplicatePresetName(context, page, -1);
    // Posted rather than sent, so the page handles it after the current message has returned.
    if (duplicate >= 0 && page) PostMessageW(page, ui::kSelectDuplicatePreset, static_cast<WPARAM>(duplicate), 0);
    return duplicate;
}

void ReadPresetListEntry(PrinterContext* context, ControlRecord*, int index, int part, WCHAR* buffer, size_t capacity) {
    if (!buffer || capacity == 0) return;
    buffer[0] = 0;
    if (part < 0 || part > static_cast<int>(PresetPart::Comment)) return;
    // The inner overload fills kPresetValueChars characters, which the caller's buffer may not
    // hold.
    WCHAR value[kPresetValueChars];
    ReadPresetListEntry(context, index, static_cast<PresetPart>(part), value);
    WideCopyN(buffer, capacity, value);
}

}  // namespace tavl
