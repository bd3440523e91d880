// Entries of the preset and quality lists made by the install, and the small readers of listed
// files.
#include "common/context/printer_context.h"
#include "common/ini/ini_access.h"
#include "common/preset_install/condition_options.h"
#include "common/preset_install/install_lists.h"
#include "common/base/path_pieces.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/quality_list.h"
#include "common/settings_files/user_list_files.h"
#include "platform/base/win32.h"

namespace tavl {
namespace {

// Supplies the list-building half of the install: entries are appended to the preset and quality
// lists, and small values are read from listed files. Preset rows go through AppendPresetEntry
// after missing texts are filled in, while quality rows are written here key by key. The quality
// list is a stored count plus numbered keys, so the count alone decides which keys are in use.
// Readers of numbers pass a default that stands for an absent key.
constexpr size_t kTextChars = 513;
constexpr size_t kListedTextChars = 260;
constexpr size_t kComparedChars = 8;
constexpr int kAbsent = 0x7FFF;

// The current text of a setting into buffer (kTextChars).
void CurrentText(PrinterContext* context, uint16_t id, WCHAR* buffer) {
    // Emptied first so that a setting without text leaves an empty string, which the callers test
    // for.
    buffer[0] = 0;
    GetItemText(context, FindSettingItem(context, id), buffer, kTextChars);
}

}  // namespace

// The result is TRUE for an entry left out by the check too, so it does not tell whether a row was
// appended.
BOOL InstallPresetEntry(const WCHAR*, const WCHAR* copy, const WCHAR* name, const WCHAR* comment, uint32_t flags,
                        PrinterContext* context) {
    if ((flags & kInstallCheck) && (!IsSettingsFileEnabled(copy, context) || !EvaluateConditionOptions(copy, context))) {
        return TRUE;
    }
    WCHAR currentName[kTextChars] = {};
    WCHAR currentComment[kTextChars] = {};
    // The replacement texts live in local buffers, so name and comment are valid only until this
    // method returns. A name has a second fallback, "NoName"; a comment may stay empty.
    if (!name || !name[0]) {
        CurrentText(context, kSettingPresetName, currentName);
        if (!currentName[0]) WideCopyN(currentName, kTextChars, u"NoName");
        name = currentName;
    }
    if (!comment || !comment[0]) {
        CurrentText(context, kSettingPresetComment, currentComment);
        comment = currentComment;
    }
    AppendPresetEntry(context, copy, name, comment);
    return TRUE;
}

WCHAR* MakeQualityListKey(WCHAR* buffer, int index, bool withName) {
    FormatWide(buffer, kPresetKeyChars, withName ? u"QualityList%dName" : u"QualityList%d", index);
    return buffer;
}

// The old count is the new entry's index: with a count of 2 it writes QualityList2,
// QualityList2Name and then QualityCount 3. The count goes last, and only after both writes
// succeeded, so a failed write leaves the list at its old length.
BOOL AppendQualityEntry(PrinterContext* context, const WCHAR* path, const WCHAR* name) {
    const int index = ReadListCount(context, u"QualityCount");
    WCHAR key[kPresetKeyChars];
    WCHAR count[16];
    FormatWide(count, 16, u"%d", index + 1);
    const bool written = WriteListValue(context, MakeQualityListKey(key, index, false), path) &&
                         WriteListValue(context, MakeQualityListKey(key, index, true), name) &&
                         WriteListValue(context, u"QualityCount", count);
    return written ? TRUE : FALSE;
}

// Resets the count and leaves the numbered keys in place; later appends start at index 0 and
// overwrite them.
BOOL ClearQualityList(PrinterContext* context) { return WriteListValue(context, u"QualityCount", u"0") ? TRUE : FALSE; }

void ReadPresetNameAndComment(const WCHAR* file, const WCHAR* section, WCHAR* name, WCHAR* comment) {
    ReadIniString(section, u"setname", u"", name, kListedTextChars, file);
    ReadIniString(section, u"setcomment", u"", comment, kListedTextChars, file);
}

void ReadQualityName(const WCHAR* file, const WCHAR* section, WCHAR* name) {
    ReadIniString(section, u"qualityname", u"", name, kListedTextChars, file);
}

// A stored value of 65535 cannot be told from an absent key and counts as absent.
BOOL HasSettingsFileVersion(const WCHAR* file, PrinterContext* context) {
    return ReadIniInt(GetPrinterSection(context), u"TstVersion", 0xFFFF, file) != 0xFFFF ? TRUE : FALSE;
}

BOOL IsIniFlagSet(const WCHAR* iniPath, const WCHAR* section, const WCHAR* key) {
    const int value = ReadIniInt(section, key, kAbsent, iniPath);
    return value != kAbsent && value != 0 ? TRUE : FALSE;
}

BOOL AcceptInstallFile(const WCHAR*, PrinterContext*) { return TRUE; }

// Compares at most the first 8 characters of the file names, ignoring case and folders:
// "default01.tsd" and "default02.tsr" match, because both begin with "default0". The first
// matching row wins, and index is left unchanged when nothing matches. Null rows mean that nothing
// is found.
BOOL FindPresetByFileName(const WCHAR* path, int rowCount, const PresetRow* rows, int* index) {
    if (!path || !rows) return FALSE;
    const WCHAR* name = FindFileNamePart(path);
    for (int i = 0; i < rowCount; ++i) {
        if (WideCompareNoCaseN(name, FindFileNamePart(rows[i].listPath), kComparedChars) == 0) {
            if (index) *index = i;
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace tavl
