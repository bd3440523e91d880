// The preset refresh.
#include "common/preset_install/preset_refresh.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/availability/control_state.h"
#include "common/base/load_status.h"
#include "common/base/path_pieces.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/ini/ini_access.h"
#include "common/library_variant/library_variant.h"
#include "common/model_tables/listed_papers.h"
#include "common/model_tables/page_lookup.h"
#include "common/preset_install/condition_options.h"
#include "common/preset_install/install_lists.h"
#include "common/preset_install/path_macros.h"
#include "common/preset_install/preset_refresh_needs.h"
#include "common/preset_install/preset_row.h"
#include "common/resources/driver_messages.h"
#include "common/rules/alert_rules.h"
#include "common/settings/item_page_controls.h"
#include "common/settings/setting_ids.h"
#include "common/settings_files/devmode_stack.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/settings_files/user_list_files.h"
#include "platform/base/wide_string.h"
#include "platform/base/win32.h"

namespace tavl {
namespace {

// Rebuilds the user's preset list against a bundle's current defaults. The old rows and the listed
// defaults are read first, each row is marked as kept or dropped, the user may be asked, and only
// then is the list cleared and refilled. InstallPresetFiles finally adds defaults that the old
// rows lack. Every refusal comes before the clearing, so an early FALSE leaves the stored list as
// it was.
constexpr uint16_t kDropNotice = 10017;
// Neither kInstallCopy nor kInstallFill is set, so a refresh mainly edits the list; AddPreset
// fills a copy only for a newly added default whose copy has a header that is refused.
constexpr uint32_t kRefreshInstallFlags = kInstallAdd | kInstallCheck | kInstallRefresh;
constexpr uint32_t kLoadRefused = 0x1;

// The user's preset list as rows; the list holds at most kPresetListLimit entries.
std::vector<PresetRow> ReadPresetRows(PrinterContext* context) {
    // The count is a stored value, so it is clamped before it sizes the vector; a negative one
    // gives no rows.
    const int count = std::clamp(GetPresetCount(context), 0, kPresetListLimit);
    std::vector<PresetRow> rows(static_cast<size_t>(count));
    WCHAR key[kPresetKeyChars];
    for (int i = 0; i < count; ++i) {
        PresetRow& row = rows[static_cast<size_t>(i)];
        ReadListValue(context, MakePresetKey(key, i, PresetKeyKind::Path), row.listPath, 260);
        ReadListValue(context, MakePresetKey(key, i, PresetKeyKind::Name), row.name, 513);
        ReadListValue(context, MakePresetKey(key, i, PresetKeyKind::Comment), row.comment, 513);
        // Rows keep a "tsd" form of their path because ShouldDrop matches by that name: a row
        // "a.tsr" is found under the listed default "a.tsd".
        MakePresetFilePath(row.listPath, row.tsdPath, 260);
    }
    return rows;
}

// The bundle's expanded preset files; false when the list is absent or an entry does not read and
// expand.
bool ReadListedDefaults(const WCHAR* bundle, const WCHAR* section, PrinterContext* context,
                        std::vector<std::u16string>& listed) {
    const int count = ReadIniInt(section, u"NumDeficonfiles", kAbsentIniNumber, bundle);
    if (count == kAbsentIniNumber) return false;
    for (int j = 1; j <= std::min(count, kMostListedFiles); ++j) {
        WCHAR key[32];
        WCHAR path[kPathChars] = {};
        FormatWide(key, 32, u"Deficonfiles%u", static_cast<unsigned>(j));
        ReadIniString(section, key, u"", path, kPathChars, bundle);
        if (!path[0] || !ExpandInstallFilePath(path, kPathChars, context)) return false;
        listed.emplace_back(path);
    }
    return true;
}

bool HasExtension(const WCHAR* path, const WCHAR* extension) {
    int length = 0;
    const WCHAR* found = FindFileExtension(path, &length);
    // The length test keeps the match to exactly three characters after the dot.
    return found && length == 3 && WideCompareNoCase(found, extension) == 0;
}

// A default preset's copy is dropped when its listed default's conditions fail; one that is no
// longer listed is kept. Any other preset file is dropped when the settings refuse it.
bool ShouldDrop(const PresetRow& row, const std::vector<std::u16string>& listed, PrinterContext* context) {
    // The extension "tsr" marks the copy of a default preset; any other file is judged by loading
    // it.
    if (!HasExtension(row.listPath, u"tsr")) return !IsPresetFileCompatible(row.listPath, context);
    const WCHAR* name = FindFileNamePart(row.tsdPath);
    for (const std::u16string& path : listed) {
        if (WideCompareNoCase(FindFileNamePart(path.c_str()), name) == 0) {
            // Conditions are read from the listed file, not from the user's copy. The first listed
            // file of that name decides.
            return !EvaluateConditionOptions(path.c_str(), context);
        }
    }
    return false;
}

}  // namespace

// Tries the file out: it is loaded over the context's settings between PushDevMode and PopDevMode,
// and the rule value of the item behind the preset control's image then gives the answer. A value
// above 0 means incompatible. With null arguments, a refused load, or no such page, control or
// item, the file counts as compatible.
BOOL IsPresetFileCompatible(const WCHAR* path, PrinterContext* context) {
    if (!path || !context) return TRUE;
    PushDevMode(context);
    LoadSettingsFile(context->printer, path, kPartQuiet | kPartPreset, context);
    bool compatible = true;
    if (!(GetLoadStatus(context) & kLoadRefused)) {
        const ItemPageControlRow* shown = FindItemPageControl(kSettingPresetNo);
        const PageRecord* page = shown ? FindPage(context, static_cast<uint16_t>(shown->pageId)) : nullptr;
        const ControlRecord* control =
            page ? FindControl(context, page, static_cast<uint16_t>(shown->controlId)) : nullptr;
        const ImageRecord item = control ? GetControlImageItem(context, control) : ImageRecord{};
        // The value is judged as a signed 16-bit number, so 0xFFFF reads as -1 and is compatible,
        // while 1 is not.
        compatible = !item || static_cast<int16_t>(SelectRuleValue(item, context)) <= 0;
    }
    // Reached on each path after the push; a return added in between would leave the pushed
    // settings on the stack.
    PopDevMode(context, true);
    return compatible ? TRUE : FALSE;
}

BOOL RefreshPresetsFromBundle(const WCHAR* bundle, PrinterContext* context, int ask) {
    if (!bundle || !bundle[0] || !context || !context->workArea) return FALSE;
    // Must be read before ClearPresetList, because these rows are the only record from which the
    // list is rebuilt.
    std::vector<PresetRow> rows = ReadPresetRows(context);
    const WCHAR* section = GetFileLanguageSection(context);
    std::vector<std::u16string> listed;
    if (!ReadListedDefaults(bundle, section, context, listed)) return FALSE;

    bool anyDropped = false;
    for (PresetRow& row : rows) {
        row.drop = ShouldDrop(row, listed, context) ? 1 : 0;
        anyDropped = anyDropped || row.drop;
    }
    // The application library has no one to ask: it drops without the question.
    const bool confirm = ask && !GetLibraryVariant().presetRefreshDropsUnasked;
    // The question is put only when a row would go, and before anything is changed, so Cancel
    // keeps the whole list.
    if (anyDropped && confirm && ShowOkCancelWarning(context, context->workArea->ownerWindow, kDropNotice) == IDCANCEL) {
        return FALSE;
    }
    ClearPresetList(context);
    for (const PresetRow& row : rows) {
        if (!row.drop) AppendPresetEntry(context, row.listPath, row.name, row.comment);
    }
    // All old rows are passed, dropped ones included, so a default just dropped is found among
    // them and not added again. With 5 rows and 2 dropped, the list holds 3 entries when the
    // install starts, but 5 are compared.
    return InstallPresetFiles(bundle, section, kRefreshInstallFlags, context, static_cast<int>(rows.size()),
                              rows.data());
}

// Without a default bundle name nothing is touched and the answer is FALSE.
BOOL RefreshPresetsFromDefaults(PrinterContext* context, int ask) {
    WCHAR bundle[kPathChars] = {};
    if (!GetUserDefaultBundleName(bundle, context)) return FALSE;
    return RefreshPresetsFromBundle(bundle, context, ask);
}

}  // namespace tavl
