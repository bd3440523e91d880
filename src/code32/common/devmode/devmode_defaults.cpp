// Building the device mode of a context: creation, compiled defaults and the printer's default.
#include "common/devmode/devmode_defaults.h"

#include <cstring>

#include "common/devmode/devmode_conversion.h"
#include "common/devmode/devmode_merge.h"
#include "common/devmode/devmode_header.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_printer_default.h"
#include "common/devmode/devmode_steps.h"
#include "common/devmode/item_value_check.h"
#include "common/devmode/public_field_defaults.h"
#include "common/devmode/setting_handlers.h"
#include "common/devmode/dm_state_flags.h"
#include "common/library_variant/library_variant.h"
#include "common/model_image/model_image.h"
#include "common/resources/languages.h"
#include "common/model_tables/model_option_rules.h"
#include "common/model_tables/model_record.h"
#include "common/context/printer_context.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings_store/font_list_store.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"

namespace tavl {

using namespace devmode;

namespace {

// The compiled preset numbers count from 119; the device mode keeps them from 0.
constexpr uint32_t kPresetNumberBase = 119;
// Rows from this position on are the extended and printer-level settings (ids from 639).
constexpr int kFirstExtendedRow = 638;
constexpr size_t kFontFaceChars = 64;

constexpr int kKindAlternate = 3;  // takes the stored default only when it matches exactly
constexpr int kKindInstall = 1;
constexpr int kDefaultingMode = 1;

bool IsFontListSetting(uint16_t id) { return id >= kFontListSettingIds.first && id <= kFontListSettingIds.last; }

// The kind of the setting's compiled item (its block bits only); 0 when the model does not describe
// the setting.
uint16_t CompiledItemKind(const PrinterContext* context, uint16_t id) {
    if (!context || !context->modelImage) return 0;
    const ImageRecord item = ModelImageView(context->modelImage).FindImageItem(id);
    return item ? static_cast<uint16_t>(item.U16(image::item::kKind) & image::kind::kBlockMask) : 0;
}

// A compiled default is a number. A text setting takes it as the resource string it names, except
// that a String item's number is its length word, which names no text: that field is left empty.
// Either way a text field never receives the number as the address of its bytes.
void WriteTextDefault(PrinterContext* context, SettingItem& row, uint32_t compiled) {
    if ((CompiledItemKind(context, row.settingId) & 0xFF) == image::kind::kString) {
        SetItemText(context, &row, u"");
    } else {
        SetItemFromDescription(context, row.settingId, compiled);
    }
}

// The preset number counts from 0 in the device mode; a model that does not describe it gives 0.
LONG_PTR PresetNumberDefault(PrinterContext* context, uint32_t compiled) {
    if (CompiledItemKind(context, kSettingPresetNo) == 0) return 0;
    return static_cast<LONG_PTR>(compiled) - kPresetNumberBase;
}

template <typename Visit>
void ForEachSettingRow(PrinterContext* context, Visit&& visit) {
    const SettingItemTable* table = context ? context->settingItems : nullptr;
    if (!table || !table->rows) return;
    for (int index = 0; index < table->count; ++index) visit(index, table->rows[index]);
}

void SetLanguageItems(PrinterContext* context, uint16_t language) {
    SetItemValue(context, kSettingLanguageId, language);
    SetItemValue(context, kSettingDspLanguageId, language);
}

void SetFontFaceItems(PrinterContext* context) {
    WCHAR face[kFontFaceChars] = {};
    GetDefaultFontFace(context, face);
    face[kFontFaceChars - 1] = 0;
    for (uint16_t id : {kSettingHfFontName, kSettingCopyProtectFont}) SetItemText(context, FindSettingItem(context, id), face);
}

// The walk over a handler table; separate from the table so that the walk can be tested alone.
void RunItemHandlerRows(PrinterContext* context, int mode, const DevModeSettingHandler* rows) {
    if (!rows) return;
    for (uint16_t id = kFirstHandledSettingId; id <= kLastHandledSettingId; ++id) {
        const DevModeSettingHandler& row = rows[id - kFirstHandledSettingId];
        SettingItem* item = FindSettingItem(context, id);
        const LONG_PTR value = ReadItemValue(context, item);
        if (CheckAndRepairItemValue(id, value, context) == kSettingNotNamedByModel && row.handler) {
            row.handler(id, value, item, row.param, mode, context);
        }
    }
}

}  // namespace

DriverDevMode* CreateContextDevMode(PrinterContext* context, uint16_t kind) {
    if (!context) return nullptr;
    DriverDevModeBlock buffer = AllocDriverDevMode();
    if (!buffer) return nullptr;
    const ScopedContextDevMode building(context, buffer.get());
    if (TakePrinterDefaultDevMode(context) && kind != kKindAlternate) {
        // The stored device mode carries the section starts and state bytes of whoever wrote it.
        SetPrivateSectionOffsets(buffer.get());
        RemeasureDmStateFlags(context, 0);
        // The libraries without a user interface take the stored extended settings as they are.
        if (!GetLibraryVariant().keepsAdoptedExtendedItems) ResetExtendedItemsToDefaults(context);
        if (kind == kKindInstall) SyncDerivedItems(buffer.get(), context, kDefaultingMode);
    } else {
        BuildDefaultDevMode(context);
        AdoptPrinterDefaultDevMode(context);
    }
    return buffer.release();
}

void BuildDefaultDevMode(PrinterContext* context) {
    DriverDevMode* devmode = GetContextDevMode(context);
    if (!devmode) return;
    // The whole private part is rebuilt: bytes of no setting (alignment, the reserved block) must
    // not keep what a refused device mode left there.
    std::memset(GetPrivatePart(devmode), 0, GetPrivateDevModeSize());
    ResetItemsToCompiledDefaults(context);
    SetDriverVersionItem(context);
    PrepareDevModeFields(devmode, 1, context);
    SetPrivateDefaults(devmode, context);
    // The resolution pair follows the print quality by the model's rule, as every later merge makes
    // it do: the driver's own device mode merged back then comes out as it went in.
    ApplyResolutionRules(context, GetItemValue(context, kSettingPrintQuality));
    InitDmStateFlags(context);
    SetLanguageItems(context, GetHelpFileLanguage(context));
}

void ResetItemsToCompiledDefaults(PrinterContext* context) {
    DriverDevMode* devmode = GetContextDevMode(context);
    if (!devmode) return;
    StampPrivateHeader(devmode, context);
    // The language comes first: the text defaults below are loaded from its resource DLL.
    SetLanguageItems(context, GetLibraryVariant().compiledLanguageFromHelpFile ? GetHelpFileLanguage(context)
                                                                                : GetDriverHelpLanguage(context));
    ForEachSettingRow(context, [context](int, SettingItem& row) {
        const uint16_t id = row.settingId;
        if (IsFontListSetting(id) || id == kSettingLanguageId || id == kSettingDspLanguageId) return;
        const uint32_t compiled = GetImageItemDefault(context, id);
        if (id == kSettingPresetNo) {
            WriteItemOptionValue(context, &row, PresetNumberDefault(context, compiled));
        } else if (!HoldsNumber(row)) {
            WriteTextDefault(context, row, compiled);
        } else {
            SetItemFromDescription(context, id, compiled);
        }
    });
    SetFontFaceItems(context);
}

void ResetExtendedItemsToDefaults(PrinterContext* context) {
    ForEachSettingRow(context, [context](int index, SettingItem& row) {
        if (index >= kFirstExtendedRow && GetTypeWordSection(row.typeWord) == kSectionExtendedItems) {
            ResetItemToDefault(context, &row);
        }
    });
    SetDriverVersionItem(context);
}

void SetDriverVersionItem(PrinterContext* context) {
    const ModelRecord* model = context ? context->modelRecord : nullptr;
    if (!model || !model->fileVersion) return;
    SetItemText(context, FindSettingItem(context, kSettingDriverVersion), model->fileVersion);
}

void SetPrivateDefaults(DriverDevMode* devmode, PrinterContext* context) {
    DefaultUnusedItems(devmode, context, kDefaultingMode);
    SyncDerivedItems(devmode, context, kDefaultingMode);
    InitCrossDriverBlock(context);
}

void ResetItemToDefault(PrinterContext* context, SettingItem* item) {
    if (!item) return;
    const uint32_t compiled = GetImageItemDefault(context, item->settingId);
    if (HoldsNumber(*item)) {
        WriteItemOptionValue(context, item, compiled);
    } else {
        WriteTextDefault(context, *item, compiled);
    }
}

int AdoptPrinterDefaultDevMode(PrinterContext* context) {
    DriverDevMode* devmode = GetContextDevMode(context);
    if (!devmode) return 0;
    const PrinterDefaultDevMode stored(context);
    const DEVMODEW* own = GetPublicDevMode(devmode);
    // Only a stored device mode of exactly this layout is read at all: the header checks read the
    // private part, which a shorter one would not hold.
    if (!stored.HasDriverSizes()) return 0;
    const DEVMODEW* source = stored.Get();
    if (own->dmSize != source->dmSize || own->dmDriverExtra != source->dmDriverExtra ||
        source->dmDriverVersion == 0 || own->dmDriverVersion != source->dmDriverVersion) {
        return 0;
    }
    if (!IsValidPrivateDevMode(reinterpret_cast<const DriverDevMode*>(source))) return 0;
    const uint8_t noPermission = GetNoPermissionFlag(context);
    std::memcpy(devmode->bytes, source, GetFullDevModeSize());
    SetPrivateSectionOffsets(devmode);
    RemeasureDmStateFlags(context, noPermission);
    return 1;
}

void RunItemHandlerTable(PrinterContext* context, DriverDevMode* devmode, int mode) {
    if (!context) return;
    const ScopedContextDevMode working(context, devmode ? devmode : context->devMode);
    RunItemHandlerRows(context, mode, GetDevModeSettingHandlerTable());
}

void DefaultUnusedItems(DriverDevMode* devmode, PrinterContext* context, int mode) {
    RunItemHandlerTable(context, devmode, mode);
}

}  // namespace tavl
