// The tray part of the full configuration query.
#include <iterator>

#include "common/bidi/bidi_tray_query.h"

#include "common/bidi/bidi_device_codes.h"
#include "common/devmode/dm_state_flags.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/feature_modules/notification_parameters.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"

namespace tavl {
namespace {

// Fetches the device's tray list and turns each tray code into settings through the maps from
// GetTrayMaps. A feature module decides first whether the detailed lists are wanted; if so,
// papers, media and attributes are all fetched before the first setting is written, and entry i of
// each belongs to tray i. The loop over the trays then fills TrayDetails with default-tray
// candidates, chapter sets and function bits, and StoreDefaultTrays settles these once every tray
// has been seen.
constexpr uint16_t kFirstTrayLockSetting = 10239;   // a tray's bit in the chapter sets counts from here
constexpr uint32_t kFallbackDefaultTray = 3;

// Notifications to the feature modules and their records.
constexpr uint32_t kNotifyAskTrayDetails = 21;
constexpr uint32_t kNotifyTrayDetailsFetched = 10;
constexpr uint32_t kNotifyTrayQuestion = 8;
constexpr uint32_t kNotifyTrayFunction = 9;
struct TrayQuestion {
    uint32_t attributes;
    uint32_t subCode;  // 0: extra function; 1-3: chapter-separator set
    uint32_t answer;
};
struct TrayFunction {
    uint32_t attributes;
    uint32_t paperSource;
    // Points at the flags byte of the running query, so a module can set bits that are stored at
    // the end; the pointer is not valid after the query returns.
    BYTE* flags;
};

// BidiFunc flags.
enum : BYTE {
    kFuncCoverTray = 0x01,
    kFuncMpTray = 0x02,
    kFuncChapterSep1 = 0x04,  // then 0x08, 0x10 for sets 2 and 3
    kFuncReverseCoverTray = 0x40,
};

// A default-tray kind: the attribute bit that reports it, its setting and its function flag.
struct DefaultTrayKind {
    uint32_t attribute;
    uint16_t setting;
    BYTE flag;
};
constexpr DefaultTrayKind kDefaultTrayKinds[] = {
    {kTrayDefaultCover, kSettingCoverDefTray, kFuncCoverTray},
    {kTrayDefaultMp, kSettingMpDefTray, kFuncMpTray},
    {kTrayDefaultReverseCover, kSettingReverseCoverDefTray, kFuncReverseCoverTray},
};
constexpr size_t kKindCount = std::size(kDefaultTrayKinds);

// The answer starts at 0, so silence from the modules means no. Only the low 16 bits count: an
// answer of 0x10000 is still no.
bool AskModule(PrinterContext* context, uint32_t attributes, uint32_t subCode) {
    TrayQuestion question{attributes, subCode, 0};
    NotifyFeatureModules(context, kNotifyTrayQuestion, &question);
    return (question.answer & 0xFFFFu) != 0;
}

// Gives 0 both when the setting has no row and when the row does not offer the value, so a device
// code unknown to this model is not stored.
LONG_PTR AcceptedValue(PrinterContext* context, uint16_t id, LONG_PTR value) {
    const SettingItem* row = FindSettingItem(context, id);
    return row && HasOptionValue(context, row, value) ? value : 0;
}

// The per-tray replies of the detailed query.
struct TrayDetails {
    BidiList papers;
    BidiList media;
    BidiList attributes;
    // One array for each default-tray kind, indexed like the tray list; 0 marks a tray that did
    // not report itself as that kind.
    MemoryBlock<uint32_t[]> candidates[kKindCount];
    uint32_t chapterSets[3] = {};
    BYTE flags = 0;
};

// Fetches codes 20, 21 and 23; Nothing when one of them is empty (the query then ends).
FetchResult FetchTrayDetails(const BidiChannel& channel, size_t trayCount, TrayDetails* details) {
    const struct {
        DWORD code;
        BidiList* list;
    } parts[] = {{kBidiCodeTrayPapers, &details->papers},
                 {kBidiCodeTrayMedia, &details->media},
                 {kBidiCodeTrayAttributes, &details->attributes}};
    for (const auto& part : parts) {
        // A failure is passed up at once and the remaining lists are not requested.
        const FetchResult result = FetchList(channel, part.code, part.list);
        if (FetchFailed(result)) return result;
        if (part.list->count == 0) return FetchResult::Nothing;
    }
    for (auto& list : details->candidates) {
        list = AllocArrayBlock<uint32_t>(trayCount);
        if (!list) return FetchResult::NoMemory;
        // The zeros matter: ApplyTrayDetails writes only the trays that report a kind, and
        // PickPreferredTray reads the whole array.
        for (size_t i = 0; i < trayCount; ++i) list[i] = 0;
    }
    return FetchResult::Ok;
}

void ApplyTrayDetails(PrinterContext* context, const TrayMaps& maps, uint32_t trayCode, size_t index,
                      TrayDetails* details) {
    const uint32_t attributes = details->attributes.Entry(index);
    bool fromFirstMap = true;
    const uint16_t paper = FindPaperValue(details->papers.Entry(index), &fromFirstMap);
    // Each map may lack this tray; an id of 0 means there is no such setting, and the write is
    // skipped.
    if (const uint16_t id = FindDeviceCode(trayCode, maps.paper)) SetItemValue(context, id, AcceptedValue(context, id, paper));
    // The map in which the paper code was found gives the orientation: 0 for the first map, 1
    // otherwise.
    if (const uint16_t id = FindDeviceCode(trayCode, maps.orientation)) SetItemValue(context, id, fromFirstMap ? 0 : 1);
    if (const uint16_t id = FindDeviceCode(trayCode, maps.media)) {
        const LONG_PTR media = AcceptedValue(context, kSettingMediaType, FindMediaValue(details->media.Entry(index)));
        // Media that is unknown or not offered comes back as 0 and is stored as 1, so the tray
        // setting does not become 0.
        SetItemValue(context, id, media == 0 ? 1 : media);
    }
    const uint16_t lock = FindDeviceCode(trayCode, maps.lock);
    if (lock) SetItemValue(context, lock, attributes & kTrayLocked);
    for (uint32_t set = 1; set <= 3; ++set) {
        // The tray's bit is its lock setting's distance from 10239: lock 10241 gives bit 2, value
        // 4. The range check keeps the shift below 32 and leaves out trays without a lock setting,
        // whose id is 0.
        if (AskModule(context, attributes, set) && lock >= kFirstTrayLockSetting && lock - kFirstTrayLockSetting < 32) {
            details->chapterSets[set - 1] |= 1u << (lock - kFirstTrayLockSetting);
        }
    }
    const uint16_t source = FindDeviceCode(trayCode, maps.source);
    for (size_t kind = 0; kind < kKindCount; ++kind) {
        if (!(attributes & kDefaultTrayKinds[kind].attribute)) continue;
        // Provisional: a later tray of the same kind overwrites it, and StoreDefaultTrays writes
        // the final choice from the candidates.
        SetItemValue(context, kDefaultTrayKinds[kind].setting, source);
        details->candidates[kind][index] = trayCode;
        details->flags |= kDefaultTrayKinds[kind].flag;
    }
    if (AskModule(context, attributes, 0)) {
        TrayFunction function{attributes, source, &details->flags};
        NotifyFeatureModules(context, kNotifyTrayFunction, &function);
    }
}

void StoreDefaultTrays(PrinterContext* context, const TrayMaps& maps, size_t trayCount, TrayDetails* details) {
    for (size_t kind = 0; kind < kKindCount; ++kind) {
        uint32_t tray = PickPreferredTray(details->candidates[kind].get(), trayCount);
        // No tray reported this kind, so tray code 3 stands in and the setting still gets a
        // source. The function flag stays off, since only a reporting tray sets it.
        if (tray == 0) tray = kFallbackDefaultTray;
        SetItemValue(context, kDefaultTrayKinds[kind].setting, FindDeviceCode(tray, maps.source));
    }
    for (uint16_t set = 0; set < 3; ++set) {
        SetItemValue(context, static_cast<uint16_t>(kSettingChapterSep1 + set), details->chapterSets[set]);
        // A set with at least one tray turns on its own bit: sets 0, 1 and 2 give 0x04, 0x08 and
        // 0x10.
        if (details->chapterSets[set]) details->flags |= static_cast<BYTE>(kFuncChapterSep1 << set);
    }
    SetBidiFuncFlags(context, details->flags);
}

}  // namespace

bool RunTrayQuery(PrinterContext* context, const BidiChannel& channel) {
    TrayDetailsRequest request{0};
    NotifyFeatureModules(context, kNotifyAskTrayDetails, &request);
    // Without an answer from a module this stays false, and the query then only marks the reported
    // trays.
    const bool withDetails = request.answer != 0;
    BidiList trays;
    const FetchResult fetched = FetchList(channel, kBidiCodeTrays, &trays);
    if (FetchFailed(fetched)) return false;
    if (trays.count == 0) return true;
    TrayDetails details;
    if (withDetails) {
        const FetchResult result = FetchTrayDetails(channel, trays.count, &details);
        // An empty detail list ends the query here before any tray setting is written, yet counts
        // as success; a failed fetch gives false.
        if (result != FetchResult::Ok) return !FetchFailed(result);
        NotifyFeatureModules(context, kNotifyTrayDetailsFetched, nullptr);
    }
    const TrayMaps maps = GetTrayMaps();
    for (size_t i = 0; i < trays.count; ++i) {
        const uint32_t trayCode = trays.entries[i];
        if (const uint16_t id = FindDeviceCode(trayCode, maps.field)) SetItemValue(context, id, 1);
        if (withDetails) ApplyTrayDetails(context, maps, trayCode, i, &details);
    }
    if (withDetails) StoreDefaultTrays(context, maps, trays.count, &details);
    return true;
}

}  // namespace tavl
