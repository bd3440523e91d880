// The user's presets in the per-printer settings INI.

#include "common/settings_files/preset_list.h"

#include "common/base/load_status.h"
#include "common/base/path_pieces.h"
#include "common/context/printer_context.h"
#include "common/devmode/public_field_sync.h"
#include "common/devmode/user_list_index.h"
#include "common/files/file_ops.h"
#include "common/files/folder_paths.h"
#include "common/library_variant/library_variant.h"
#include "common/ini/ini_access.h"
#include "common/paper/free_size_entries.h"
#include "common/paper/free_size_records.h"
#include "common/paper/stamp_entries.h"
#include "common/resources/driver_messages.h"
#include "common/settings/paper_codes.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_files/devmode_stack.h"
#include "common/settings_files/preset_keep.h"
#include "common/settings_files/printer_section_stand_in.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/settings_files/user_list_files.h"
#include "common/system/printer_identity.h"
#include "platform/windows/user32.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Applies, saves and maintains the user's presets, whose list entries name a settings file, a name
// and a comment. An apply first tries the kept bytes of the entry, then its file, then entry 0's
// file; the outcome of a load comes back through the context's load status, not a return value.
// After a load the name and comment are taken from the list, the stamp is checked against the
// stamp list, and only then is the result kept for the next apply. Code that changes the list or a
// preset file must drop the kept buffers, or a later apply would bring back old settings.
constexpr size_t kPresetNameChars = 37;
constexpr size_t kPresetCommentChars = 513;
constexpr size_t kReadonlyChars = 16;
inline constexpr WCHAR kKeyPresetCount[] = u"Count";

// The three keys of one entry, formed together so that its path, name and comment stay matched.
// The longest in use, "PresetList15Comment", has 19 characters and fits kPresetKeyChars.
struct PresetKeys {
    WCHAR path[kPresetKeyChars];
    WCHAR name[kPresetKeyChars];
    WCHAR comment[kPresetKeyChars];
};

// The name and comment keys of an entry key: the key followed by "Name" and "Comment".
PresetKeys PresetKeysOf(const WCHAR* key) {
    PresetKeys keys{};
    WideCopyN(keys.path, kPresetKeyChars, key);
    FormatWide(keys.name, kPresetKeyChars, u"%sName", key);
    FormatWide(keys.comment, kPresetKeyChars, u"%sComment", key);
    return keys;
}

void SetTextSetting(PrinterContext* context, uint16_t id, const WCHAR* text) {
    SetItemText(context, FindSettingItem(context, id), text);
}

// wdmPresetName and wdmPresetComment from the entry's own keys.
void ApplyPresetTexts(PrinterContext* context, const PresetKeys& keys) {
    WCHAR name[kPresetNameChars] = {};
    WCHAR comment[kPresetCommentChars] = {};
    ReadListValue(context, keys.name, name, kPresetNameChars);
    ReadListValue(context, keys.comment, comment, kPresetCommentChars);
    SetTextSetting(context, kSettingPresetName, name);
    SetTextSetting(context, kSettingPresetComment, comment);
}

// A stamp the preset names is applied again when the list still has it, else the stamp is off.
void CheckPresetStamp(PrinterContext* context) {
    const LONG_PTR stamp = GetItemValue(context, kSettingWatermarkId);
    // Stamp ids count from 0, so with three stamps listed id 2 passes, while id 3 falls through
    // and turns the stamp off with id 0.
    if (GetItemValue(context, kSettingWatermarkOn) != 0 && stamp < GetStampCount(context)) {
        const LONG_PTR kind = GetItemValue(context, kSettingWatermarkKind);
        // With any other kind the stamp stays switched on with its settings as loaded, and
        // ApplyStamp is not called.
        if (kind >= 1 && kind <= 3) {
            ApplyStamp(context, static_cast<int>(stamp));
            // Written again after ApplyStamp, so the id ends as the preset had it whatever that
            // call left there.
            SetItemValue(context, kSettingWatermarkId, stamp);
        }
        return;
    }
    SetItemValue(context, kSettingWatermarkOn, 0);
    SetItemValue(context, kSettingWatermarkId, 0);
}

void ReadEntryPath(PrinterContext* context, int n, WCHAR* path) {
    WCHAR key[kPresetKeyChars];
    ReadListEntryPath(context, MakePresetKey(key, n, PresetKeyKind::Path), path);
}

bool IsListIndex(int n) { return n >= 0 && n < kPresetListLimit; }

}  // namespace

WCHAR* MakePresetKey(WCHAR* buffer, int n, PresetKeyKind kind) {
    // Indexed by the value of PresetKeyKind, so the order here must follow the enum. Kind Name
    // with n 3 gives "PresetList3Name".
    static constexpr const WCHAR* kFormats[] = {u"PresetList%d", u"PresetList%dName", u"PresetList%dComment"};
    FormatWide(buffer, kPresetKeyChars, kFormats[static_cast<int>(kind)], n);
    return buffer;
}

int GetPresetCount(PrinterContext* context) { return ReadListCount(context, kKeyPresetCount); }

BYTE* GetPresetNameField(PrinterContext* context) {
    return GetItemAddress(context, FindSettingItem(context, kSettingPresetName));
}

BYTE* GetPresetCommentField(PrinterContext* context) {
    return GetItemAddress(context, FindSettingItem(context, kSettingPresetComment));
}

BOOL ApplyPreset(PrinterContext* context, const WCHAR* key) {
    // When the entry has a buffer, neither the list nor the file is read.
    if (KeepPresetItems(context, key, kPresetKeepRestore)) return TRUE;
    const PresetKeys keys = PresetKeysOf(key);
    WCHAR path[kListPathChars] = {};
    ReadListEntryPath(context, keys.path, path);
    // Only the path is borrowed from entry 0. The keys remain the entry's own, so its name,
    // comment and buffer do too.
    if (path[0] == 0) ReadEntryPath(context, 0, path);
    // The status is compared after the load, so one left by an earlier transfer would make this
    // preset count as refused.
    SetLoadStatus(context, kTransferDone);
    LoadSettingsFile(context->printer, path, kPartPreset | kPartQuiet, context);

    const uint32_t status = GetLoadStatus(context);
    const bool refused = status != kTransferDone;
    if (status == kTransferHeld && !GetLibraryVariant().plainPresetApply) {
        // The file is there but could not be read for now (another program holds it open): nothing
        // was read, so the settings and the entry stay as they were and the user may choose the
        // preset again once the file is free. Only a missing file or one that is not a settings
        // file loses its entry below.
        ShowSystemErrorMessage(context, ERROR_SHARING_VIOLATION, context->workArea->ownerWindow);
        return FALSE;
    }
    // A file held by another program reaches this branch too, since the test above leaves this
    // variant out. The entry keeps its path in the list here, even for a refused file.
    if (GetLibraryVariant().plainPresetApply) {
        // No user to tell: a refused file falls back to nothing, and the preset's name and comment
        // stay as they were.
        CheckPresetStamp(context);
        KeepPresetItems(context, key, kPresetKeepKeep);
        NotifySettingsReplaced(context);
        return TRUE;
    }
    // The warning names the file that was refused, not preset 0's that stands in for it.
    WCHAR refusedPath[kListPathChars] = {};
    if (refused) {
        // Taken before path is filled again with entry 0's file.
        WideCopyN(refusedPath, kListPathChars, path);
        // The entry no longer names its file; preset 0 stands in for it.
        WriteListValue(context, keys.path, u"");
        // Cleared a second time so that the refusal does not remain as the status of the load of
        // entry 0's file.
        SetLoadStatus(context, kTransferDone);
        ReadEntryPath(context, 0, path);
        LoadSettingsFile(context->printer, path, kPartPreset, context);
    }
    ApplyPresetTexts(context, keys);
    CheckPresetStamp(context);
    // Kept under the entry's own key even when entry 0's file stood in, so the next apply of this
    // key restores these settings without a load or a second warning.
    KeepPresetItems(context, key, kPresetKeepKeep);
    if (refused) {
        ShowWarningWithText(context, context->workArea->ownerWindow, kMessageSettingsFileRefused, refusedPath);
    }
    NotifySettingsReplaced(context);
    return TRUE;
}

BOOL ApplyPresetByIndex(PrinterContext* context, int n) {
    // The number for no selected preset, 255, ends here as well: the settings stay, and outside
    // the plain variant the name and comment are emptied.
    if (!IsListIndex(n)) {
        if (GetLibraryVariant().plainPresetApply) return FALSE;
        SetTextSetting(context, kSettingPresetName, u"");
        SetTextSetting(context, kSettingPresetComment, u"");
        return FALSE;
    }
    WCHAR key[kPresetKeyChars];
    return ApplyPreset(context, MakePresetKey(key, n, PresetKeyKind::Path));
}

void ApplyPresetDefaults(PrinterContext* context, int n) {
    if (!IsListIndex(n)) return;
    WCHAR key[kPresetKeyChars];
    MakePresetKey(key, n, PresetKeyKind::Path);
    WCHAR path[kListPathChars] = {};
    ReadListEntryPath(context, key, path);
    // Unlike ApplyPreset, an empty entry does not fall back to entry 0, because the companion's
    // name is derived from the entry's own file name.
    if (path[0] == 0) return;
    WCHAR name[kListPathChars] = {};
    WCHAR defaults[kPathChars] = {};
    // Only the file name is carried over, since the companion is looked for in the machine
    // settings folder: "a.tsr" in any folder leads to "a.tsd" there.
    if (!ReplaceFileExtension(name, FindFileNamePart(path), u"tsd")) return;
    MakeMachineSettingsPath(defaults, kPathChars, name, context);
    if (defaults[0] == 0 || !FileExists(defaults)) return;
    if (KeepPresetItems(context, key, kPresetKeepRestore)) return;
    {
        PrinterSectionStandIn standIn(context);
        standIn.Replace(GetLanguageSection(context));
        LoadSettingsFile(context->printer, defaults, kPartPreset | kPartQuiet, context);
    }
    ApplyPresetTexts(context, PresetKeysOf(key));
    CheckPresetStamp(context);
    KeepPresetItems(context, key, kPresetKeepKeep);
    NotifySettingsReplaced(context);
}

BOOL SavePreset(PrinterContext* context, const WCHAR* key) {
    const PresetKeys keys = PresetKeysOf(key);
    WCHAR path[kListPathChars] = {};
    ReadListEntryPath(context, keys.path, path);
    // The result is returned at the end but does not stop the method: the name and comment keys
    // are written even when the file could not be saved.
    const BOOL saved = SaveSettingsFile(context->printer, path, kPartPreset, context);
    WCHAR name[kPresetNameChars] = {};
    WCHAR comment[kPresetCommentChars] = {};
    GetItemText(context, FindSettingItem(context, kSettingPresetName), name, kPresetNameChars);
    GetItemText(context, FindSettingItem(context, kSettingPresetComment), comment, kPresetCommentChars);
    WriteListValue(context, keys.name, name);
    WriteListValue(context, keys.comment, comment);
    // Every buffer goes, not just this entry's, because entries without a path are applied from
    // entry 0's file and may have kept its former settings under their own keys.
    KeepPresetItems(context, nullptr, kPresetKeepFreeAll);
    return saved;
}

BOOL SavePresetByIndex(PrinterContext* context, int n) {
    WCHAR key[kPresetKeyChars];
    return SavePreset(context, MakePresetKey(key, n, PresetKeyKind::Path));
}

BOOL AppendPresetEntry(PrinterContext* context, const WCHAR* file, const WCHAR* name, const WCHAR* comment) {
    // Entries count from 0, so the present count is the index of the new one: with three entries
    // the keys are those of "PresetList3" and Count becomes 4.
    const int n = GetPresetCount(context);
    WCHAR key[kPresetKeyChars];
    WCHAR count[16];
    FormatWide(count, 16, u"%d", n + 1);
    // The first failed write stops the chain, and Count comes last, so an entry written only in
    // part is never counted.
    const bool written = WriteListValue(context, MakePresetKey(key, n, PresetKeyKind::Path), file) &&
                         WriteListValue(context, MakePresetKey(key, n, PresetKeyKind::Name), name) &&
                         WriteListValue(context, MakePresetKey(key, n, PresetKeyKind::Comment), comment) &&
                         WriteListValue(context, kKeyPresetCount, count);
    KeepPresetItems(context, nullptr, kPresetKeepFreeAll);
    return written ? TRUE : FALSE;
}

BOOL ClearPresetList(PrinterContext* context) {
    // Only the count is reset. The old entries' keys stay in the list until appended entries write
    // over them.
    const bool written = WriteListValue(context, kKeyPresetCount, u"0");
    KeepPresetItems(context, nullptr, kPresetKeepFreeAll);
    return written ? TRUE : FALSE;
}

void EnsureUserPresetFile(PrinterContext* context, int n) {
    WCHAR key[kPresetKeyChars];
    MakePresetKey(key, n, PresetKeyKind::Path);
    WCHAR path[kListPathChars] = {};
    ReadListEntryPath(context, key, path);
    const size_t length = WideLength(path);
    if (length > 0 && length < 3) return;
    // Only the last letter is tested: a path ending in "tsr" gets a new file name, one ending in
    // "tsd" is left alone.
    const bool defaultPreset = length > 0 && (path[length - 1] == u'r' || path[length - 1] == u'R');
    if (length > 0 && !defaultPreset) return;
    WCHAR fresh[kUserFileNameChars];
    // When no name can be made, the entry keeps what it had.
    if (MakeUserSettingsFileName(context, fresh)) WriteListValue(context, key, fresh);
}

BOOL IsPresetWritable(PrinterContext* context, int n) {
    if (!IsListIndex(n)) return FALSE;
    WCHAR path[kListPathChars] = {};
    ReadEntryPath(context, n, path);
    return IsSettingsFileWritable(context, path);
}

void RefreshAllPresets(PrinterContext* context) {
    // Each turn of the loop loads a preset over the context's settings, so they are saved here and
    // restored by the PopDevMode at the end. Leaving the loop early would need that call too.
    PushDevMode(context);
    const int count = GetPresetCount(context);
    for (int n = 0; n < count; ++n) {
        WCHAR path[kListPathChars] = {};
        ReadEntryPath(context, n, path);
        WCHAR readonly[kReadonlyChars] = {};
        if (path[0] != 0) {
            // Read before SavePresetByIndex writes the file, and put back after it. An empty value
            // is not written back.
            ReadIniString(GetPrinterSection(context), kKeyReadonly, u"", readonly, kReadonlyChars, path);
        }
        // The order matters. When a companion exists, its settings are kept under the entry's key,
        // and ApplyPresetByIndex then restores them instead of reading the entry's file. Without a
        // companion the entry's own file is loaded, and the save writes it again.
        ApplyPresetDefaults(context, n);
        ApplyPresetByIndex(context, n);
        SavePresetByIndex(context, n);
        if (readonly[0] != 0) WriteIniString(GetPrinterSection(context), kKeyReadonly, readonly, path);
    }
    PopDevMode(context, true);
}

}  // namespace tavl
