// The follow-ups of a written status item and the change report of the other items.
#include "exclude/status/status_followups.h"

#include <cstring>

#include "common/computed/computed_settings.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_merge.h"
#include "common/model_image/model_image_layout.h"
#include "common/rules/rules_items.h"
#include "common/rules/rules_option_state.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "common/settings_store/setting_store_item.h"
#include "common/system/printer_paths.h"
#include "exclude/api_devmode.h"
#include "exclude/api_levels.h"
#include "exclude/api_support.h"
#include "exclude/status/status_setting_ids.h"
#include "exclude/status/status_table.h"
#include "exclude/status/status_values.h"
#include "platform/spooler/devmode.h"

namespace tavl::exc {
namespace {

// Tracks what writing one status item does to the others. BeginStatusChangeTracking must run
// before the write: it renews the device mode snapshot and records in the handle's status locks
// which related settings the model disables or hides. After the write, ApplyStatusFollowUps runs
// the setting actions, synchronises and re-merges the device mode, and then compares each enabled
// row of the level with the snapshot to fill the report. Both do nothing unless the context
// already holds a snapshot.
constexpr uint32_t kSmallReportBytes = kIdBitmapBytesBelow6;
constexpr uint32_t kLargeReportBytes = kIdBitmapBytes;
constexpr int32_t kLargeReportLevel = 6;
constexpr int32_t kSeparationSheetLevel = 9;
constexpr uint16_t kComputedSeparationPaper = 1238;
constexpr uint16_t kPaperChangeCode = 901;

using namespace status_ids;

// The texts whose change marks the print-method item at once.
constexpr uint16_t kPrintMethodTexts[] = {202, 204, 205, 206, 207, 208, 869};

bool HasSnapshot(const PrinterContext* context) {
    return context && context->workArea && context->workArea->devModeSnapshot;
}

uint32_t RecordU32(const uint8_t* record, size_t offset) { return record ? ReadRecordU32(record, offset) : 0; }

// Ids are numbered from 1 and the highest bit comes first: id 10 gives byte 1 and mask 0x40. An id
// beyond the report is dropped, so id 257, which needs byte 32, leaves no mark in a 32-byte
// report. Id 0 wraps to a huge index and is dropped too.
void MarkReport(uint8_t* report, uint32_t bytes, uint32_t id) {
    const uint32_t index = (id - 1) >> 3;
    if (index < bytes) report[index] |= static_cast<uint8_t>(0x80u >> ((id - 1) & 7));
}

// The walk of every status row of the effective level: ids 1 to the first block's count, then 257 up.
template <typename Visit>
void ForEachLevelStatusRow(const ApiSession* session, Visit visit) {
    const int32_t level = session->support.effectiveLevel;
    const ApiLevelCounts counts = GetApiLevelCounts(ApiItemKind::Status, level);
    for (uint32_t id = 1; id <= counts.firstBlock; ++id) {
        if (const ApiStatusItem* row = FindApiStatusItem(level, id); row && row->enabled) visit(*row);
    }
    // secondBlock is compared with the id itself, so it is the last id of the block and not a
    // number of rows. A value below the first id skips the loop.
    for (uint32_t id = kSecondBlockFirstId; id <= counts.secondBlock; ++id) {
        if (const ApiStatusItem* row = FindApiStatusItem(level, id); row && row->enabled) visit(*row);
    }
}

// The state row of a status id in the handle's locks; null when there is none.
uint8_t* FindStateRow(ApiSession* session, uint32_t id) {
    if (!session->extension || !session->extension->statusLocks) return nullptr;
    // Id 0 has to be refused before the subtraction below, and an id past the allocated rows would
    // point outside the buffer. Callers take null as having no recorded state.
    if (id == 0 || id > session->extension->statusLockRows) return nullptr;
    return session->extension->statusLocks.get() + size_t{id - 1} * kStatusLockBytes;
}

// Each related setting owns 8 bytes of the row: half 0 is the disabled state, half 1 the hidden
// state. Pair 2, half 1 is therefore read at offset 20. The layout must match what
// RecordStatusItemStates writes.
uint32_t StatePair(const uint8_t* stateRow, size_t pair, size_t half) {
    uint32_t value = 0;
    std::memcpy(&value, stateRow + pair * 8 + half * 4, sizeof value);
    return value;
}

// The print-method follow-ups: the actions of the settings the record's field mask names.
void RunPrintMethodActions(PrinterContext* context, const uint8_t* record) {
    // A null record reads as method 0 with an empty mask, which runs nothing. A mask bit counts
    // only under the methods that test it: method 3 with mask 0x13 runs 202 and 206, and bit 1 is
    // ignored.
    const uint32_t method = RecordU32(record, 4);
    const uint32_t mask = RecordU32(record, 8);
    const auto bit = [&](int n) { return (mask >> n & 1) != 0; };
    switch (method) {
        case 0:
        case 2:
            if (bit(0)) RunSettingActions(context, 202);
            break;
        case 1:
            if (bit(0)) RunSettingActions(context, 202);
            if (bit(1) || bit(7)) RunSettingActions(context, 207);
            break;
        case 3:
            if (bit(0)) RunSettingActions(context, 202);
            if (bit(2) || bit(8)) RunSettingActions(context, 208);
            if (bit(3)) RunSettingActions(context, 204);
            if (bit(4)) RunSettingActions(context, 206);
            break;
        case 5:
            if (bit(5)) RunSettingActions(context, 205);
            break;
        case 7:
            if (bit(6)) RunSettingActions(context, 869);
            break;
        default: break;
    }
}

// Runs after the actions of the item's main setting and covers just the ids that need more than
// those. Any other id falls through without effect.
void RunFollowUpsById(ApiSession* session, uint32_t id, const uint8_t* record) {
    PrinterContext* context = session->context;
    switch (id) {
        case 3:
            // The item is raised only while the media type actions run. It is put back to 0, not
            // to an earlier value.
            SetItemValue(context, kUiStart, 1);
            RunSettingActions(context, kMediaType);
            SetItemValue(context, kUiStart, 0);
            break;
        case 9:
        case 19:
            // The paper items are refreshed only if the capability is there, the separation sheet
            // is on and the computed item gives a nonzero result; the tests stop at the first that
            // fails.
            if (IsStatusCapabilityAvailable(session, kCapsSeparationSheet) &&
                GetItemValue(context, kSeparationSheet) != 0 &&
                ComputeModelVirtualItem(context, kComputedSeparationPaper)) {
                RefreshPaperItems(context, kPaperChangeCode);
            }
            break;
        case 10: RunPrintMethodActions(context, record); break;
        case 11: {
            RunSettingActions(context, kScaleType);
            // The type is read after its own actions, so the choice below follows the value they
            // leave. Type 3 runs the vertical and then the horizontal scale, type 1 the horizontal
            // one alone, and other types neither.
            const LONG_PTR type = GetItemValue(context, kScaleType);
            if (type == 3) RunSettingActions(context, kScaleV);
            if (type == 1 || type == 3) RunSettingActions(context, kScaleH);
            break;
        }
        case 14:
            RunSettingActions(context, 91);
            RunSettingActions(context, kNupType);
            break;
        case 15: RunSettingActions(context, kDuplexType); break;
        case 20: RunSettingActions(context, 121); break;
        case 21: RunSettingActions(context, 120); break;
        case 35:
            for (const uint16_t setting : {145, 146, 147}) RunSettingActions(context, setting);
            break;
        case 51: RunSettingActions(context, 511); break;
        case 262:
            // Held at 1 for all four actions and then set to 0, whatever it was before.
            SetItemValue(context, kWorkPrompt, 1);
            for (const uint16_t setting : {176, 177, 178, 179}) RunSettingActions(context, setting);
            SetItemValue(context, kWorkPrompt, 0);
            break;
        default: break;
    }
}

// The print method's store write, held until the set is verified.
void StorePrintMethod(ApiSession* session) {
    // The lambda keeps the session pointer and looks up the context and the item when it runs, so
    // the session must still exist then and the value stored is the one current at that time. A
    // missing item counts as success.
    DeferStoreWrite(session, [session] {
        PrinterContext* context = session->context;
        SettingItem* item = FindSettingItem(context, kPrintMethod);
        return !item || WriteSetting(context->printer, context, item, GetSettingsIniPath(context)) != FALSE;
    });
}

// Keeps or sets the custom paper size of the device mode around the device-mode sync.
void SyncWithCustomPaper(PrinterContext* context, uint32_t id, const uint8_t* record) {
    // The dimensions are taken before the sync so that they can be put back after it; for a paper
    // size that is not custom they are left at 0.
    const bool custom = GetItemValue(context, kPaperSize) == kCustomPaper;
    const LONG_PTR width = custom ? GetItemValue(context, kPaperWidth) : 0;
    const LONG_PTR length = custom ? GetItemValue(context, kPaperLength) : 0;
    SyncDevModeAndItems(GetContextDevMode(context), context, 3);
    // When the request itself asks for a custom size, the dimensions come from the caller's
    // record, and the earlier ones must not be written over them.
    if (id == 7 && RecordU32(record, 4) == kCustomPaper) {
        SetCustomPaperFromRequest(context, record, static_cast<size_t>(GetStatusRecordSize(7, 1)));
        return;
    }
    if (GetItemValue(context, kPaperSize) != kCustomPaper) return;
    DriverDevMode* devmode = GetContextDevMode(context);
    if (!devmode) return;
    DEVMODEW* publicPart = GetPublicDevMode(devmode);
    // The public device mode holds these dimensions as 16-bit values, hence the narrowing.
    publicPart->dmPaperWidth = static_cast<short>(width);
    publicPart->dmPaperLength = static_cast<short>(length);
    // Width and length are flagged as valid and the paper size flag is cleared, so the dimensions
    // describe the paper instead of a paper number.
    publicPart->dmFields = (publicPart->dmFields | DM_PAPERLENGTH | DM_PAPERWIDTH) & ~static_cast<DWORD>(DM_PAPERSIZE);
}

// The own-change cases of the item being set: whether its mark is due.
bool IsOwnChangeMarked(ApiSession* session, uint32_t id, const uint8_t* record) {
    // The item just set is judged by the value asked for against the value it has now, not against
    // the snapshot, because a change is expected there.
    PrinterContext* context = session->context;
    const uint32_t asked = RecordU32(record, 4);
    if (id == 14) {
        const LONG_PTR now = GetItemValue(context, kNupType);
        return (now == 1 && asked == 3) || (now == 3 && (asked == 1 || asked == 2));
    }
    if (id == 15) {
        const LONG_PTR now = GetItemValue(context, kDuplexType);
        // Values 17 to 19 and 20 to 22 form two groups, and only a swap inside a group is marked.
        // Asked 18 and now 17 gives a mark; asked 18 and now 18, or asked 17 and now 20, gives
        // none.
        return (now == 18 && asked == 17) || (now == 17 && (asked == 18 || asked == 19)) ||
               (now == 21 && asked == 20) || (now == 20 && (asked == 21 || asked == 22));
    }
    if (id == 19) {
        // Item 19 looks at the cycle in its record at offset 12, and only while the separation
        // sheet is available and on.
        return IsStatusCapabilityAvailable(session, kCapsSeparationSheet) &&
               GetItemValue(context, kSeparationSheet) != 0 &&
               static_cast<uint32_t>(GetItemValue(context, kSeparationCycle)) != RecordU32(record, 12);
    }
    return false;
}

// The value of these types is the address of a text, so comparing the values as numbers would
// compare addresses instead of contents.
bool IsTextValueType(uint8_t type) { return type == 7 || type == 10 || type == 11 || (type >= 13 && type <= 15); }

// Whether two text values of the setting differ; both must be present.
bool TextsDiffer(const SettingItem& item, LONG_PTR before, LONG_PTR now) {
    if (!before || !now) return false;
    // The size in the type word bounds the reads from both buffers, which may lack a terminator.
    const size_t bytes = GetTypeWordSize(item.typeWord);
    const auto* a = reinterpret_cast<const uint8_t*>(before);
    const auto* b = reinterpret_cast<const uint8_t*>(now);
    const uint8_t type = GetTypeWordValueType(item.typeWord);
    // Types 7 and 10 are compared byte by byte, the other text types in units of two bytes.
    const size_t unit = type == 7 || type == 10 ? 1 : 2;
    for (size_t at = 0; at + unit <= bytes; at += unit) {
        if (std::memcmp(a + at, b + at, unit) != 0) return true;
        // The units are equal at this point, so finding the terminator in one text is enough. What
        // follows it is ignored: two buffers that both hold AB and a terminator are equal whatever
        // bytes come next.
        bool end = true;
        for (size_t k = 0; k < unit; ++k) end = end && a[at + k] == 0;
        if (end) return false;
    }
    return false;
}

// Changed can still be suppressed by the model's states; MarkAtOnce bypasses that test.
enum class Change { None, Changed, MarkAtOnce };

Change CompareWithSnapshot(PrinterContext* context, uint16_t setting) {
    const SettingItem* item = nullptr;
    const LONG_PTR now = GetItemValue(context, setting, &item);
    const LONG_PTR before = GetSnapshotItemValue(context, setting);
    // Without an item there is no type to look at, and the two values are compared as numbers.
    if (item && IsTextValueType(GetTypeWordValueType(item->typeWord))) {
        if (!TextsDiffer(*item, before, now)) return Change::None;
        for (const uint16_t text : kPrintMethodTexts) {
            if (text == setting) return Change::MarkAtOnce;
        }
        return Change::Changed;
    }
    return before != now ? Change::Changed : Change::None;
}

// Compares the raw values, which suits numbers only; texts need CompareWithSnapshot.
bool SnapshotDiffers(PrinterContext* context, uint16_t setting) {
    return GetSnapshotItemValue(context, setting) != GetItemValue(context, setting);
}

// Whether the model's states suppress the mark of a changed related setting.
bool IsChangeSuppressed(ApiSession* session, const ApiStatusItem& row, uint16_t setting, const uint8_t* stateRow,
                        size_t pair) {
    PrinterContext* context = session->context;
    const StatusSwitchRow* switchRow = nullptr;
    // Finds the switch that governs the row, if it has one. The switch tests below apply to the
    // settings under it, so a change of the switch itself is not held back by them.
    const uint16_t switchSetting = FindStatusSwitch(row.id, &switchRow);
    if (switchRow && setting != switchSetting) {
        // Flag 1: when the model disables or hides the switch, changes of the settings under it
        // are not reported.
        if (switchRow->flags & 1) {
            const ImageRecord item = FindEffectiveImageItem(switchSetting, context);
            if (item && (IsOptionDisabled(item, 0, context) == 1 || IsOptionHidden(item, 0, context) == 1)) return true;
        }
        // Flag 2: while the switch is off, only the cover type and the mark paper type are held
        // back.
        if ((switchRow->flags & 2) && GetItemValue(context, switchSetting) == 0 &&
            (setting == kCoverType || setting == kMarkPaperType)) {
            return true;
        }
    }
    const ImageRecord item = FindEffectiveImageItem(setting, context);
    if (item && stateRow) {
        // A setting disabled now is not reported. A hidden one is held back only if it was hidden
        // before the write as well, so a setting that has just become hidden is still reported.
        // Without a state row neither test applies.
        if (IsOptionDisabled(item, 0, context) == 1) return true;
        if (IsOptionHidden(item, 0, context) == 1 && StatePair(stateRow, pair, 1) == 1) return true;
    }
    return false;
}

bool IsColourItem(uint32_t id) {
    return (id >= 39 && id <= 43) || id == 46 || id == 267 || id == 269;
}

// The resolution mode of the model: 0 a list of resolutions, 1 one combined number, -1 unknown.
int ResolutionMode(PrinterContext* context) {
    const ImageRecord item = FindActiveImageItem(context, kResolutionW);
    if (!item) return -1;
    if (image::OptionNodeSize(item.U16(image::item::kKind)) != 0) return 0;
    const bool numeric = (item.U16(image::item::kKind) & image::kind::kBlockMask) == image::kind::kNumeric;
    // A numeric item with value 0 counts as unknown, as does a missing item, and IsRowChanged then
    // passes over the settings of item 34.
    return numeric && GetItemValue(context, kResolutionW) != 0 ? 1 : -1;
}

// Whether row's related settings mark it; walks them as the report asks.
bool IsRowChanged(ApiSession* session, const ApiStatusItem& row, uint8_t* stateRow) {
    PrinterContext* context = session->context;
    // The list ends at the first 0 or at its full length, and the first setting that counts as
    // changed decides the row.
    for (size_t j = 0; j < kMostRelatedSettings && row.related[j] != 0; ++j) {
        const uint16_t base = row.related[j];
        // A colour item looks at four settings for each entry: object runs from -1 (the base) to
        // 2. For other items it stops after -1.
        const int examined = IsColourItem(row.id) ? 4 : 1;
        for (int object = -1; object < examined - 1; ++object) {
            const uint16_t setting = object < 0 ? base : MapPerObjectSetting(base, static_cast<uint32_t>(object));
            // These two settings count from effective level 10 up.
            if ((setting == kSeparationSheet || setting == kSeparationCycle) &&
                session->support.effectiveLevel <= kSeparationSheetLevel) {
                continue;
            }
            // Length and width count for item 7 only when the device mode holds both as nonzero
            // values with their field flags set. The other settings of the item take the general
            // comparison below.
            if (row.id == 7 && (setting == kPaperLength || setting == kPaperWidth)) {
                const DriverDevMode* devmode = GetContextDevMode(context);
                const DEVMODEW* publicPart = devmode ? GetPublicDevMode(devmode) : nullptr;
                if (publicPart && publicPart->dmPaperLength != 0 && publicPart->dmPaperWidth != 0 &&
                    (publicPart->dmFields & DM_PAPERLENGTH) && (publicPart->dmFields & DM_PAPERWIDTH) &&
                    SnapshotDiffers(context, setting)) {
                    return true;
                }
                continue;
            }
            if (row.id == 11) {
                const LONG_PTR type = GetItemValue(context, kScaleType);
                // With types 0 to 2 the vertical scale is ignored and the horizontal one counts
                // for type 2 alone. With type 3 both take the general comparison.
                if (type >= 0 && type <= 2) {
                    if (setting == kScaleV) continue;
                    if (setting == kScaleH) {
                        if (type == 2 && SnapshotDiffers(context, setting)) return true;
                        continue;
                    }
                }
            }
            if (row.id == 34) {
                const int mode = ResolutionMode(context);
                // Only the resolution setting in use is compared: mode 1 skips the width item,
                // mode 0 the combined one.
                if (mode < 0 || (mode == 1 && setting == kResolutionW) ||
                    (mode == 0 && setting == kResolutionBoth)) {
                    continue;
                }
            }
            if (row.id == 18) {
                // The margin switch does not mark item 18 by itself, yet it must differ from the
                // snapshot before another setting can. If it is unchanged, the whole row is
                // settled as unchanged.
                if (setting == kMarginSwitch) continue;
                if (!SnapshotDiffers(context, kMarginSwitch)) return false;
            }
            // These two items skip the suppression test, so a differing value marks them even if
            // the model disables the setting.
            if (row.id == 265 || row.id == 268) {
                if (SnapshotDiffers(context, setting)) return true;
                continue;
            }
            const Change change = CompareWithSnapshot(context, setting);
            if (change == Change::MarkAtOnce) return true;
            // The index j selects the state pair of the base setting, which also serves the
            // per-object variants because states are recorded for the base alone.
            if (change == Change::Changed && !IsChangeSuppressed(session, row, setting, stateRow, j)) return true;
        }
    }
    return false;
}

void BuildChangeReport(ApiSession* session, const ApiStatusItem& setRow, const uint8_t* record, uint8_t* report) {
    // The caller's buffer must hold this many bytes, since all of them are cleared before any mark
    // is made.
    const uint32_t bytes = StatusReportBytes(session);
    std::memset(report, 0, bytes);
    ForEachLevelStatusRow(session, [&](const ApiStatusItem& row) {
        if (row.id == setRow.id) {
            if (IsOwnChangeMarked(session, row.id, record)) MarkReport(report, bytes, row.id);
            return;
        }
        if (IsRowChanged(session, row, FindStateRow(session, row.id))) MarkReport(report, bytes, row.id);
    });
}

}  // namespace

// Level 5 gives the small report and level 6 the large one; a null session gives the small size.
uint32_t StatusReportBytes(const ApiSession* session) {
    return session && session->support.effectiveLevel >= kLargeReportLevel ? kLargeReportBytes : kSmallReportBytes;
}

void BeginStatusChangeTracking(ApiSession* session) {
    if (!session || !HasSnapshot(session->context)) return;
    // The old snapshot is released before the new one is taken. Both it and the states must be
    // from before the write, or the later comparison would miss the change.
    FreeDevModeSnapshot(session->context);
    TakeDevModeSnapshot(session->context);
    RecordStatusItemStates(session);
}

void RecordStatusItemStates(ApiSession* session) {
    if (!session || !session->extension || !session->extension->statusLocks) return;
    PrinterContext* context = session->context;
    // Cleared rows read as neither disabled nor hidden, which is also what remains for a related
    // setting without a model item.
    std::memset(session->extension->statusLocks.get(), 0,
                size_t{session->extension->statusLockRows} * kStatusLockBytes);
    ForEachLevelStatusRow(session, [&](const ApiStatusItem& row) {
        uint8_t* stateRow = FindStateRow(session, row.id);
        if (!stateRow) return;
        for (size_t j = 0; j < kMostRelatedSettings && row.related[j] != 0; ++j) {
            const ImageRecord item = FindEffectiveImageItem(row.related[j], context);
            if (!item) continue;
            const uint32_t pair[2] = {IsOptionDisabled(item, 0, context) == 1 ? 1u : 0u,
                                      IsOptionHidden(item, 0, context) == 1 ? 1u : 0u};
            // The order is disabled, then hidden, at 8 bytes for each related setting, as
            // StatePair reads them.
            std::memcpy(stateRow + j * 8, pair, sizeof pair);
        }
    });
}

void ApplyStatusFollowUps(ApiSession* session, const ApiStatusItem& row, const uint8_t* record, uint8_t* report) {
    if (!session || !HasSnapshot(session->context)) return;
    PrinterContext* context = session->context;
    // The main setting's own actions come first, so the follow-ups by id see the values they
    // leave.
    if (row.mainSetting != 0) RunSettingActions(context, static_cast<uint16_t>(row.mainSetting));
    RunFollowUpsById(session, row.id, record);
    // Queued for every item, not just the print method.
    StorePrintMethod(session);
    SyncWithCustomPaper(context, row.id, record);
    if (session->support.effectiveLevel < kLargeReportLevel && row.id == 35) SetItemValue(context, kUseUserMacro, 1);
    // The re-merge has to come before the report, so that the comparison sees the final values. A
    // null report leaves out the comparison but none of the steps above.
    RemergeDevModeKeepingFinishing(session, nullptr);
    if (report) BuildChangeReport(session, row, record, report);
}

}  // namespace tavl::exc
