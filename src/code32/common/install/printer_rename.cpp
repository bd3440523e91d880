// Noticing a printer's new name and moving its per-name state.
#include "common/install/printer_rename.h"

#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/files/folder_paths.h"
#include "common/ini/ini_access.h"
#include "common/install/install_defaults.h"
#include "common/install/install_needs.h"
#include "common/install/install_records.h"
#include "common/install/bundle_files.h"
#include "common/settings_files/user_list_files.h"
#include "common/system/printer_data.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "common/system/spooler_queries.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {

namespace {

constexpr WCHAR kDeviceCacheIni[] = u"TV22J171.ini";
// The most of a section a rename carries over: 61,440 bytes.
constexpr DWORD kSectionCopyChars = 30720;

// Escaped copies of two section names.
struct SectionNames {
    WCHAR oldSection[kIniSectionChars];
    WCHAR newSection[kIniSectionChars];
    SectionNames(const WCHAR* oldName, const WCHAR* newName) {
        WideCopyN(oldSection, kIniSectionChars, oldName);
        WideCopyN(newSection, kIniSectionChars, newName);
        EscapeIniSectionName(oldSection);
        EscapeIniSectionName(newSection);
    }
};

// The whole section oldName of file (as "key=value" strings, at most kSectionCopyChars); empty
// when it cannot be read.
MemoryBlock<WCHAR[]> ReadWholeSection(const WCHAR* file, const WCHAR* section) {
    MemoryBlock<WCHAR[]> text = AllocArrayBlock<WCHAR>(kSectionCopyChars);
    if (text && GetPrivateProfileSectionW(section, text.get(), kSectionCopyChars, file) == 0) text.reset();
    return text;
}

// The whole section oldName of file written as newName when the read returned something.
void CopyIniSection(const WCHAR* file, const WCHAR* oldName, const WCHAR* newName) {
    if (file == nullptr || file[0] == 0) return;
    const SectionNames names(oldName, newName);
    MemoryBlock<WCHAR[]> text = ReadWholeSection(file, names.oldSection);
    if (text) WritePrivateProfileSectionW(names.newSection, text.get(), file);
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, file);
}

// Each key of section oldName that newName lacks is added to newName; nothing is removed, so the
// user's lists under the old name survive whatever the new name already holds.
void AddMissingKeys(const WCHAR* file, const WCHAR* oldName, const WCHAR* newName) {
    if (file == nullptr || file[0] == 0) return;
    const SectionNames names(oldName, newName);
    MemoryBlock<WCHAR[]> text = ReadWholeSection(file, names.oldSection);
    if (!text) return;
    for (WCHAR* entry = text.get(); *entry != 0; entry += WideLength(entry) + 1) {
        WCHAR* separator = const_cast<WCHAR*>(WideFindChar(entry, u'='));
        if (separator == nullptr || separator == entry) continue;
        *separator = 0;
        WCHAR probe[2];
        const bool present = GetPrivateProfileStringW(names.newSection, entry, u"\x01", probe, 2, file) != 1 ||
                             probe[0] != 1;
        if (!present) WritePrivateProfileStringW(names.newSection, entry, separator + 1, file);
        *separator = u'=';
    }
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, file);
}

// Raises the machine-scope bit of the context's access word for its lifetime.
class MachineScope {
public:
    explicit MachineScope(PrinterContext* context) : area_(*context->workArea), saved_(area_.accessWord) {
        area_.accessWord |= kAccessMachineScope;
    }
    ~MachineScope() { area_.accessWord = saved_; }
    MachineScope(const MachineScope&) = delete;
    MachineScope& operator=(const MachineScope&) = delete;

private:
    ContextWorkArea& area_;
    uint32_t saved_;
};

}  // namespace

BOOL HandlePrinterRename(PrinterContext* context) {
    if (context == nullptr || context->workArea == nullptr || IsRemotePrinter(context)) return FALSE;
    WCHAR newName[kNameSlotChars] = {};
    WideCopyN(newName, kNameSlotChars, GetPrinterName(context));
    WCHAR oldName[kNameSlotChars] = {};
    const bool known = LoadPrinterNameValue(context->printer, oldName, context);
    oldName[kNameSlotChars - 1] = 0;
    if (known && WideCompareNoCase(oldName, newName) == 0) return FALSE;

    const bool hadOldName = known && oldName[0] != 0;
    // The user's lists live in the settings INI of the context's own scope (per user or machine).
    if (hadOldName) AddMissingKeys(GetSettingsIniPath(context), oldName, newName);
    {
        MachineScope scope(context);
        SyncPrinterIniKeys(context, 0, nullptr);
        if (hadOldName) {
            WCHAR cacheIni[kPathChars] = {};
            MakeMachineSettingsPath(cacheIni, kPathChars, kDeviceCacheIni, context);
            CopyIniSection(cacheIni, oldName, newName);
            AddMissingKeys(GetSettingsIniPath(context), oldName, newName);
        }
        ApplyModelDefaultBundle(kInstallFill, kInstallEventRename, context);
        RepairUserFreeSizesAndStamps(context);
        SaveCommonModuleValues(newName, context);
    }
    if (!WriteInstallRecord(context->printer, kInstallTypeFull, kRecordMachine)) return FALSE;
    StorePrinterNameValue(context->printer);
    StoreDriverNameValue(context->printer);
    return TRUE;
}

}  // namespace tavl
