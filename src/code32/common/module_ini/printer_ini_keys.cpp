// Copying the per-printer keys into the settings INI.
#include "common/module_ini/printer_ini_keys.h"

#include "common/context/printer_context.h"
#include "common/ini/ini_access.h"
#include "common/settings_files/user_list_files.h"
#include "common/settings_store/setting_persistence.h"
#include "common/system/printer_data.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "common/system/system_tests.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Fills the printer's section of the settings INI from a fixed key table in which each row names
// the source of its value. Mode 1 writes the bundle path row and returns; the other modes walk the
// table, copy the model INI rows, set the preset marker, and finish by saving the document
// settings. Paths and section names come from the context, so it must have a work area before
// anything is read.
enum class KeySource {
    ModelIni,     // the same key of the model INI's language section
    BundlePath,   // the bundle path the caller gives
    PresetRefresh,  // "1", or printer data "PresetRefresh"
};

struct PrinterIniKey {
    const WCHAR* key;
    KeySource source;
};

constexpr PrinterIniKey kPrinterIniKeys[] = {
    {u"MergeKey", KeySource::ModelIni},
    {u"MergeSubKey", KeySource::ModelIni},
    {u"MergeFilePath", KeySource::ModelIni},
    {u"MergeFileName", KeySource::ModelIni},
    {u"DrvDefJobMergeFileName", KeySource::ModelIni},
    {u"DrvDefJobMergeFileExt", KeySource::ModelIni},
    {u"DrvDefJobMergePath", KeySource::ModelIni},
    {u"APIJobMergeFileName", KeySource::ModelIni},
    {u"APIJobMergePath", KeySource::ModelIni},
    {u"APIUseFlag", KeySource::ModelIni},
    {u"DriverJobMergeFileName", KeySource::ModelIni},
    {u"DriverJobMergePath", KeySource::ModelIni},
    {u"SAVEPrnMethod", KeySource::ModelIni},
    {u"SAVEACT_FILEMERGEPRINT", KeySource::ModelIni},
    {u"APIAPLName", KeySource::ModelIni},
    {u"APIAPLInfo", KeySource::ModelIni},
    {u"DefaultTst", KeySource::BundlePath},
    {u"PresetRefresh", KeySource::PresetRefresh},
};
// Sixteen model INI rows, one bundle path row and one preset row; a key added to the table needs
// this number raised too.
static_assert(sizeof kPrinterIniKeys / sizeof kPrinterIniKeys[0] == 18);

// The one key whose model INI name carries the operating system's suffix.
constexpr WCHAR kMergePathKey[] = u"DrvDefJobMergePath";

bool IsSet(const WCHAR* text) { return text && text[0]; }

// The model INI's name of a key.
void ModelIniKey(const WCHAR* key, WCHAR* name, size_t capacity) {
    WideCopyN(name, capacity, key);
    // "DrvDefJobMergePath" is looked up as "DrvDefJobMergePath2k" or "DrvDefJobMergePathnt". The
    // suffix applies to the lookup alone: the settings INI keeps the plain key.
    if (WideCompare(key, kMergePathKey) == 0) WideAppend(name, capacity, IsWindows2000OrLater() ? u"2k" : u"nt");
}

bool PresetRefreshInPrinterData(PrinterContext* context) {
    uint32_t value = 0;
    // The value counts only after a successful read, so missing printer data gives the same answer
    // as a stored 0.
    return ReadPrinterDataValue(context->printer, &value, sizeof value, u"PresetRefresh") && value != 0;
}

void CopyModelIniKey(PrinterContext* context, const WCHAR* key, int mode, const WCHAR* section,
                     const WCHAR* settingsIni) {
    WCHAR name[64];
    ModelIniKey(key, name, 64);
    WCHAR value[kIniValueChars] = {};
    ReadIniString(GetLanguageSection(context), name, u"", value, kIniValueChars, GetModelIniPath(context));
    // In mode 2 a key with a value in the model INI keeps whatever the printer's section holds,
    // and an empty one goes on to be written as empty text. In mode 0 both are written.
    if (mode == kSyncUserLists && value[0]) return;
    WriteIniString(section, key, value, settingsIni);
}

}  // namespace

BOOL SyncPrinterIniKeys(PrinterContext* context, int mode, const WCHAR* bundlePath) {
    if (!context || !context->workArea) return FALSE;
    const WCHAR* settingsIni = GetSettingsIniPath(context);
    const WCHAR* printerName = GetPrinterName(context);
    if (!IsSet(settingsIni) || !IsSet(printerName)) return FALSE;
    const WCHAR* section = GetPrinterSection(context);
    if (mode == kSyncBundleName) {
        if (!IsSet(bundlePath)) return FALSE;
        for (const PrinterIniKey& row : kPrinterIniKeys) {
            if (row.source == KeySource::BundlePath) WriteIniString(section, row.key, bundlePath, settingsIni);
        }
        return TRUE;
    }
    // Tested after the mode 1 branch because the bundle path needs no language section, while the
    // model INI lookups below do.
    if (!IsSet(GetLanguageSection(context))) return FALSE;
    for (const PrinterIniKey& row : kPrinterIniKeys) {
        switch (row.source) {
        case KeySource::ModelIni:
            CopyModelIniKey(context, row.key, mode, section, settingsIni);
            break;
        case KeySource::PresetRefresh: {
            // Mode 2 decides this without reading printer data, so the marker becomes "1" whatever
            // is stored there.
            const bool refreshed = mode == kSyncUserLists || PresetRefreshInPrinterData(context);
            WriteIniString(section, row.key, refreshed ? u"1" : u"0", settingsIni);
            break;
        }
        // The bundle path belongs to mode 1; here its key keeps its present value and the
        // bundlePath argument is ignored.
        case KeySource::BundlePath:
            break;
        }
    }
    SaveDocumentSettings(context->printer, context);
    return TRUE;
}

}  // namespace tavl
