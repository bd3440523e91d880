// The handler kinds of the per-setting handler table.
#include "common/devmode/setting_handlers.h"

#include "common/context/printer_context.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/public_field_validators.h"
#include "common/model_tables/value_lists.h"
#include "common/model_tables/context_template.h"
#include "common/model_tables/model_record.h"
#include "common/resources/languages.h"
#include "common/settings/display_units.h"
#include "common/settings/paper_codes.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings_files/preset_list.h"

namespace tavl {
namespace {

// Margins reach at most 50.0 mm (in 0.1 mm display units).
constexpr uint32_t kMetricDisplayUnits = 1;
constexpr int32_t kMaximumMargin = 500;

constexpr int kKept = 1;
constexpr int kWritten = 0;

// The keep test passes after a merge only; otherwise the value is written.
int KeepOrWrite(bool keep, int mode, PrinterContext* context, SettingItem* item, LONG_PTR written) {
    if (mode == kHandlerAfterMerge && keep) return kKept;
    WriteItemValue(context, item, written);
    return kWritten;
}

const ModelRecord* ModelOf(const PrinterContext* context) { return context ? context->modelRecord : nullptr; }

}  // namespace

int WriteParamHandler(uint16_t id, LONG_PTR, SettingItem* item, uint32_t param, int, PrinterContext* context) {
    const ModelRecord* model = ModelOf(context);
    const LONG_PTR written = id == kSettingTavlVersion ? (model ? model->defaultTavlVersion : 0) : param;
    WriteItemValue(context, item, written);
    return kWritten;
}

int KeepListedHandler(uint16_t id, LONG_PTR value, SettingItem* item, uint32_t param, int mode,
                      PrinterContext* context) {
    return KeepOrWrite(IsValueInItemList(id, value), mode, context, item, param);
}

int KeepModelClassHandler(uint16_t, LONG_PTR value, SettingItem* item, uint32_t, int mode, PrinterContext* context) {
    const ModelRecord* own = GetTemplateModelRecord();
    if (mode == kHandlerAfterMerge && own && value == own->modelClass) return kKept;
    const ModelRecord* model = ModelOf(context);
    if (!model) return kWritten;
    WriteItemValue(context, item, model->modelClass);
    return kWritten;
}

int KeepPresetNumberHandler(uint16_t, LONG_PTR value, SettingItem* item, uint32_t param, int mode,
                            PrinterContext* context) {
    const auto number = static_cast<uint32_t>(value);
    const bool named = number <= kLastPresetNumber || (number & 0xFF) == kNoPresetSelected;
    return KeepOrWrite(named, mode, context, item, param);
}

int KeepResolutionHandler(uint16_t id, LONG_PTR value, SettingItem* item, uint32_t, int mode,
                          PrinterContext* context) {
    if (mode == kHandlerAfterMerge && IsValueInItemList(id, value)) return kKept;
    const DriverDevMode* devmode = GetContextDevMode(context);
    const LONG_PTR quality = devmode ? GetPublicDevMode(devmode)->dmPrintQuality : 0;
    const ModelRecord* model = ModelOf(context);
    LONG_PTR written = quality;
    if (!devmode || !ValidateDmPrintQuality(quality, context)) {
        if (!model) return kWritten;
        written = id == kSettingDstResolutionH ? model->defaultResolutionH : model->defaultResolutionW;
    }
    WriteItemValue(context, item, written);
    return kWritten;
}

int KeepOutputPaperHandler(uint16_t, LONG_PTR value, SettingItem* item, uint32_t param, int mode,
                           PrinterContext* context) {
    return KeepOrWrite(IsStandardPaperCode(value) || IsSameSizeOutputPaper(value), mode, context, item, param);
}

int KeepAlwaysInMode2Handler(uint16_t, LONG_PTR, SettingItem* item, uint32_t param, int mode, PrinterContext* context) {
    return KeepOrWrite(true, mode, context, item, param);
}

template <int32_t Low, int32_t High, RangeSign Sign>
int KeepRangeHandler(uint16_t, LONG_PTR value, SettingItem* item, uint32_t param, int mode, PrinterContext* context) {
    bool inRange = false;
    if constexpr (Sign == RangeSign::Unsigned) {
        const auto number = static_cast<uint32_t>(value);
        inRange = number >= static_cast<uint32_t>(Low) && number <= static_cast<uint32_t>(High);
    } else {
        const auto number = static_cast<int32_t>(value);
        inRange = number >= Low && number <= High;
    }
    return KeepOrWrite(inRange, mode, context, item, param);
}
template int KeepRangeHandler<20, 400, RangeSign::Unsigned>(uint16_t, LONG_PTR, SettingItem*, uint32_t, int,
                                                             PrinterContext*);
template int KeepRangeHandler<6, 100, RangeSign::Unsigned>(uint16_t, LONG_PTR, SettingItem*, uint32_t, int,
                                                            PrinterContext*);
template int KeepRangeHandler<-50, 50, RangeSign::Signed>(uint16_t, LONG_PTR, SettingItem*, uint32_t, int,
                                                           PrinterContext*);
template int KeepRangeHandler<1, 9, RangeSign::Signed>(uint16_t, LONG_PTR, SettingItem*, uint32_t, int,
                                                        PrinterContext*);
template int KeepRangeHandler<1, 99, RangeSign::Signed>(uint16_t, LONG_PTR, SettingItem*, uint32_t, int,
                                                         PrinterContext*);

int KeepMarginHandler(uint16_t, LONG_PTR value, SettingItem* item, uint32_t param, int mode, PrinterContext* context) {
    const auto resolution = static_cast<int32_t>(GetItemValue(context, kSettingDstResolutionW));
    const auto limit = static_cast<uint32_t>(DisplayToDeviceUnits(kMetricDisplayUnits, kMaximumMargin, resolution));
    return KeepOrWrite(static_cast<uint32_t>(value) <= limit, mode, context, item, param);
}

int KeepInputTrayHandler(uint16_t, LONG_PTR value, SettingItem* item, uint32_t param, int mode,
                         PrinterContext* context) {
    return KeepOrWrite(IsDefaultSourceCode(value), mode, context, item, param);
}

int KeepLanguageHandler(uint16_t id, LONG_PTR value, SettingItem* item, uint32_t, int mode, PrinterContext* context) {
    if (mode == kHandlerAfterMerge && IsKnownLanguageIndex(static_cast<uint32_t>(value))) return kKept;
    if (mode == kHandlerDefaulting && id == kSettingDspLanguageId) {
        WriteItemValue(context, item, GetItemOptionValue(context, kSettingLanguageId));
        return kWritten;
    }
    const ModelRecord* model = ModelOf(context);
    if (!model) return kWritten;
    WriteItemValue(context, item, id == kSettingDspLanguageId ? model->defaultDspLanguageId : model->defaultLanguageId);
    return kWritten;
}

int KeepListedModelDefaultHandler(uint16_t id, LONG_PTR value, SettingItem* item, uint32_t, int mode,
                                  PrinterContext* context) {
    if (mode == kHandlerAfterMerge && IsValueInItemList(id, value)) return kKept;
    const ModelRecord* model = ModelOf(context);
    if (!model) return kWritten;
    WriteItemValue(context, item, id == kSettingExtPrintArea ? model->defaultExtPrintArea : model->defaultDspUnit);
    return kWritten;
}

int NoWriteHandler(uint16_t, LONG_PTR, SettingItem*, uint32_t, int, PrinterContext*) { return kKept; }
int IgnoreHandler(uint16_t, LONG_PTR, SettingItem*, uint32_t, int, PrinterContext*) { return kWritten; }

}  // namespace tavl
