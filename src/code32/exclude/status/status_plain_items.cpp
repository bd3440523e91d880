// The status items of one value (plain, field flag, capability, action), the read-only
// authentication mode and the per-object colour items.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "common/context/printer_context.h"
#include "common/devmode/devmode_layout.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/system/printer_paths.h"
#include "common/system/registry_values.h"
#include "exclude/api_support.h"
#include "exclude/exc_model_hooks.h"
#include "exclude/status/status_family_handlers.h"
#include "exclude/status/status_setting_ids.h"
#include "exclude/status/status_table.h"
#include "exclude/status/status_values.h"
#include "platform/spooler/devmode.h"
#include "tavl/tavldrv.h"

namespace tavl::exc {
namespace {

using namespace status_ids;

// The records of the public header: TAVLDrvValueRecord, and the per-object records, whose get
// writes the values one after the other (the page's, then those of text, lines and images).
constexpr size_t kPlainValueAt = offsetof(TAVLDrvValueRecord, value);
constexpr size_t kPerObjectValueAt = offsetof(TAVLDrvObjectValueRecord, value);
constexpr int32_t kSmallRecordBytes = sizeof(TAVLDrvValueRecord);
// GetPerObjectStatus writes its values back to back, 2 bytes each, so the record fields must
// follow without gaps. Four single values put the image's 6 bytes after the first; with three
// colours each, the image's start 18 bytes after it.
static_assert(offsetof(TAVLDrvObjectValueRecord, imageValue) == kPerObjectValueAt + 3 * sizeof(int16_t));
static_assert(offsetof(TAVLDrvColorBalanceRecord, balance) == kPerObjectValueAt);
static_assert(offsetof(TAVLDrvColorBalanceRecord, imageBalance) == kPerObjectValueAt + 9 * sizeof(int16_t));
// One size is returned for plain and per-object records alike, which holds only while these
// records are equally large.
static_assert(sizeof(TAVLDrvObjectValueRecord) == kSmallRecordBytes);
static_assert(sizeof(TAVLDrvColorBalanceRecord) == kSmallRecordBytes);
constexpr uint16_t kSettingAuthentication = 10354;
constexpr uint16_t kSettingAuthenticationSecure = 10355;
constexpr uint32_t kJobBindingAddOn = 2;
constexpr uint32_t kApiColorModeAll = 255;
constexpr uint32_t kAdjustObjectImage = 2;
constexpr int32_t kMatchingModeBase = 200;

// An id without a row gives setting 0.
uint16_t MainSettingOf(uint32_t id) {
    const ApiStatusItem* row = FindStatusRow(id);
    return row ? static_cast<uint16_t>(row->mainSetting) : 0;
}

// The dmFields bit of a field-flag item; 0 for any other id.
DWORD FieldFlagOf(uint32_t id) {
    // In the public device mode a member counts only if its bit in dmFields is set, so writing
    // these items has to set the bit too.
    switch (id) {
        case 2: return DM_DEFAULTSOURCE;
        case 5: return DM_COLOR;
        case 6: return DM_ORIENTATION;
        case 9: return DM_COPIES;
        default: return 0;
    }
}

bool IsActionItem(uint32_t id) { return id >= 29 && id <= 33; }

bool IsColorMatchingOn(ApiSession* session) { return GetItemValue(session->context, kColorMatching) != 0; }

// The capability a capability item needs (0: none); the get and the set test the same ones.
uint32_t GatingCapabilityOf(uint32_t id) {
    switch (id) {
        case 52: return kCapsJobComplete;
        case 53: return kCapsJobError;
        case 54: return kCapsAuthentication;
        case 265: return kCapsColorMatching;
        case 266: return kCapsIcmType;
        case 267: return kCapsIcmIntent;
        case 268: return kCapsPrinterSide;
        case 269: return kCapsMatchingMode;
        default: return 0;
    }
}

bool IsGatingCapabilityAvailable(ApiSession* session, uint32_t id) {
    const uint32_t caps = GatingCapabilityOf(id);
    // An item without a gating capability passes at once.
    return caps == 0 || IsStatusCapabilityAvailable(session, caps);
}

// The action settings go to their own store too, once the set is verified.
void StoreActionSetting(ApiSession* session, uint16_t setting) {
    // The setting number is captured and the item looked up only when the deferred write runs, so
    // the session must live until then. A missing item counts as success.
    DeferStoreWrite(session, [session, setting] {
        PrinterContext* context = session->context;
        SettingItem* item = FindSettingItem(context, setting);
        return !item || WriteActionRecord(context, item, GetSettingsIniPath(context));
    });
}

// The settings a per-object item writes: the main setting, or red, green and blue for item 43.
int RelatedColorSettings(uint32_t id, uint16_t (&settings)[3]) {
    // Item 43 covers three settings with consecutive numbers. The count returned tells the callers
    // how many array entries, and how many 16-bit values of the record, are in use.
    if (id == 43) {
        settings[0] = kColorBalanceR;
        settings[1] = kColorBalanceR + 1;
        settings[2] = kColorBalanceR + 2;
        return 3;
    }
    settings[0] = MainSettingOf(id);
    return 1;
}

// Whether the colour mode "all objects" (255) may be asked now.
bool IsColorModeAllAllowed(ApiSession* session) {
    std::vector<uint32_t> modes;
    // The value 255 must be among the colour modes the capability lists; a failed query refuses
    // it.
    if (!GetCapabilityValues(session, kCapsColorModes, modes)) return false;
    if (std::find(modes.begin(), modes.end(), kApiColorModeAll) == modes.end()) return false;
    PrinterContext* context = session->context;
    // In adjust mode 1 the value is allowed only while the image object (2) is selected; in other
    // modes the selected object does not matter.
    return !(GetItemValue(context, kAdjustMode) == 1 && GetItemValue(context, kAdjustObject) != kAdjustObjectImage);
}

// The gates of the per-object items before their values are tested.
bool PassesPerObjectGates(ApiSession* session, uint32_t id, int16_t value) {
    // Item 267 needs colour matching on and item 269 needs it off, so at any moment only one of
    // them can be set.
    if (id == 267) return IsStatusCapabilityAvailable(session, kCapsIcmIntent) && IsColorMatchingOn(session);
    if (id == 269) {
        return IsStatusCapabilityAvailable(session, kCapsMatchingMode) && !IsColorMatchingOn(session) &&
               value < kMatchingModeBase + GetExtraProfileCount(session->context);
    }
    return true;
}

}  // namespace

// All the tests come before the first write, so a refusal leaves the setting, the field flags and
// the queued store writes as they were.
int SetPlainStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t*, uint32_t) {
    PrinterContext* context = session->context;
    const uint16_t setting = MainSettingOf(id);
    // Item 266 needs colour matching switched on in addition to its capability.
    if (id == 266 && !IsColorMatchingOn(session)) return -1;
    if (!IsGatingCapabilityAvailable(session, id)) return -1;
    if (id == 29 && !IsAddOnInstalled(kJobBindingAddOn)) return -1;
    // The cast through a signed 32-bit type keeps negative values: 0xFFFFFFFF becomes -1 even
    // where LONG_PTR has 64 bits.
    const auto value = static_cast<LONG_PTR>(static_cast<int32_t>(ReadRecordU32(record, kPlainValueAt)));
    if (!TestStatusValue(session, setting, value)) return -1;
    SetItemValue(context, setting, value);
    if (const DWORD flag = FieldFlagOf(id)) {
        if (DriverDevMode* devmode = GetContextDevMode(context)) GetPublicDevMode(devmode)->dmFields |= flag;
    }
    if (IsActionItem(id)) StoreActionSetting(session, setting);
    return 1;
}

int CheckPlainStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t*, uint32_t) {
    // The current value is cut to 32 bits so that it compares with the record's field at the same
    // width and sign.
    const auto now = static_cast<int32_t>(GetItemValue(session->context, MainSettingOf(id)));
    return now == static_cast<int32_t>(ReadRecordU32(record, kPlainValueAt)) ? 1 : -1;
}

int32_t GetPlainStatus(ApiSession* session, uint32_t id, uint8_t* record, uint32_t) {
    // The capability is tested even when the record is null, so asking for the size alone is
    // refused as well if the item is not available.
    if (!IsGatingCapabilityAvailable(session, id)) return -1;
    if (record) {
        WriteRecordU32(record, kPlainValueAt, static_cast<uint32_t>(GetItemValue(session->context, MainSettingOf(id))));
    }
    return kSmallRecordBytes;
}

int32_t GetAuthenticationModeStatus(ApiSession* session, uint32_t id, uint8_t* record, uint32_t) {
    // Only item 54 depends on the capability; another id served by this handler is answered
    // without the test.
    if (id == 54 && !IsGatingCapabilityAvailable(session, id)) return -1;
    if (record) {
        PrinterContext* context = session->context;
        uint32_t mode = 0;
        // The secure setting matters only while authentication is on: off gives 0 even if secure
        // is set, on gives 1, and both together give 2.
        if (GetItemValue(context, kSettingAuthentication) != 0) {
            mode = GetItemValue(context, kSettingAuthenticationSecure) != 0 ? 2 : 1;
        }
        WriteRecordU32(record, kPlainValueAt, mode);
    }
    return GetStatusRecordSize(id, 1);
}

int SetPerObjectStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t*, uint32_t) {
    PrinterContext* context = session->context;
    uint16_t settings[3] = {};
    const int count = RelatedColorSettings(id, settings);
    // The gates look at the first value alone, which is the whole request for the items they
    // restrict.
    if (!PassesPerObjectGates(session, id, ReadRecordI16(record, kPerObjectValueAt))) return -1;
    // All values are tested before any is written. If blue is refused for item 43, red and green
    // are not written either.
    for (int i = 0; i < count; ++i) {
        const int16_t value = ReadRecordI16(record, kPerObjectValueAt + 2 * static_cast<size_t>(i));
        const bool allAsked = id == 39 && static_cast<uint16_t>(value) == kApiColorModeAll;
        // The value 255 for item 39 is judged by its own rule in place of the model's value test.
        if (allAsked ? !IsColorModeAllAllowed(session) : !TestStatusValue(session, settings[i], value)) return -1;
    }
    for (int i = 0; i < count; ++i) {
        const int16_t value = ReadRecordI16(record, kPerObjectValueAt + 2 * static_cast<size_t>(i));
        // The test used the base setting, but the write goes to the variant for the object
        // currently selected.
        SetItemValue(context, GetPerObjectSetting(context, settings[i]), value);
    }
    return 1;
}

int CheckPerObjectStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t*, uint32_t) {
    PrinterContext* context = session->context;
    uint16_t settings[3] = {};
    const int count = RelatedColorSettings(id, settings);
    for (int i = 0; i < count; ++i) {
        // Reads the same variants that SetPerObjectStatus writes, so the selected object must not
        // change between the two. The first value that differs ends the check.
        const auto now = static_cast<int16_t>(GetItemValue(context, GetPerObjectSetting(context, settings[i])));
        if (now != ReadRecordI16(record, kPerObjectValueAt + 2 * static_cast<size_t>(i))) return -1;
    }
    return 1;
}

int32_t GetPerObjectStatus(ApiSession* session, uint32_t id, uint8_t* record, uint32_t) {
    // Just the capability is tested here, so items 267 and 269 can be read whether colour matching
    // is on or off, unlike in the set.
    if (!IsGatingCapabilityAvailable(session, id)) return -1;
    if (!record) return kSmallRecordBytes;
    PrinterContext* context = session->context;
    uint16_t settings[3] = {};
    const int count = RelatedColorSettings(id, settings);
    // Item 43: base red, green, blue, then text, line and image; others: base, text, line, image.
    size_t at = kPerObjectValueAt;
    // Object -1 stands for the base settings and 0 to 2 for the mapped variants. One setting gives
    // 4 values in 8 bytes, the three of item 43 give 12 values in 24 bytes.
    for (int object = -1; object < 3; ++object) {
        for (int i = 0; i < count; ++i) {
            const uint16_t setting =
                object < 0 ? settings[i] : MapPerObjectSetting(settings[i], static_cast<uint32_t>(object));
            WriteRecordI16(record, at, static_cast<int16_t>(GetItemValue(context, setting)));
            at += 2;
        }
    }
    return kSmallRecordBytes;
}

}  // namespace tavl::exc
