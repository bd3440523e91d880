// The model database "zordb.ini".
#include "common/module_ini/model_database.h"

#include "common/context/printer_context.h"
#include "common/files/folder_paths.h"
#include "common/ini/ini_access.h"
#include "common/model_tables/model_record.h"
#include "common/module_ini/model_name.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

constexpr WCHAR kDatabaseFile[] = u"zordb.ini";
constexpr WCHAR kFamilySectionFormat[] = u"Models%d";
// The model INI is outside input: the family list is read over at most this many sections.
constexpr int kMostFamilySections = 256;

// One model's three values as the database should hold them.
struct ModelDatabaseEntry {
    WCHAR loadDll[kIniValueChars];
    WCHAR resDll[kIniValueChars];
    WCHAR version[kIniValueChars];
};

const WCHAR* ModelDatabaseDllName(const PrinterContext* context) {
    const ModelRecord* record = context->modelRecord;
    return record && record->modelDatabaseDllName ? record->modelDatabaseDllName : u"";
}

bool DatabasePath(WCHAR* path) {
    MakeWindowsFolderPath(path, kPathChars, kDatabaseFile);
    return path[0] != 0;
}

void WriteIfSet(const WCHAR* model, const WCHAR* key, const WCHAR* value, const WCHAR* database) {
    if (value[0]) WriteIniString(model, key, value, database);
}

void WriteEntry(const WCHAR* model, const ModelDatabaseEntry& entry, const WCHAR* database) {
    WriteIfSet(model, u"LoadDll", entry.loadDll, database);
    WriteIfSet(model, u"ResDll", entry.resDll, database);
    WriteIfSet(model, u"Version", entry.version, database);
}

// The entry's sources; the resource DLL is the model record's database DLL name.
void ReadExpectedEntry(PrinterContext* context, const WCHAR* model, ModelDatabaseEntry& entry) {
    ReadInstallDllValues(GetInstallIniPath(context), model, entry.loadDll, kIniValueChars, entry.version,
                         kIniValueChars);
    WideCopyN(entry.resDll, kIniValueChars, ModelDatabaseDllName(context));
}

// True when the database's entry of the model differs, ignoring case, from its sources.
bool IsEntryStale(PrinterContext* context, const WCHAR* model, const WCHAR* database) {
    ModelDatabaseEntry expected{};
    ModelDatabaseEntry stored{};
    ReadExpectedEntry(context, model, expected);
    ReadModelDatabaseValues(model, stored.loadDll, kIniValueChars, stored.resDll, kIniValueChars, stored.version,
                            kIniValueChars, database);
    return WideCompareNoCase(expected.loadDll, stored.loadDll) != 0 || WideCompareNoCase(expected.resDll, stored.resDll) != 0 ||
           WideCompareNoCase(expected.version, stored.version) != 0;
}

// The model name of family section index into the work area's model-name text; null when empty.
const WCHAR* ReadFamilyModel(PrinterContext* context, int index) {
    WCHAR section[32];
    FormatWide(section, 32, kFamilySectionFormat, index);
    WCHAR* name = context->workArea->modelName;
    ReadIniString(section, GetDriverName(context), u"", name,
                  static_cast<DWORD>(sizeof context->workArea->modelName / sizeof(WCHAR)), GetModelIniPath(context));
    SkipLeadingBlanks(name);
    return name[0] ? name : nullptr;
}

}  // namespace

void ReadInstallDllValues(const WCHAR* installIni, const WCHAR* model, WCHAR* loadDll, size_t loadDllChars,
                          WCHAR* version, size_t versionChars) {
    ReadIniString(model, u"LoadDll32", u"", loadDll, static_cast<DWORD>(loadDllChars), installIni);
    ReadIniString(model, u"Version32", u"", version, static_cast<DWORD>(versionChars), installIni);
}

void ReadModelDatabaseValues(const WCHAR* model, WCHAR* loadDll, size_t loadDllChars, WCHAR* resDll,
                             size_t resDllChars, WCHAR* version, size_t versionChars, const WCHAR* zordbPath) {
    ReadIniString(model, u"LoadDll", u"", loadDll, static_cast<DWORD>(loadDllChars), zordbPath);
    ReadIniString(model, u"ResDll", u"", resDll, static_cast<DWORD>(resDllChars), zordbPath);
    ReadIniString(model, u"Version", u"", version, static_cast<DWORD>(versionChars), zordbPath);
}

BOOL WriteAllModelDatabaseEntries(PrinterContext* context) {
    if (!HasWorkArea(context)) return FALSE;
    WCHAR database[kPathChars] = {};
    const bool canWrite = DatabasePath(database) && ModelDatabaseDllName(context)[0];
    for (int i = 1; i <= kMostFamilySections; ++i) {
        const WCHAR* model = ReadFamilyModel(context, i);
        if (!model) return i == 1 ? FALSE : TRUE;
        if (!canWrite) continue;
        ModelDatabaseEntry entry{};
        ReadInstallDllValues(GetInstallIniPath(context), model, entry.loadDll, kIniValueChars, entry.version,
                             kIniValueChars);
        ReadIniString(model, u"ResDll", u"", entry.resDll, kIniValueChars, GetModelIniPath(context));
        WriteEntry(model, entry, database);
    }
    return TRUE;
}

BOOL WriteModelDatabaseEntry(PrinterContext* context) {
    if (!HasWorkArea(context)) return FALSE;
    if (WriteAllModelDatabaseEntries(context)) return TRUE;
    const WCHAR* model = GetModelName(context);
    if (!model) return FALSE;
    WCHAR database[kPathChars] = {};
    if (!DatabasePath(database) || !ModelDatabaseDllName(context)[0]) return TRUE;
    ModelDatabaseEntry entry{};
    ReadExpectedEntry(context, model, entry);
    WriteEntry(model, entry, database);
    return TRUE;
}

BOOL IsModelDatabaseCurrent(PrinterContext* context) {
    if (!HasWorkArea(context)) return FALSE;
    WCHAR database[kPathChars] = {};
    DatabasePath(database);
    for (int i = 1; i <= kMostFamilySections; ++i) {
        const WCHAR* model = ReadFamilyModel(context, i);
        if (!model) return i == 1 ? FALSE : TRUE;
        // Once one entry is stale this one and every later one are rewritten, which writing the
        // whole family does in one pass.
        if (IsEntryStale(context, model, database)) {
            WriteModelDatabaseEntry(context);
            return TRUE;
        }
    }
    return TRUE;
}

BOOL UpdateModelDatabase(PrinterContext* context) {
    if (!HasWorkArea(context)) return FALSE;
    if (IsModelDatabaseCurrent(context)) return TRUE;
    const WCHAR* model = GetModelName(context);
    if (!model) return FALSE;
    WCHAR database[kPathChars] = {};
    DatabasePath(database);
    if (IsEntryStale(context, model, database)) WriteModelDatabaseEntry(context);
    return TRUE;
}

}  // namespace tavl
