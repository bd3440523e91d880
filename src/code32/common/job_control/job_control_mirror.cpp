// The job values mirrored in printer data under their field names, and emptied without the library.
#include "common/context/printer_context.h"
#include "common/job_control/job_control.h"
#include "common/job_control/job_control_items.h"
#include "common/job_control/job_control_steps.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_store/setting_store_item.h"
#include "common/system/protected_printer_data.h"

namespace tavl {
namespace {

// The setting of a row that is mirrored and emptied: every row but the driver facts.
SettingItem* MirroredSetting(PrinterContext* context, const JobControlItem& row) {
    // The type decides here, not a zero setting number: driver version and display language have
    // settings 1084 and 169, and without this test ClearJobControlItems would overwrite them.
    return IsDriverFact(row.type) ? nullptr : FindSettingItem(context, row.settingId);
}

// The field name is the key the value is stored under, so a secret without one is neither read nor
// written.
bool HasFieldName(const SettingItem* item) { return item->fieldName && item->fieldName[0]; }

// A secret setting read from its protected value; the setting keeps its value when there is none.
void LoadSecret(PrinterContext* context, SettingItem* item) {
    // The size comes from the setting's own type word, not the row's bufferBytes, so the block
    // matches the field it is written to.
    const uint16_t size = GetTypeWordSize(item->typeWord);
    MemoryBlock<BYTE[]> field = AllocArrayBlock<BYTE>(size);
    if (!field || !HasFieldName(item)) return;
    if (ReadProtectedPrinterData(context->printer, item->fieldName, field.get(), size) == ERROR_SUCCESS) {
        // The value parameter carries the address of the text, cast to an integer.
        WriteItemValue(context, item, reinterpret_cast<LONG_PTR>(field.get()));
    }
    // Wiped after a failed read too, since part of the secret may already have been placed in the
    // block.
    WipeBytes(field.get(), size);
}

void SaveSecret(PrinterContext* context, SettingItem* item) {
    // Reads the field in place, so no temporary copy of the secret has to be wiped.
    const BYTE* field = GetItemAddress(context, item);
    if (field == nullptr || !HasFieldName(item)) return;
    WriteProtectedPrinterData(context->printer, item->fieldName, field, GetTypeWordSize(item->typeWord));
}

}  // namespace

// Secret rows go through protected printer data and the others through the plain field-name read.
// The result is 0 even when a row could not be read.
uint32_t LoadJobControlItemsFromPrinterData(PrinterContext* context, uint32_t mask) {
    if (!CanExchange(context)) return 0;
    ForEachMaskedItem(EffectiveJobMask(context, mask), [&](const JobControlItem& row) {
        SettingItem* item = MirroredSetting(context, row);
        // Returning from the lambda skips this row alone; the walk goes on to the next.
        if (item == nullptr) return;
        if (row.secret) {
            LoadSecret(context, item);
        } else {
            ReadSettingByFieldName(context->printer, context, item);
        }
    });
    return 0;
}

uint32_t SaveJobControlItemsToPrinterData(PrinterContext* context, uint32_t mask) {
    if (!CanExchange(context)) return 0;
    // Must pick the protected or plain path by the same secret flag as the load, or a saved value
    // would not be found again.
    ForEachMaskedItem(EffectiveJobMask(context, mask), [&](const JobControlItem& row) {
        SettingItem* item = MirroredSetting(context, row);
        if (item == nullptr) return;
        if (row.secret) {
            SaveSecret(context, item);
        } else {
            WriteSettingByFieldName(context->printer, context, item);
        }
    });
    return 0;
}

// Changes the settings alone, calling neither the library nor printer data. The fax line becomes 0
// here, whereas PutJobControlItem's reset mode gives it the compiled default.
void ClearJobControlItems(PrinterContext* context, uint32_t mask) {
    if (!CanExchange(context)) return;
    ForEachMaskedItem(EffectiveJobMask(context, mask), [&](const JobControlItem& row) {
        SettingItem* item = MirroredSetting(context, row);
        if (item == nullptr) return;
        // The fax line is the one numeric setting left once driver facts are skipped; the
        // remaining rows hold text.
        if (row.type == kJobItemFaxLine) {
            WriteItemValue(context, item, 0);
        } else {
            SetItemText(context, item, u"");
        }
    });
}

}  // namespace tavl
