// The preset list's entries edited in the per-printer settings INI.
#include "ui2k/presets/preset_entries.h"

#include <cstdio>

#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings_files/preset_keep.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/user_list_files.h"
#include "common/system/settings_mutex.h"
#include "platform/base/wide_string.h"
#include "platform/windows/user32.h"
#include "ui2k/pages/page_context.h"

namespace tavl {
namespace {

constexpr WCHAR kKeyCount[] = u"Count";
constexpr size_t kCountChars = 16;

// The limit itself is already out of range, so loops over the list test this as well as the count.
bool IsEntryIndex(int index) { return index >= 0 && index < kPresetListLimit; }

// The context's kept preset settings no longer match the moved entries.
void DropKeptPresets(PrinterContext* context) { KeepPresetItems(context, nullptr, kPresetKeepFreeAll); }

bool SwapPart(PrinterContext* context, int indexA, int indexB, PresetKeyKind kind) {
    WCHAR keyA[kPresetKeyChars];
    WCHAR keyB[kPresetKeyChars];
    // Both keys are in use at the same time, so each needs its own buffer.
    return SwapIniValues(context, MakePresetKey(keyA, indexA, kind), MakePresetKey(keyB, indexB, kind));
}

// The name in the dialog's name edit.
void NameInDialog(HWND dialog, WCHAR* name) {
    name[0] = 0;
    GetDlgItemTextW(dialog, ui::kPresetNameControl, name, static_cast<int>(kPresetValueChars));
}

}  // namespace

// An index out of range leaves the text empty. The cast needs PresetPart and PresetKeyKind to
// number their parts alike.
void ReadPresetListEntry(PrinterContext* context, int index, PresetPart part, WCHAR* text) {
    text[0] = 0;
    if (!IsEntryIndex(index)) return;
    WCHAR key[kPresetKeyChars];
    ReadListValue(context, MakePresetKey(key, index, static_cast<PresetKeyKind>(part)), text, kPresetValueChars);
}

bool SwapIniValues(PrinterContext* context, const WCHAR* keyA, const WCHAR* keyB) {
    WCHAR valueA[kPresetValueChars];
    WCHAR valueB[kPresetValueChars];
    // One lock spans both reads and both writes. SwapPresetEntries already holds it when it gets
    // here, so SettingsLock has to nest.
    SettingsLock lock(context);
    ReadListValue(context, keyA, valueA, kPresetValueChars);
    ReadListValue(context, keyB, valueB, kPresetValueChars);
    // Both values were read before either write, so neither is lost to the other. The second write
    // runs only if the first succeeded.
    return WriteListValue(context, keyA, valueB) && WriteListValue(context, keyB, valueA);
}

bool SwapPresetEntries(PrinterContext* context, int indexA, int indexB) {
    if (!IsEntryIndex(indexA) || !IsEntryIndex(indexB)) return false;
    bool swapped = true;
    {
        SettingsLock lock(context);
        for (PresetKeyKind kind : {PresetKeyKind::Path, PresetKeyKind::Name, PresetKeyKind::Comment}) {
            // The call stands left of && so that a failed part doesn't stop the remaining ones
            // from being swapped.
            swapped = SwapPart(context, indexA, indexB, kind) && swapped;
        }
    }
    // Done even after a failed swap, since some of the parts may have moved by then.
    DropKeptPresets(context);
    return swapped;
}

bool WritePresetNameAndComment(PrinterContext* context, int index, const WCHAR* name, const WCHAR* comment) {
    if (!IsEntryIndex(index)) return false;
    WCHAR key[kPresetKeyChars];
    bool written = false;
    {
        SettingsLock lock(context);
        // A null text is stored as an empty one, and the comment is written only once the name
        // was.
        written = WriteListValue(context, MakePresetKey(key, index, PresetKeyKind::Name), name ? name : u"") &&
                  WriteListValue(context, MakePresetKey(key, index, PresetKeyKind::Comment), comment ? comment : u"");
    }
    DropKeptPresets(context);
    return written;
}

// The index must be that of the last entry, which isn't checked here: the entry's parts are
// emptied and the count drops by one, with nothing moved up to fill a gap.
bool RemoveLastPresetEntry(PrinterContext* context, int index) {
    if (!IsEntryIndex(index)) return false;
    WCHAR key[kPresetKeyChars];
    WCHAR count[kCountChars];
    {
        SettingsLock lock(context);
        const int entries = GetPresetCount(context);
        if (entries <= 0) return false;
        for (PresetKeyKind kind : {PresetKeyKind::Path, PresetKeyKind::Name, PresetKeyKind::Comment}) {
            WriteListValue(context, MakePresetKey(key, index, kind), u"");
        }
        char digits[kCountChars];
        // The number is formatted as char and widened digit by digit; an int needs at most 11
        // characters and the terminator, which fits in 16.
        std::snprintf(digits, sizeof digits, "%d", entries - 1);
        for (size_t i = 0; i < kCountChars; ++i) {
            count[i] = static_cast<WCHAR>(digits[i]);
            // Tested after the copy, so the terminator is carried over too.
            if (!digits[i]) break;
        }
        WriteListValue(context, kKeyCount, count);
    }
    DropKeptPresets(context);
    return true;
}

bool DeletePresetEntry(PrinterContext* context, int index) {
    // Held over the count, the swaps and the removal, so that they all work on the same list.
    SettingsLock lock(context);
    const int count = GetPresetCount(context);
    // Entry 0 can't be deleted.
    if (index <= 0 || index >= count || !IsEntryIndex(index)) return false;
    // Neighbour swaps carry the entry to the end and keep the others in order: with 5 entries and
    // index 2, it swaps 2 with 3, then 3 with 4, and entry 4 is removed.
    for (int i = index; i + 1 < count && IsEntryIndex(i + 1); ++i) SwapPresetEntries(context, i, i + 1);
    return RemoveLastPresetEntry(context, count - 1);
}

int FindPresetByName(PrinterContext* context, const WCHAR* name, int preferred) {
    if (!name) return -1;
    WCHAR entry[kPresetValueChars];
    // The preferred entry is tried first, so it wins over an earlier one of the same name. A value
    // such as -1 goes straight to the search, which returns the lowest match.
    if (IsEntryIndex(preferred) && preferred < GetPresetCount(context)) {
        ReadPresetListEntry(context, preferred, PresetPart::Name, entry);
        if (WideCompare(entry, name) == 0) return preferred;
    }
    const int count = GetPresetCount(context);
    for (int i = 0; i < count && IsEntryIndex(i); ++i) {
        ReadPresetListEntry(context, i, PresetPart::Name, entry);
        if (WideCompare(entry, name) == 0) return i;
    }
    return -1;
}

// A negative index checks the stored list against itself and leaves the dialog unread; otherwise
// the name typed in the dialog is compared with the stored names of the other entries.
int FindDuplicatePresetName(PrinterContext* context, HWND dialog, int index) {
    const int count = GetPresetCount(context);
    WCHAR name[kPresetValueChars];
    WCHAR other[kPresetValueChars];
    if (index < 0) {
        for (int i = 0; i < count && IsEntryIndex(i); ++i) {
            ReadPresetListEntry(context, i, PresetPart::Name, name);
            for (int j = i + 1; j < count && IsEntryIndex(j); ++j) {
                ReadPresetListEntry(context, j, PresetPart::Name, other);
                // The later entry of the pair is returned: for the names A, B, C, B the result is
                // 3.
                if (WideCompare(name, other) == 0) return j;
            }
        }
        return -1;
    }
    NameInDialog(dialog, name);
    for (int j = 0; j < count && IsEntryIndex(j); ++j) {
        // An entry that keeps its own name is no duplicate.
        if (j == index) continue;
        ReadPresetListEntry(context, j, PresetPart::Name, other);
        // If entry 2 takes the name of entry 4, the result is 2; if entry 0 does, it is 4, so
        // entry 0 is never the one reported.
        if (WideCompare(name, other) == 0) return index > 0 ? index : j;
    }
    return -1;
}

}  // namespace tavl
