// The change marks of the context's settings, which the page layout reads and clears.
#include "ui2k/change/setting_changes.h"

#include "common/context/printer_context.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "ui2k/change/page_change.h"

namespace tavl {

// Keeps the change marks in the low two bits of each setting row's state, leaving the other bits
// alone. The loops here go through this span, which is empty when there is no table, so they then
// do nothing.
std::span<SettingItem> SettingRows(PrinterContext* context) {
    if (!context || !context->settingItems || !context->settingItems->rows || context->settingItems->count <= 0)
        return {};
    return {context->settingItems->rows, static_cast<size_t>(context->settingItems->count)};
}

// Either mark bit counts as changed, and a null row counts as unchanged.
bool IsSettingChanged(const SettingItem* row) { return row && (row->state & kSettingChangeMask) != 0; }

bool IsSettingChanged(PrinterContext* context, uint16_t id) { return IsSettingChanged(FindSettingItem(context, id)); }

void ClearSettingChange(SettingItem* row) {
    if (row) row->state = static_cast<uint16_t>(row->state & ~kSettingChangeMask);
}

void MarkEverySettingChanged(PrinterContext* context) {
    // The old mark is cleared before the new one is set: state 0x12 becomes 0x10, then 0x11, not
    // 0x13.
    for (SettingItem& row : SettingRows(context))
        row.state = static_cast<uint16_t>((row.state & ~kSettingChangeMask) | kSettingChanged);
}

int HasChangedSettingItems(PrinterContext* context) {
    for (const SettingItem& row : SettingRows(context)) {
        if (IsSettingChanged(&row)) return 1;
    }
    return 0;
}

int ClearItemChangeStates(PrinterContext* context) {
    const std::span<SettingItem> rows = SettingRows(context);
    for (SettingItem& row : rows) ClearSettingChange(&row);
    // Counts all rows, not just those that were marked.
    return static_cast<int>(rows.size());
}

}  // namespace tavl
