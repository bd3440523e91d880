// Repairs after a driver upgrade: connections and per-user settings.
#include "common/install/install_state_sync.h"

#include <algorithm>

#include "common/availability/print_notification.h"
#include "common/base/owned_handles.h"
#include "common/base/path_pieces.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_conversion.h"
#include "common/feature_modules/model_feature_hooks.h"
#include "common/files/file_ops.h"
#include "common/files/settings_folders.h"
#include "common/ini/ini_access.h"
#include "common/install/install_needs.h"
#include "common/install/install_records.h"
#include "common/install/printer_install.h"
#include "common/install/renamed_section.h"
#include "common/install/renamed_user_settings.h"
#include "common/install/safe_file_copy.h"
#include "common/install/unfinished_install.h"
#include "common/paper/user_list_sections.h"
#include "common/resources/languages.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/quality_list.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "common/system/settings_mutex.h"
#include "common/system/spooler_queries.h"
#include "common/system/system_tests.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {

namespace {

constexpr WCHAR kPresetCountKey[] = u"Count";
constexpr WCHAR kQualityCountKey[] = u"QualityCount";
constexpr WCHAR kTstVersionKey[] = u"TstVersion";
constexpr INT kTstVersionAbsent = 0xFFFF;
// The most list entries a migration walks.
constexpr int kListEntryLimit = 256;
constexpr int kDecisionReinstall = 2;
// The name a user's section of another printer is set aside under, followed by its mark.
constexpr WCHAR kAsidePrefix[] = u"DrvAside ";
// What a user's first copy of the machine settings INI takes of one section, and of all: a
// printer's section of saved settings holds some 24 KB, a list entry's far less. A larger section
// is none the driver wrote, and the whole copy stays far below the bound of an INI file however
// large the shared file, which every user may write, has grown.
constexpr DWORD kMostCopiedSectionChars = 128 * 1024;
constexpr size_t kMostFirstCopyChars = 1024 * 1024;
constexpr WCHAR kPrinterInformationSection[] = u"PrinterInformation";
// The file a first copy is made in before it takes the user's INI's place.
constexpr WCHAR kFirstCopySuffix[] = u".new";

// The folder part of a path (without its last backslash) into folder.
void FolderOf(const WCHAR* path, WCHAR (&folder)[kPathChars]) {
    WideCopyN(folder, kPathChars, path);
    WCHAR* name = FindFileNamePart(folder);
    if (name > folder) name[-1] = 0;
}

// Creates each level of a folder path below its drive.
void CreateFolderLevels(const WCHAR* folder) {
    WCHAR partial[kPathChars] = {};
    WideCopyN(partial, kPathChars, folder);
    for (WCHAR* c = partial + 3; *c != 0; ++c) {
        if (*c != u'\\') continue;
        *c = 0;
        CreateFolder(partial);
        *c = u'\\';
    }
    CreateFolder(partial);
}

using MakeListKey = WCHAR* (*)(WCHAR* buffer, int n);

WCHAR* MakePresetPathKey(WCHAR* buffer, int n) { return MakePresetKey(buffer, n, PresetKeyKind::Path); }

// Each listed file of the machine's list copied into the user's folder; with rewriteEntries the
// user's entry names the copy, once the copy is in place.
void MigrateList(const WCHAR* machineIni, const WCHAR* userIni, const WCHAR* section, const WCHAR* userFolder,
                 const WCHAR* countKey, MakeListKey makeKey, bool rewriteEntries) {
    int count = ReadIniInt(section, countKey, 0, machineIni);
    if (count > kListEntryLimit) count = kListEntryLimit;
    for (int i = 0; i < count; ++i) {
        WCHAR key[kPresetKeyChars];
        makeKey(key, i);
        WCHAR source[kPathChars] = {};
        if (ReadIniString(section, key, u"", source, kPathChars, machineIni) == 0) continue;
        WCHAR target[kPathChars] = {};
        WideCopyN(target, kPathChars, userFolder);
        const WCHAR* name = FindFileNamePart(source);
        if (WideLength(target) + 1 + WideLength(name) >= kPathChars) continue;
        WideAppend(target, kPathChars, u"\\");
        WideAppend(target, kPathChars, name);
        const bool inPlace = rewriteEntries ? ReplaceFileWithCopy(target, source)
                                            : (FileExists(target) || ReplaceFileWithCopy(target, source));
        if (inPlace && rewriteEntries) WriteIniString(section, key, target, userIni);
    }
}

bool HoldsUserLists(const WCHAR* userIni, const WCHAR* section) {
    return FileExists(userIni) &&
           (ReadIniInt(section, kPresetCountKey, 0, userIni) > 0 || ReadIniInt(section, kQualityCountKey, 0, userIni) > 0);
}

// The decision of a reinstall in state 2 from "TstVersion" of the user's settings INI and the
// machine's; -1 when either lacks it. The machine's is the model INI's in the driver folder, which
// the install and each repair copy into the machine settings INI: that copy, which every user may
// write, decides nothing about a user's own settings.
int DecideByTstVersion(HANDLE printer, PrinterContext* context) {
    SettingsLock lock;
    WCHAR userIni[kPathChars] = {};
    BuildSettingsIniPath(userIni, kPathChars, 1, printer);
    const WCHAR* language = GetFileLanguageSection(context);
    const INT user = ReadIniInt(language, kTstVersionKey, kTstVersionAbsent, userIni);
    const INT machine = ReadIniInt(language, kTstVersionKey, kTstVersionAbsent, GetModelIniPath(context));
    if (user == kTstVersionAbsent || machine == kTstVersionAbsent) return -1;
    return CompareSettingsVersion(static_cast<uint32_t>(user), static_cast<uint32_t>(machine));
}

// A first copy of the machine settings INI carries, in each language section that holds one, the
// model INI's "TstVersion" (none where the model INI has none), as the install copies it there:
// not the shared file's, which every user may write.
void TakeModelTstVersions(HANDLE printer, const WCHAR* userIni) {
    WCHAR modelIni[kPathChars] = {};
    CopyModelIniPath(printer, modelIni);
    for (const LanguageRow* row = GetLanguageTable(); row->code != nullptr; ++row) {
        WCHAR probe[8] = {};
        if (ReadIniString(row->code, kTstVersionKey, u"", probe, 8, userIni) == 0) continue;
        WCHAR version[16] = {};
        const bool kept = modelIni[0] != 0 && ReadIniString(row->code, kTstVersionKey, u"", version, 16, modelIni) > 0;
        WriteIniString(row->code, kTstVersionKey, kept ? version : nullptr, userIni);
    }
}

// Copies one section (its name as the file has it) of a user's first copy from the machine settings
// INI, when it holds lines, fits kMostCopiedSectionChars and what is left of the copy's budget.
// False when the section was left out or its write failed.
bool CopyFirstCopySection(const WCHAR* machineIni, const WCHAR* copy, const WCHAR* section, size_t* budget) {
    MemoryBlock<WCHAR[]> lines = AllocArrayBlock<WCHAR>(kMostCopiedSectionChars);
    if (!lines) return false;
    const DWORD length = GetPrivateProfileSectionW(section, lines.get(), kMostCopiedSectionChars, machineIni);
    if (length == 0 || length >= kMostCopiedSectionChars - 2 || length > *budget) return false;
    *budget -= length;
    return WriteWholeIniSection(copy, section, lines.get());
}

// The machine's lists into a user's first copy: each language's section with its custom sizes
// and stamps (as many as its counts name, at most kMostListEntries each), and the printer
// information.
void CopyMachineLists(const WCHAR* machineIni, const WCHAR* copy, size_t* budget) {
    for (const LanguageRow* row = GetLanguageTable(); row->code != nullptr; ++row) {
        if (!CopyFirstCopySection(machineIni, copy, row->code, budget)) continue;
        const struct {
            const WCHAR* countKey;
            const WCHAR* format;
        } lists[] = {{kFreeSizeCountKey, u"FreeSize%d%s"}, {kStampCountKey, u"Stamp%d%s"}};
        for (const auto& list : lists) {
            const INT count = std::min<INT>(ReadIniInt(row->code, list.countKey, 0, machineIni), kMostListEntries);
            for (INT i = 0; i < count; ++i) {
                WCHAR section[kSectionChars] = {};
                FormatWide(section, kSectionChars, list.format, i, row->code);
                CopyFirstCopySection(machineIni, copy, section, budget);
            }
        }
    }
    CopyFirstCopySection(machineIni, copy, kPrinterInformationSection, budget);
}

// A user's first copy of the machine settings INI takes only what the user's settings need of the
// shared file: the machine's lists and the printer's own section, when that carries the printer's
// mark (a section without a mark is an older driver's, kept as the printer's). Nothing of another
// printer or that another user put there; nothing at all from a file past the bound, which the
// driver refuses to read. Made beside the user's INI and moved over it whole. TRUE when the
// printer's section was taken; *made tells whether the user's INI is the copy now.
bool TakeFirstCopy(HANDLE printer, const WCHAR* machineIni, const WCHAR* userIni, const WCHAR* section,
                   bool* made) {
    *made = false;
    WCHAR copy[kPathChars] = {};
    WideCopyN(copy, kPathChars, userIni);
    if (WideLength(copy) + WideLength(kFirstCopySuffix) >= kPathChars) return false;
    WideAppend(copy, kPathChars, kFirstCopySuffix);
    DeleteFileForced(copy);

    bool printerTaken = false;
    uint64_t size = 0;
    if (ReadFileSize(machineIni, &size) && size <= kMaxIniFileBytes) {
        size_t budget = kMostFirstCopyChars;
        WCHAR escaped[kNameSlotChars] = {};
        WideCopyN(escaped, kNameSlotChars, section);
        EscapeIniSectionName(escaped);
        WCHAR printerMark[kInstallMarkChars] = {};
        WCHAR sectionMark[kInstallMarkChars] = {};
        const bool marked = ReadPrinterMark(printer, printerMark);
        ReadIniString(section, install_record_key::kDrvInstMark, u"", sectionMark, kInstallMarkChars, machineIni);
        if (!marked || sectionMark[0] == 0 || WideCompare(printerMark, sectionMark) == 0) {
            printerTaken = CopyFirstCopySection(machineIni, copy, escaped, &budget);
        }
        CopyMachineLists(machineIni, copy, &budget);
    }
    if (!FileExists(copy)) {
        // Nothing to take: the user's settings start empty.
        HANDLE created = CreateFileW(copy, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE) return false;
        CloseHandle(created);
    }
    if (FileExists(userIni)) ClearReadOnly(userIni);
    if (!MoveFileExW(copy, userIni, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileForced(copy);
        return false;
    }
    *made = true;
    return printerTaken;
}

// A connection brought to the driver's version once per version.
void SyncConnection(HANDLE printer) {
    WCHAR machineIni[kPathChars] = {};
    WCHAR section[kNameSlotChars] = {};
    if (!BuildSettingsIniPath(machineIni, kPathChars, 0, printer) || !CopyPrinterInfoName(printer, section)) return;
    WCHAR version[32] = {};
    ReadIniString(section, install_record_key::kDrvInstVersion, u"", version, 32, machineIni);
    if (WideCompareNoCase(version, GetInstalledDriverVersion()) == 0) return;
    PrinterContext* context = OpenPrinterContextEx(printer, printer, nullptr, uint16_t{kContextKindFull} | uint16_t{kOpenSkipAdminTest},
                                                   kAccessPropertySheets);
    if (context == nullptr) return;
    InstallModelFiles(context, kInstallKeep);
    RefreshUserLists(printer, context);
    RepairSettingsSecurity(context);
    ClosePrinterContext(context);
    WriteIniString(section, install_record_key::kDrvInstVersion, GetInstalledDriverVersion(), machineIni);
}

// The section of the printer's name in the user's settings INI is another printer's: it moves
// aside, under a name of its mark, where that printer finds it by its mark should it be one still
// there (a printer given this one's name back and forth).
void SetUserSectionAside(HANDLE printer) {
    WCHAR userIni[kPathChars] = {};
    WCHAR section[kNameSlotChars] = {};
    if (!BuildSettingsIniPath(userIni, kPathChars, 1, printer) || !CopyPrinterInfoName(printer, section)) return;
    SettingsLock lock;
    WCHAR mark[kInstallMarkChars] = {};
    ReadIniString(section, install_record_key::kDrvInstMark, u"", mark, kInstallMarkChars, userIni);
    const std::u16string aside = std::u16string(kAsidePrefix) + mark;
    WriteIniString(aside.c_str(), nullptr, nullptr, userIni);
    MoveSectionOver(userIni, section, aside.c_str());
}

}  // namespace

BOOL MigrateUserLists(HANDLE printer) {
    WCHAR userIni[kPathChars] = {};
    WCHAR machineIni[kPathChars] = {};
    WCHAR section[kNameSlotChars] = {};
    if (!BuildSettingsIniPath(userIni, kPathChars, 1, printer) ||
        !BuildSettingsIniPath(machineIni, kPathChars, 0, printer) || !CopyPrinterInfoName(printer, section)) {
        return FALSE;
    }
    WCHAR userFolder[kPathChars];
    FolderOf(userIni, userFolder);
    CreateFolderLevels(userFolder);

    const bool keepUserIni = HoldsUserLists(userIni, section);
    if (!keepUserIni) {
        bool made = false;
        const bool printerTaken = TakeFirstCopy(printer, machineIni, userIni, section, &made);
        if (!made) return FALSE;
        // Nothing of the printer's own could be taken: the user starts as one who never had a
        // section of the printer.
        if (!printerTaken) return ReinstallForUser(printer, kUserRecordMissing);
    }
    SettingsLock lock;
    MigrateList(machineIni, userIni, section, userFolder, kPresetCountKey, MakePresetPathKey, !keepUserIni);
    MigrateList(machineIni, userIni, section, userFolder, kQualityCountKey, MakeQualityKey, !keepUserIni);
    // The copy is the printer's: its mark is the printer's own, and its install record the one the
    // printer's data keeps, whatever the shared INI said.
    WCHAR mark[kInstallMarkChars] = {};
    if (ReadPrinterMark(printer, mark)) WriteIniString(section, install_record_key::kDrvInstMark, mark, userIni);
    if (!keepUserIni && !IsRemotePrinterHandle(printer)) CopyPrinterInstallRecord(printer, userIni, section);
    if (!keepUserIni) TakeModelTstVersions(printer, userIni);
    return TRUE;
}

BOOL ReinstallForUser(HANDLE printer, uint16_t state) {
    PrinterContext* context = OpenPrinterContextEx(
        printer, printer, nullptr, uint16_t{kContextKindFull} | uint16_t{kOpenNoMutex} | uint16_t{kOpenSkipAdminTest}, kAccessPropertySheets);
    if (context == nullptr) return FALSE;
    int decision = kDecisionReinstall;
    if (state == kUserNeedsReinstallIfOlder) {
        decision = DecideByTstVersion(printer, context);
        if (decision < 0) {
            ClosePrinterContext(context);
            return TRUE;
        }
    }
    SyncJobControlAtInstall(context);
    if (QueryModelFeature(context, kFeaturePrintNotification, nullptr) != 0) QueryPrintNotification(context, 1);
    if (decision == kDecisionReinstall) {
        if (!InstallPrinterSettings(printer, nullptr, kInstallUserReinstall)) {
            ClosePrinterContext(context);
            return FALSE;
        }
    } else {
        InstallModelFiles(context, kInstallKeep);
        if (decision == 1) RefreshUserLists(printer, context);
        CopyModelDefaultLists(printer, 0, 1, context);
    }
    BOOL result = WriteInstallRecord(printer, kInstallTypeFull, kRecordUser);
    if (result) RepairSettingsSecurity(context);
    ClosePrinterContext(context);
    return result;
}

BOOL SyncInstallState(HANDLE printer, int) {
    if (IsRemotePrinterHandle(printer)) SyncConnection(printer);
    // An install cut short is finished by the next open of a caller who may install the printer;
    // until then the other users' settings wait for it.
    if (IsInstallUnfinished(printer) && !FinishUnfinishedInstall(printer)) return WaitForUnfinishedInstall(printer);
    if (!IsPerUserSettingsMode(printer)) return TRUE;
    // A renamed printer's records are compared under its new name, where the user's settings go
    // first, once the rename is handled.
    if (FollowRenameInUserSettings(printer)) return TRUE;
    // A section the user made while the install was unfinished is rebuilt as the install gives it,
    // keeping what she saved in it.
    bool rebuilt = false;
    const BOOL rebuild = RebuildSectionOfUnfinishedInstall(printer, &rebuilt);
    if (rebuilt) return rebuild;
    uint16_t state = kUserRecordCurrent;
    if (!CompareInstallRecords(printer, &state)) return FALSE;
    switch (state) {
        case kUserNeedsMigration: return MigrateUserLists(printer);
        case kUserSectionOfOtherPrinter:
            // The user starts as one who never had a section of this printer; the section in the
            // way is not dropped on the word of a mark alone.
            SetUserSectionAside(printer);
            return ReinstallForUser(printer, kUserRecordMissing);
        case kUserNeedsReinstallIfOlder:
        case kUserNeedsReinstall:
        case kUserRecordMissing: return ReinstallForUser(printer, state);
        default: return TRUE;
    }
}

BOOL CheckInstallState(HANDLE printer) { return SyncInstallState(printer, 1); }

}  // namespace tavl
