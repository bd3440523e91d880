// The set and verify of the switched status items: scale, cover, mark sheet, N-up, duplex,
// watermark number, margin, sort, staple, punch, fold, manual tray, macros and toner save.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "common/context/printer_context.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/public_field_sync.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/unit_conversions.h"
#include "common/settings_files/quality_list.h"
#include "exclude/api_devmode.h"
#include "exclude/api_support.h"
#include "exclude/exc_model_hooks.h"
#include "exclude/status/status_family_handlers.h"
#include "exclude/status/status_setting_ids.h"
#include "exclude/status/status_table.h"
#include "exclude/status/status_values.h"
#include "tavl/tavldrv.h"

namespace tavl::exc {
namespace {

using namespace status_ids;

// Writes the switched status items into the device mode and afterwards compares the settings with
// the same record. SetSwitchedStatus wraps the record in a SwitchedRequest, deals with a plain
// switch-off itself and passes the rest to a routine for the item. Types whose validity depends on
// the switch being on are first tried by TrySwitchedSetting, which rolls its changes back. Results
// are 1 for success and -1 for refusal. A refusal can come after some writes, so the caller must
// keep a copy of the device mode and restore it, as SetStatusItem does.
constexpr size_t kFirstAt = offsetof(TAVLDrvSwitchedRecord, first);
constexpr size_t kSecondAt = offsetof(TAVLDrvSwitchedRecord, second);
constexpr size_t kThirdAt = offsetof(TAVLDrvSwitchedRecord, third);
constexpr size_t kSwitchAt = offsetof(TAVLDrvSwitchedRecord, on);
constexpr int32_t kDeviceDpi = 1200;
constexpr uint32_t kTenthMm = 1;
constexpr uint32_t kApiWatermark = 256;
constexpr uint32_t kApiQualityCode = 160;
// Quality codes are entry numbers plus 32, which is why entry 128 has the code 160.
constexpr int kApiQualityEntry = 128;
constexpr uint32_t kFirstQualityCode = 32;
// N-up types from this number on take no line setting.
constexpr uint32_t kFirstCustomNupType = 32769;
constexpr uint16_t kSettingFoldType = 511;
constexpr uint16_t kSettingStapleType = 121;
constexpr uint16_t kSettingPunchType = 120;
constexpr uint16_t kSettingManualTray = 386;

// One switched request: the record's fields and the item's switch.
struct SwitchedRequest {
    ApiSession* session;
    PrinterContext* context;
    uint32_t id;
    uint8_t* record;
    uint32_t version;      // the version served
    uint16_t switchSetting;  // 0: the item has no switch row
    uint32_t switchValue;    // the record's switch (offset 28)

    // Sign-extends the 32-bit field: 0xFFFFFFFF is read as -1, so a negative value keeps its sign
    // in a wider LONG_PTR.
    LONG_PTR Field(size_t at) const { return static_cast<int32_t>(ReadRecordU32(record, at)); }
    bool Test(uint16_t setting, LONG_PTR value) const { return TestStatusValue(session, setting, value); }
    void Write(uint16_t setting, LONG_PTR value) const { SetItemValue(context, setting, value); }
    // Writes the value; false when the setting does not hold it whole (bits it does not define).
    bool WriteWhole(uint16_t setting, LONG_PTR value) const {
        // On a mismatch the altered value stays in the setting, so a caller that gets false has to
        // refuse the request and leave the undo to the saved device mode.
        Write(setting, value);
        return Read(setting) == value;
    }
    LONG_PTR Read(uint16_t setting) const { return GetItemValue(context, setting); }
    // Writes the record's own value rather than 1, and does nothing for an item without a switch.
    void WriteSwitch() const {
        if (switchSetting) Write(switchSetting, switchValue);
    }
};

// Reads the switch at offset 28 whatever the id, so the record must not be null and must reach at
// least to byte 32, even for an item that makes no use of the switch.
SwitchedRequest MakeRequest(ApiSession* session, uint32_t id, uint8_t* record) {
    return {session, session->context, id, record, ServedRecordVersion(id, record), FindStatusSwitch(id),
            ReadRecordU32(record, kSwitchAt)};
}

// The inverse of the conversion in the get: 254 tenths of a millimetre are one inch, or 1200
// device units.
LONG_PTR TenthMmToDevice(LONG_PTR value) { return DisplayToDeviceUnits(kTenthMm, static_cast<int32_t>(value), kDeviceDpi); }

// Brings the public duplex field of the device mode in line with the duplex items. It has to run
// after a write of the duplex switch or type, or the field would still show the former state.
// Without a device mode it does nothing.
void RecomputeDuplex(PrinterContext* context) {
    if (DriverDevMode* devmode = GetContextDevMode(context)) SetDmDuplexFromItems(devmode, context);
}

// The finishing type setting of the items tried by TrySwitchedSetting.
uint16_t FinishingTypeOf(uint32_t id) {
    switch (id) {
        case 20: return kSettingStapleType;
        case 21: return kSettingPunchType;
        case 51: return kSettingFoldType;
        default: return 0;
    }
}

// The N-up layout kind (tdmNUPPOSTKind) of an N-up type; 0 leaves the kind as it is.
LONG_PTR NupLayoutKindOf(uint32_t type) {
    switch (type) {
        case 1: case 2: case 3: return 1;
        case 33: case 34: case 37: case 38: return 2;
        case 65: case 66: case 69: case 70: return 3;
        case 97: case 98: case 101: case 102: return 4;
        case 32769: case 32770: case 32771: case 32772: return 9;
        default: return 0;
    }
}

// Whether the requested type is an option of the setting that is neither disabled nor hidden.
bool IsTypeSelectable(PrinterContext* context, uint16_t setting, LONG_PTR type) {
    const uint16_t option = FindOptionByValue(context, setting, static_cast<uint32_t>(type));
    return option != 0 && IsItemSelectable(context, setting, option, 3);
}

// Tests everything before the first write, so a refusal changes nothing. Types 1 and 3 take the
// horizontal scale, type 3 the vertical one too, and for other types the two fields are ignored.
int SetScale(const SwitchedRequest& r) {
    const LONG_PTR type = r.Field(kFirstAt);
    if (!r.Test(kScaleType, type)) return -1;
    const bool horizontal = type == 1 || type == 3;
    if (horizontal && !r.Test(kScaleH, r.Field(kSecondAt))) return -1;
    if (type == 3 && !r.Test(kScaleV, r.Field(kThirdAt))) return -1;
    r.Write(kScaleType, type);
    if (horizontal) r.Write(kScaleH, r.Field(kSecondAt));
    if (type == 3) r.Write(kScaleV, r.Field(kThirdAt));
    r.WriteSwitch();
    // Runs last, so the refresh already finds the new type in place.
    if (type == 2) RefreshPaperItems(r.context, 1);
    return 1;
}

// The type and the tray depend on each other, so the pair is tried on the live settings first.
// Testing the type against the old tray could give an answer that does not hold for the requested
// one.
int SetCover(const SwitchedRequest& r) {
    const LONG_PTR type = r.Field(kFirstAt);
    const LONG_PTR tray = r.Field(kSecondAt);
    if (!r.Test(kCoverType, type) || !r.Test(kCoverTray, tray)) return -1;
    // The type is judged with the tray in place; the device mode is put back before the writes.
    DriverDevModeBlock copy = SaveDevModeCopy(r.context);
    if (!copy) {
        SetApiLastError(r.session, kApiErrorGeneral);
        return -1;
    }
    r.Write(kCoverTray, tray);
    bool allowed = true;
    // Type 3 gets one more test, in which the result 5 refuses the request; other results let it
    // pass.
    if (type == 3) {
        allowed = ValidateItemValue(FindSettingItem(r.context, kCoverType), type, 0, r.context) != 5;
    }
    if (allowed && r.Read(kDuplexSwitch) != 0) {
        // While duplex is on with one of the types 17 to 19, the cover type must also be
        // selectable. This can override nothing that was refused above, since it runs just for a
        // type still allowed.
        const LONG_PTR duplex = r.Read(kDuplexType);
        if (duplex >= 17 && duplex <= 19) allowed = IsTypeSelectable(r.context, kCoverType, type);
    }
    // The trial tray is taken back whether the type passed or not, which is why the tray is
    // written again below.
    RestoreDevModeCopy(r.context, std::move(copy), true);
    if (!allowed) return -1;
    r.Write(kCoverType, type);
    r.Write(kCoverTray, tray);
    r.WriteSwitch();
    return 1;
}

int SetMarkSheet(const SwitchedRequest& r) {
    const LONG_PTR type = r.Field(kFirstAt);
    const LONG_PTR tray = r.Field(kSecondAt);
    if (!r.Test(kMarkPaperType, type) || !r.Test(kMarkPaperTray, tray)) return -1;
    // Judged with the tray that is set now, since the requested one is written after this test.
    if (!IsTypeSelectable(r.context, kMarkPaperType, type)) return -1;
    r.Write(kMarkPaperType, type);
    r.Write(kMarkPaperTray, tray);
    r.WriteSwitch();
    return 1;
}

// The layout kind is written ahead of the type because the trial is judged with it in place. Type
// 34 gives kind 2, for example, while a type without a kind of its own leaves the current one.
int SetNup(const SwitchedRequest& r) {
    if (!IsStatusVersionAllowed(r.session, r.id, r.version)) return -1;
    const LONG_PTR keptKind = r.Read(kNupPostKind);
    const LONG_PTR type = r.Field(kFirstAt);
    if (!r.Test(kNupType, type)) return -1;
    if (const LONG_PTR kind = NupLayoutKindOf(static_cast<uint32_t>(type))) r.Write(kNupPostKind, kind);
    // The comparison is unsigned, so a negative type counts as a high one and takes no line. Type
    // 2 in a version 2 record writes the line, type 32769 does not.
    const bool withLine = r.version >= 2 && static_cast<uint32_t>(type) < kFirstCustomNupType;
    if (!TrySwitchedSetting(r.session, r.id, r.switchSetting, kNupType, type) ||
        (withLine && !r.Test(kNupLine, r.Field(kSecondAt)))) {
        // The trial saved its copy after the new kind was written, so its rollback brings that
        // kind back and the former one must be restored here.
        r.Write(kNupPostKind, keptKind);
        return -1;
    }
    r.Write(kNupType, type);
    if (withLine) r.Write(kNupLine, r.Field(kSecondAt));
    r.WriteSwitch();
    return 1;
}

// The two margins count just for types 1 to 3. They are tested after the trial has been rolled
// back and before the first lasting write, so a bad margin refuses the request with the duplex
// settings unchanged.
int SetDuplex(const SwitchedRequest& r) {
    const LONG_PTR type = r.Field(kFirstAt);
    if (!r.Test(kDuplexType, type)) return -1;
    if (!TrySwitchedSetting(r.session, r.id, r.switchSetting, kDuplexType, type)) return -1;
    const bool withMargins = type >= 1 && type <= 3;
    const LONG_PTR odd = TenthMmToDevice(r.Field(kSecondAt));
    const LONG_PTR even = TenthMmToDevice(r.Field(kThirdAt));
    if (withMargins && (!r.Test(kMarginOdd, odd) || !r.Test(kMarginEven, even))) return -1;
    r.Write(kDuplexType, type);
    r.WriteSwitch();
    // Needs both the type and the switch written above.
    RecomputeDuplex(r.context);
    if (withMargins) {
        // Margins read as 0 while this switch is off, so storing them has to turn it on.
        r.Write(kMarginSwitch, 1);
        r.Write(kMarginOdd, odd);
        r.Write(kMarginEven, even);
    }
    return 1;
}

// A number other than 256 must be in the list the capability gives, and 256 needs an API stamp to
// be present.
int SetWatermarkNumber(const SwitchedRequest& r) {
    const auto number = static_cast<uint32_t>(r.Field(kFirstAt));
    if (number == kApiWatermark) {
        if (!HasApiStamp(r.context)) return -1;
    } else {
        std::vector<uint32_t> numbers;
        if (!GetCapabilityValues(r.session, kCapsWatermarkNumbers, numbers) ||
            std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
            return -1;
        }
    }
    // The setting counts from 0: number 1 is stored as 0 and number 5 as 4, while 256 is kept as
    // it is. The get adds the 1 again.
    r.Write(kWatermarkId, number == kApiWatermark ? kApiWatermark : number - 1);
    r.WriteSwitch();
    return 1;
}

// The record's switch is not looked at: setting this item turns the margin on, even when the
// record holds 0 there. The margins arrive in 0.1 mm and are tested in device units.
int SetMargin(const SwitchedRequest& r) {
    const LONG_PTR direction = r.Field(kFirstAt);
    const LONG_PTR x = TenthMmToDevice(r.Field(kSecondAt));
    const LONG_PTR y = TenthMmToDevice(r.Field(kThirdAt));
    if (!r.Test(kShiftDir, direction) || !r.Test(kShiftMarginX, x) || !r.Test(kShiftMarginY, y)) return -1;
    r.Write(kShiftDir, direction);
    r.Write(kShiftMarginX, x);
    r.Write(kShiftMarginY, y);
    r.Write(kMarginSwitch, 1);
    return 1;
}

int SetSort(const SwitchedRequest& r) {
    if (!IsStatusVersionAllowed(r.session, r.id, r.version)) return -1;
    const LONG_PTR type = r.Field(kFirstAt);
    const bool withSheets = r.version >= 2 && IsStatusCapabilityAvailable(r.session, kCapsSeparationSheet);
    const LONG_PTR sheets = r.Field(kSecondAt);
    const LONG_PTR cycle = r.Field(kThirdAt);
    if (!r.Test(kSortType, type)) return -1;
    // The cycle matters just when the sheet value is 1; with another value it is neither tested
    // nor written.
    if (withSheets && (!r.Test(kSeparationSheet, sheets) || (sheets == 1 && !r.Test(kSeparationCycle, cycle)))) {
        return -1;
    }
    // The sort is not read back by the item's verify: a value with bits the setting does not hold
    // is refused here rather than cut to what it holds.
    if (!r.WriteWhole(kSortType, type)) return -1;
    if (withSheets) {
        // A refusal here leaves the sort type already written, so it counts on the caller's
        // restore.
        if (!r.WriteWhole(kSeparationSheet, sheets)) return -1;
        if (sheets == 1 && !r.WriteWhole(kSeparationCycle, cycle)) return -1;
    }
    r.WriteSwitch();
    return 1;
}

int SetFinishing(const SwitchedRequest& r) {
    const uint16_t typeSetting = FinishingTypeOf(r.id);
    const LONG_PTR type = r.Field(kFirstAt);
    if (!r.Test(typeSetting, type)) return -1;
    // While the switch is off, the type is tried with it turned on, because the settings may allow
    // it in one state and not in the other.
    if (!TrySwitchedSetting(r.session, r.id, r.switchSetting, typeSetting, type)) return -1;
    r.Write(typeSetting, type);
    r.WriteSwitch();
    return 1;
}

// Works without a switch: a first field of 0 turns the item off and leaves setting 403 alone.
// Otherwise the first field goes to setting 386 and the second to 403, after both have passed
// their tests.
int SetManualTray(const SwitchedRequest& r) {
    const LONG_PTR orientation = r.Field(kFirstAt);
    if (orientation == 0) {
        r.Write(kSettingManualTray, 0);
        return 1;
    }
    const LONG_PTR tray = r.Field(kSecondAt);
    if (!r.Test(kSettingManualTray, orientation) || !r.Test(kManualTrayOrientation, tray)) return -1;
    r.Write(kSettingManualTray, orientation);
    r.Write(kManualTrayOrientation, tray);
    return 1;
}

// The API's quality slot (160) keeps the current settings as quality entry 128; a stored quality
// number (32 and up) applies that entry. The save writes a settings file, so it waits for the
// verified set.
bool ApplyQualityCode(const SwitchedRequest& r, LONG_PTR code) {
    if (static_cast<uint32_t>(code) == kApiQualityCode) {
        PrinterContext* context = r.context;
        // The save runs after the set has returned, so it stores the settings as they stand once
        // verified. The lambda holds a bare pointer, and the context has to live until the held
        // writes have run or been dropped.
        DeferStoreWrite(r.session, [context] { return SaveQualityByIndex(context, kApiQualityEntry) != FALSE; });
        return true;
    }
    if (!IsSettingAvailable(r.context, kUserPrintMacro)) return false;
    // Code 35 applies entry 3. Codes below 32 name no entry and are accepted without applying
    // anything.
    if (code >= static_cast<LONG_PTR>(kFirstQualityCode)) {
        ApplyQualityByIndex(r.context, static_cast<int>(code - kFirstQualityCode));
    }
    return true;
}

// A switch that is on selects the user macro by its code in the third field. A switch that is off
// selects the print and balance macros from the first two fields, each tested and written just
// when its capability is there.
int SetMacros(const SwitchedRequest& r) {
    if (!r.switchSetting) return -1;
    const bool printMacros = IsCapabilityHandlerAvailable(r.session, kCapsMacroPrint);
    const bool balanceMacros = IsCapabilityHandlerAvailable(r.session, kCapsMacroBalance);
    if (r.switchValue != 0) {
        const LONG_PTR code = r.Field(kThirdAt);
        // The entry is applied before the two writes below, so nothing it sets can replace them.
        if (!r.Test(kUserPrintMacro, code) || !ApplyQualityCode(r, code)) return -1;
        r.Write(kUseUserMacro, r.switchValue);
        r.Write(kUserPrintMacro, code);
        if (!printMacros && balanceMacros) r.Write(kBalanceMacro, kFirstQualityCode);
        return 1;
    }
    const LONG_PTR print = r.Field(kFirstAt);
    const LONG_PTR balance = r.Field(kSecondAt);
    if (printMacros && !r.Test(kPrintMacro, print)) return -1;
    if (balanceMacros && !r.Test(kBalanceMacro, balance)) return -1;
    r.Write(kUseUserMacro, 0);
    if (printMacros) r.Write(kPrintMacro, print);
    if (balanceMacros) {
        r.Write(kUiStart, 1);
        r.Write(kUserPrintMacro, kFirstQualityCode);
        // Runs with the user macro code at 32 and the start flag at 1. The balance macro is
        // written after it, so these actions cannot overwrite the requested value.
        RunSettingActions(r.context, kMediaType);
        r.Write(kUiStart, 0);
        r.Write(kBalanceMacro, balance);
        if (balance == static_cast<LONG_PTR>(kFirstQualityCode)) {
            // The code is read back rather than assumed, as the actions above may have changed it.
            // A code of 32 applies entry 0.
            ApplyQualityByIndex(r.context, static_cast<int>(r.Read(kUserPrintMacro) - kFirstQualityCode));
        }
    }
    return 1;
}

// An offer of 0 refuses the item. With an offer of 2 the user must not be restricted and the API
// quality must be active. These tests come before the switch is looked at, so they hold for
// turning toner save off as well.
int SetTonerSave(const SwitchedRequest& r) {
    const intptr_t offer = CallCapabilityHandler(r.session, kCapsTonerSave, nullptr);
    if (offer == 0) return -1;
    if (offer == 2) {
        if ((kProcessRestrictionWord & 1) && IsRestrictedUser(r.context)) return -1;
        if (!IsApiQualityActive(r.context)) {
            SetApiLastError(r.session, kApiErrorNeedsQualitySlot);
            return -1;
        }
    }
    if (r.switchValue == 0) {
        r.Write(kTonerSaveSwitch, 0);
        return 1;
    }
    const LONG_PTR level = r.Field(kFirstAt);
    if (CallCapabilityHandler(r.session, kCapsTonerSaveSingle, nullptr) == 1) {
        // With a single level nothing is written, so the request must name the level already
        // stored.
        if (level != r.Read(kTonerSave)) return -1;
    } else {
        if (!r.Test(kTonerSave, level)) return -1;
        r.Write(kTonerSave, level);
    }
    r.WriteSwitch();
    return 1;
}

// The first verify step of the switched items: -1 without a switch row, 1 for a record that turned
// the switch off, 0 to go on comparing once the switch reads on, -1 when it reads off.
int CheckSwitchFirst(const SwitchedRequest& r) {
    if (!r.switchSetting) return -1;
    // A record that asks for off passes here without the switch setting being read.
    if (r.switchValue == 0) return 1;
    return r.Read(r.switchSetting) != 0 ? 0 : -1;
}

// Compares the low 32 bits, the width of a record field, so a value held as unsigned 0xFFFFFFFF
// equals a field read as -1.
int Equal(LONG_PTR now, LONG_PTR asked) { return static_cast<int32_t>(now) == static_cast<int32_t>(asked) ? 1 : -1; }

int CheckMacros(const SwitchedRequest& r) {
    // With the user macro on, its code decides alone; the print and balance fields of the record
    // are not compared.
    if (r.switchValue != 0) return Equal(r.Read(kUserPrintMacro), r.Field(kThirdAt));
    if (IsCapabilityHandlerAvailable(r.session, kCapsMacroPrint) && Equal(r.Read(kPrintMacro), r.Field(kFirstAt)) != 1) {
        return -1;
    }
    const LONG_PTR balance = r.Field(kSecondAt);
    // For a balance of 32 SetMacros went on to apply a quality entry, and the check ends here
    // without comparing the balance or the user macro switch.
    if (balance == static_cast<LONG_PTR>(kFirstQualityCode)) return 1;
    if (IsCapabilityHandlerAvailable(r.session, kCapsMacroBalance) && Equal(r.Read(kBalanceMacro), balance) != 1) {
        return -1;
    }
    return Equal(r.Read(kUseUserMacro), 0);
}

}  // namespace

// Finds out whether the type would hold once the switch is on. A switch that is already on needs
// no trial and gives true without testing the value. Otherwise the switch and the type are
// written, the setting actions and the merge run on them, and the answer is read from what they
// leave. The device mode is then restored in either case, so the caller has to make the real
// writes itself.
bool TrySwitchedSetting(ApiSession* session, uint32_t id, uint16_t switchSetting, uint16_t typeSetting, LONG_PTR value) {
    PrinterContext* context = session->context;
    if (GetItemValue(context, switchSetting) != 0) return true;
    DriverDevModeBlock copy = SaveDevModeCopy(context);
    if (!copy) {
        SetApiLastError(session, kApiErrorGeneral);
        return false;
    }
    SetItemValue(context, switchSetting, 1);
    SetItemValue(context, typeSetting, value);
    // For the duplex item the public field must show the trial type before the actions run; the
    // second call below picks up what they changed.
    if (id == 15) RecomputeDuplex(context);
    RunSettingActions(context, switchSetting);
    RecomputeDuplex(context);
    MergeApiDevMode(context, nullptr);
    // Both parts are needed: the actions may turn the switch off again, or leave it on with the
    // type no longer valid. They must be read before the restore wipes the trial.
    const bool passed = GetItemValue(context, switchSetting) != 0 && TestStatusValue(session, typeSetting, value);
    RestoreDevModeCopy(context, std::move(copy), true);
    return passed;
}

// These four items go first because a switch of 0 has its own meaning or none for them: macros
// still have values to write, toner save must pass its offer test, and margin and manual tray do
// not read the switch.
int SetSwitchedStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t*, uint32_t) {
    const SwitchedRequest r = MakeRequest(session, id, record);
    switch (id) {
        case 18: return SetMargin(r);
        case 58: return SetManualTray(r);
        case 262: return SetMacros(r);
        case 264: return SetTonerSave(r);
        default: break;
    }
    // Turning an item off ignores the rest of the record, so bad values there do no harm. An item
    // without a switch goes on to its routine even when the field is 0.
    if (r.switchSetting && r.switchValue == 0) {
        r.Write(r.switchSetting, 0);
        if (id == 15) RecomputeDuplex(r.context);
        return 1;
    }
    switch (id) {
        case 11: return SetScale(r);
        case 12: return SetCover(r);
        case 13: return SetMarkSheet(r);
        case 14: return SetNup(r);
        case 15: return SetDuplex(r);
        case 17: return SetWatermarkNumber(r);
        case 19: return SetSort(r);
        case 20:
        case 21:
        case 51: return SetFinishing(r);
        default: return -1;
    }
}

// Must be given the record the set was given, after the set has run. For items that fall to the
// default, a switch that reads on is enough, and the type is not compared.
int CheckSwitchedStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t*, uint32_t) {
    const SwitchedRequest r = MakeRequest(session, id, record);
    // The watermark number passes without any comparison, even of its switch.
    if (id == 17) return 1;
    if (id == 58) {
        const LONG_PTR orientation = r.Field(kFirstAt);
        if (Equal(r.Read(kSettingManualTray), orientation) != 1) return -1;
        return orientation == 0 ? 1 : Equal(r.Read(kManualTrayOrientation), r.Field(kSecondAt));
    }
    if (id == 262) return CheckMacros(r);
    const int first = CheckSwitchFirst(r);
    if (first != 0) return first;
    switch (id) {
        case 12:
            return Equal(r.Read(kCoverType), r.Field(kFirstAt)) == 1 ? Equal(r.Read(kCoverTray), r.Field(kSecondAt)) : -1;
        case 13:
            return Equal(r.Read(kMarkPaperType), r.Field(kFirstAt)) == 1 ? Equal(r.Read(kMarkPaperTray), r.Field(kSecondAt))
                                                                          : -1;
        case 14:
            // The same condition as in SetNup, so the line is compared just when it was written.
            if (r.version >= 2 && static_cast<uint32_t>(r.Field(kFirstAt)) < kFirstCustomNupType) {
                return Equal(r.Read(kNupLine), r.Field(kSecondAt));
            }
            return 1;
        case 19:
            // Mirrors the condition in SetSort. The sheet value is compared, while the sort type
            // and the cycle were already read back when they were written.
            if (r.version >= 2 && IsStatusCapabilityAvailable(session, kCapsSeparationSheet)) {
                return Equal(r.Read(kSeparationSheet), r.Field(kSecondAt));
            }
            return 1;
        case 264: return Equal(r.Read(kTonerSave), r.Field(kFirstAt));
        default: return 1;
    }
}

}  // namespace tavl::exc
