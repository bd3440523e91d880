// The printer-level settings kept across the maintenance dialog's Refresh.
#include "ui2k/presets/kept_printer_items.h"

#include "common/context/printer_context.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "common/settings_store/setting_filters.h"
#include "ui2k/presets/preset_state.h"

namespace tavl {
namespace kept_printer_parts {
namespace {

// A printer-level setting with an option value: a number or a bit, never a text.
bool KeepsOptionValue(const SettingItem& row) {
    // Rows that aren't printer-level are refused before their type word is looked at.
    if (!IsPrinterLevelItem(&row)) return false;
    const uint8_t type = GetTypeWordValueType(row.typeWord);
    return (type >= kValueS8 && type <= kValueU32) || IsBitValueType(type);
}

}  // namespace
}  // namespace kept_printer_parts

void KeepPrinterItems(PrinterContext* context, PresetModuleState* state) {
    if (!state) return;
    // Clearing first restarts the count at 0, so a second call replaces the earlier values instead
    // of adding to them.
    ForgetKeptPrinterItems(state);
    const SettingItemTable* table = context->settingItems;
    // A null table keeps nothing, and rows beyond the first kMaxKeptPrinterItems matches are left
    // out.
    for (int16_t i = 0; table && i < table->count && state->keptCount < kMaxKeptPrinterItems; ++i) {
        const SettingItem& row = table->rows[i];
        if (!kept_printer_parts::KeepsOptionValue(row)) continue;
        // The row's index is kept, not its setting id. The value's bits survive the unsigned cast:
        // -1 is held as 0xFFFFFFFF and cast back to -1 on restore.
        state->kept[state->keptCount++] = {static_cast<uint32_t>(i),
                                           static_cast<uint32_t>(GetItemOptionValue(context, row.settingId))};
    }
    // Set even when no row matched, so the restore then returns true without writing anything.
    state->keptValid = 1;
}

bool RestoreKeptPrinterItems(PrinterContext* context, PresetModuleState* state) {
    if (!state || !state->keptValid) return false;
    const SettingItemTable* table = context->settingItems;
    for (uint32_t i = 0; table && i < state->keptCount; ++i) {
        const KeptPrinterItem& item = state->kept[i];
        // An index past the end of the present table is skipped.
        if (item.index >= static_cast<uint32_t>(table->count)) continue;
        SetItemOptionValue(context, table->rows[item.index].settingId, static_cast<int32_t>(item.optionValue));
    }
    // The values are written back once: a second call finds keptValid at 0 and returns false.
    ForgetKeptPrinterItems(state);
    return true;
}

void ForgetKeptPrinterItems(PresetModuleState* state) {
    if (!state) return;
    state->keptValid = 0;
    state->keptCount = 0;
}

}  // namespace tavl
