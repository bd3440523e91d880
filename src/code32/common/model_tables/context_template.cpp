// The static printer-context template and the model record of this model.
//
// The template only lends its tables to contexts that clone them. The tables live in read-only
// storage, so the template's non-const table pointers are views of const rows: a stray write through
// the template faults instead of silently changing every later context.
#include "common/model_tables/context_template.h"

#include "common/model_tables/message_table.h"
#include "common/model_tables/option_names.h"
#include "common/model_tables/page_table.h"
#include "common/settings/setting_catalogue.h"

namespace tavl {
namespace {

constexpr ModelRecord kModelRecord{
    .specVersion = 0x401,
    .driverVersion = 0x400,
    .settingsIniName = u"TVK7K170.ini",
    .outputPluginName = u"TVK7J123.DLL",
    .defaultFields = 0x7f03,
    .maximumCopies = 999,
    .landscapeRotation = 90,
    .defaultResolution = 600,
    .defaultOrientation = 1,
    .defaultPaperSize = 9,
    .defaultPaperLength = 0,
    .defaultPaperWidth = 0,
    .defaultScale = 100,
    .defaultCopies = 1,
    .defaultDefaultSource = 7,
    .defaultPrintQuality = 600,
    .defaultColor = 2,
    .defaultDuplex = 1,
    .defaultYResolution = 600,
    .defaultTTOption = 3,
    .defaultCollate = 0,
    .defaultFormName = u"A4",
    .defaultICMMethod = 1,
    .defaultICMIntent = 1,
    .defaultMediaType = 1,
    .defaultDitherType = 1,
    .scaleLimits = {1, 1000},
    .copiesLimits = {1, 999},
    .privateTag = {'p', 'r', 'i', 'v'},
    .devModeVersion = 317,
    .modelClass = 195,
    .driverType = 0,
    .defaultResolutionW = 600,
    .defaultResolutionH = 600,
    .defaultLanguageId = 0,
    .defaultDspLanguageId = 0,
    .defaultDspUnit = 0,
    .defaultExtPrintArea = 0,
    .defaultTavlVersion = 16,
    .firstVersionText = u"01.00",
    .secondVersionText = u"01.00",
    .defaultDriverLanguageText = u"JP",
    .modelIniName = u"TVK7K172.ini",
    .commonModuleDllName = u"TV22J140.dll",
    .applicationDllName = u"tavlexc.DLL",
    .modelDatabaseDllName = u"KJ717dat.dll",
    .fileVersion = u"2.23",
    .settingsFileVersion = 317,
    .customWidthLimits = {4250, 10204},
    .customLengthLimits = {6600, 61200},
    .packageInstallerIniName = u"TVINSTKJ.INI",
};

}  // namespace

// Built on first use, so a caller from another file's static initialisation finds it ready.
const PrinterContext& GetContextTemplate() {
    static const SettingItemTable settingItems{static_cast<int16_t>(kSettingItemCount),
                                               const_cast<SettingItem*>(GetSettingCatalogue().data())};
    static const PageTable pages{static_cast<int16_t>(kPageCount), const_cast<PageRecord*>(GetPageRows())};
    static const ContextWorkArea workArea{};
    // The device mode stays null: no context adopts the template's, and its size belongs to the
    // device mode's own layout.
    static const PrinterContext context{
        .printer = nullptr,
        .driverHandle = nullptr,
        .currentPageId = 0,
        .settingItems = const_cast<SettingItemTable*>(&settingItems),
        .pages = const_cast<PageTable*>(&pages),
        .optionKeys = &GetOptionKeyTable(),
        .optionValues = &GetOptionValueTable(),
        .messages = &GetMessageTable(),
        .modelRecord = const_cast<ModelRecord*>(&kModelRecord),
        .devMode = nullptr,
        .modelImage = nullptr,
        .workArea = const_cast<ContextWorkArea*>(&workArea),
        .languageResourceDll = nullptr,
        .bitmapResourceDll = nullptr,
        .languageResourceCode = nullptr,
        .retiredLanguageDll = nullptr,
    };
    return context;
}

const ModelRecord* GetTemplateModelRecord() { return &kModelRecord; }

}  // namespace tavl
