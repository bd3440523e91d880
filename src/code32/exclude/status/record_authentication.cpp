// Status items 59 and 60: the printer authentication user and password, and the authentication
// mode with its network key.
#include <string>

#include "common/context/printer_context.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings_store/setting_store_item.h"
#include "common/system/system_tests.h"
#include "exclude/status/record_item_handlers.h"
#include "exclude/status/record_layouts.h"
#include "exclude/status/record_support.h"
#include "exclude/status/status_family_handlers.h"
#include "exclude/status/status_values.h"

namespace tavl::exc {
namespace {

using UserLayout = AuthenticationUserRecord;
using KeyLayout = AuthenticationModeRecord;

constexpr uint16_t kAuthenticationOn = 10354;
constexpr uint16_t kAuthenticationSecure = 10355;
constexpr uint16_t kAuthenticationUserName = 1027;
constexpr uint16_t kAuthenticationPassword = 1028;
constexpr uint16_t kNetworkKey = 1029;
constexpr uint32_t kCapsAuthenticationMode = 82;
constexpr uint32_t kCapsAuthenticationValue = 89;
constexpr uint32_t kCapsLongestUserName = 90;
constexpr uint32_t kCapsLongestPassword = 91;
constexpr uint32_t kJobUserName = 2048;
constexpr uint32_t kJobAuthenticationPassword = 4096;
constexpr uint32_t kJobNetworkKey = 8192;
constexpr uint32_t kModeSecure = 2;
constexpr size_t kMostKeyChars = 32;

// The authentication mode now (0 off, 1 on, 2 secure), as the get of item 59 reads it.
uint32_t CurrentAuthenticationMode(ApiSession* session) {
    uint8_t record[sizeof(UserLayout)] = {};
    if (GetAuthenticationModeStatus(session, 59, record, 1) < 0) return 0;
    return ReadRecordU32(record, offsetof(UserLayout, mode));
}

// The two mode settings of a mode: {on, secure}.
struct ModeBits {
    LONG_PTR on;
    LONG_PTR secure;
};
ModeBits BitsOfMode(uint32_t mode) { return {mode >= 1 ? 1 : 0, mode == kModeSecure ? 1 : 0}; }

bool WriteModeToPrinterData(PrinterContext* context, uint16_t setting) {
    SettingItem* item = FindSettingItem(context, setting);
    return item && WriteSettingToPrinterData(context->printer, context, item);
}

// Writes both mode settings to printer data. When a write fails both settings get their kept
// values back, and a first value already written is written again, so that the device mode and
// printer data agree on the old mode.
bool StoreModeBits(PrinterContext* context, ModeBits kept) {
    const auto restore = [&] {
        SetItemValue(context, kAuthenticationOn, kept.on);
        SetItemValue(context, kAuthenticationSecure, kept.secure);
    };
    if (!WriteModeToPrinterData(context, kAuthenticationOn)) {
        restore();
        return false;
    }
    if (!WriteModeToPrinterData(context, kAuthenticationSecure)) {
        restore();
        WriteModeToPrinterData(context, kAuthenticationOn);
        return false;
    }
    return true;
}

}  // namespace

int SetAuthenticationUserStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    const RecordRequest r = MakeRecordRequest(session, id, bytes);
    for (const uint32_t caps : {kCapsAuthenticationValue, kCapsLongestUserName, kCapsLongestPassword}) {
        if (!IsStatusCapabilityAvailable(session, caps)) return -1;
    }
    const intptr_t longestUser = CallCapabilityHandler(session, kCapsLongestUserName, nullptr);
    const intptr_t longestPassword = CallCapabilityHandler(session, kCapsLongestPassword, nullptr);
    const std::string user = r.record.Text(TAVL_FIELD(UserLayout, userName));
    if (user.empty() || static_cast<intptr_t>(user.size()) > longestUser) return -1;
    if (!IsPrintableSingleByteText(user, " \":")) return RefuseWith(session, kApiErrorBadText);
    const std::string password = r.record.Text(TAVL_FIELD(UserLayout, password));
    if (static_cast<intptr_t>(password.size()) > longestPassword) return -1;
    if (password.empty() && CurrentAuthenticationMode(session) == kModeSecure) return -1;
    if (!IsPrintableSingleByteText(password)) return RefuseWith(session, kApiErrorBadText);
    WriteTextSetting(r.context, kAuthenticationUserName, user);
    WriteTextSetting(r.context, kAuthenticationPassword, password);
    StoreJobValueLater(session, kJobUserName);
    StoreJobValueLater(session, kJobAuthenticationPassword);
    return 1;
}

int SetAuthenticationModeStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    const RecordRequest r = MakeRecordRequest(session, id, bytes);
    if (!IsStatusCapabilityAvailable(session, kCapsAuthenticationMode)) return -1;
    if (!IsWindows9xPlatform() && !CheckAdministratorAccess()) return RefuseWith(session, kApiErrorNeedsAdministrator);
    const uint32_t mode = r.record.U32(offsetof(KeyLayout, mode));
    if (mode > kModeSecure) return -1;
    if (mode == kModeSecure && CallCapabilityHandler(session, kCapsAuthenticationMode, nullptr) < 2) return -1;
    const std::string key = r.record.Text(TAVL_FIELD(KeyLayout, networkKey));
    if (mode == kModeSecure) {
        if (key.size() > kMostKeyChars) return -1;
        if (!IsPrintableSingleByteText(key)) return RefuseWith(session, kApiErrorBadText);
    }
    PrinterContext* context = r.context;
    const ModeBits kept{GetItemValue(context, kAuthenticationOn), GetItemValue(context, kAuthenticationSecure)};
    const ModeBits bits = BitsOfMode(mode);
    SetItemValue(context, kAuthenticationOn, bits.on);
    SetItemValue(context, kAuthenticationSecure, bits.secure);
    if (!StoreModeBits(context, kept)) return -1;
    // A refused set puts the stored modes back as they were.
    UndoStoreWriteOnRefusal(session, [context, kept] {
        const ModeBits now{GetItemValue(context, kAuthenticationOn), GetItemValue(context, kAuthenticationSecure)};
        SetItemValue(context, kAuthenticationOn, kept.on);
        SetItemValue(context, kAuthenticationSecure, kept.secure);
        WriteModeToPrinterData(context, kAuthenticationOn);
        WriteModeToPrinterData(context, kAuthenticationSecure);
        SetItemValue(context, kAuthenticationOn, now.on);
        SetItemValue(context, kAuthenticationSecure, now.secure);
    });
    if (mode == kModeSecure) {
        WriteTextSetting(context, kNetworkKey, key);
        StoreJobValueLater(session, kJobNetworkKey);
    }
    return 1;
}

int CheckAuthenticationModeStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    const RecordRequest r = MakeRecordRequest(session, id, bytes);
    const ModeBits asked = BitsOfMode(r.record.U32(offsetof(KeyLayout, mode)));
    const bool on = GetItemValue(r.context, kAuthenticationOn) != 0;
    const bool secure = GetItemValue(r.context, kAuthenticationSecure) != 0;
    return on == (asked.on != 0) && secure == (asked.secure != 0) ? 1 : -1;
}

}  // namespace tavl::exc
