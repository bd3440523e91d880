// SetStatusItem: one status item written from the caller's record as one transaction.
#include <cstddef>
#include <cstring>

#include "common/context/printer_context.h"
#include "common/rules/rules_option_state.h"
#include "common/settings/setting_access.h"
#include "common/settings_store/setting_persistence.h"
#include "common/system/settings_mutex.h"
#include "exclude/api_devmode.h"
#include "exclude/api_support.h"
#include "exclude/status/status_followups.h"
#include "exclude/exc_model_hooks.h"
#include "exclude/status/status_items.h"
#include "exclude/status/status_setting_ids.h"
#include "exclude/status/status_table.h"
#include "exclude/status/status_values.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winspool.h"
#include "tavl/tavldrv.h"

namespace tavl::exc {
namespace {

using namespace status_ids;

constexpr uint32_t kRecordSortSwitchAt = offsetof(TAVLDrvSwitchedRecord, on);
constexpr uint32_t kStatusShiftMargin = TAVLDRV_STATUS_SHIFT;
constexpr uint32_t kStatusSort = TAVLDRV_STATUS_SORT;

bool IsListed(uint32_t id, std::initializer_list<uint32_t> ids) {
    for (const uint32_t listed : ids) {
        if (listed == id) return true;
    }
    return false;
}

bool IsInRange(uint32_t id, uint32_t first, uint32_t last) { return id >= first && id <= last; }

// Ids 34, 35, 38 to 43, 46, 49, 257 and 265 to 269: the colour and quality items that need the
// API's quality when the model asks for it.
bool NeedsApiQuality(uint32_t id) {
    return IsListed(id, {34, 35, 46, 49, 257}) || IsInRange(id, 38, 43) || IsInRange(id, 265, 269);
}

// The restriction tests; 0 when the request may go on, else the error code.
int32_t CheckRestrictions(ApiSession* session, uint32_t id) {
    PrinterContext* context = session->context;
    if (kProcessRestrictionWord & 1) {
        if (id == 1 && IsTerminalServerClient(context)) return kApiErrorTerminalServer;
        if ((id == 34 || id == 35) && IsStatusCapabilityAvailable(session, kCapsQualityNeeded) &&
            IsRestrictedUser(context)) {
            return kApiErrorTerminalServer;
        }
        const bool restrictedIds = IsInRange(id, 38, 43) || IsListed(id, {46, 49, 257}) || IsInRange(id, 265, 269);
        if (restrictedIds && IsRestrictedUser(context)) return kApiErrorTerminalServer;
    }
    if (IsInRange(id, 29, 33) && IsTerminalServerClient(context)) return kApiErrorTerminalServer;
    if (NeedsApiQuality(id) && IsStatusCapabilityAvailable(session, kCapsQualityNeeded) &&
        !IsApiQualityActive(context)) {
        return kApiErrorNeedsQualitySlot;
    }
    return 0;
}

bool IsWholeItemDisabled(ImageRecord item, PrinterContext* context) { return IsOptionDisabled(item, 0, context) == 1; }
bool IsWholeItemHidden(ImageRecord item, PrinterContext* context) { return IsOptionHidden(item, 0, context) == 1; }

// The model's constraint on the main setting: 0 to go on, else the error code.
int32_t CheckMainSettingConstraint(ApiSession* session, const ApiStatusItem& row, const uint8_t* record) {
    PrinterContext* context = session->context;
    if (row.mainSetting == 0) return 0;
    const ImageRecord item = FindEffectiveImageItem(static_cast<uint16_t>(row.mainSetting), context);
    if (!item) return 0;
    const bool disabled = IsWholeItemDisabled(item, context);
    const bool hidden = IsWholeItemHidden(item, context);
    if (!disabled && !hidden) return 0;
    if (row.id == kStatusSort && hidden) {
        if (ReadRecordU32(record, kRecordSortSwitchAt) == 0) return kApiErrorNotAllowed;
        const ImageRecord sortType = FindEffectiveImageItem(kSortType, context);
        if (sortType && (IsWholeItemDisabled(sortType, context) || IsWholeItemHidden(sortType, context))) {
            return kApiErrorNotAllowed;
        }
        return 0;
    }
    if (IsInRange(row.id, 265, 269)) return 0;
    return kApiErrorNotAllowed;
}

// Whether the model offers the shift margin as a number (the test of capability 34).
bool HasNumericShiftMargin(PrinterContext* context) {
    int32_t minimum = 0, maximum = 0;
    return GetShiftMarginLimits(context, nullptr, nullptr, &minimum, &maximum) != 0;
}

void ClearReportBit(uint8_t* report, uint32_t bytes, uint32_t id) {
    const uint32_t index = (id - 1) >> 3;
    if (index < bytes) report[index] &= static_cast<uint8_t>(~(0x80u >> ((id - 1) & 7)));
}

// The apply-and-verify steps once every test passed: 1 verified, else -1 with the last error set.
int32_t ApplyAndVerify(ApiSession* session, const ApiStatusItem& row, uint8_t* record, uint8_t* report, uint32_t mode,
                       bool marginCase) {
    PrinterContext* context = session->context;
    const int32_t kept = GetApiLastError(session);
    SetApiLastError(session, kApiErrorNotAllowed);
    if (row.onSet(session, row.id, record, report, mode) != 1) return -1;
    SetApiLastError(session, kept);
    ApplyStatusFollowUps(session, row, record, report);
    if (report && !HasNumericShiftMargin(context)) ClearReportBit(report, StatusReportBytes(session), kStatusShiftMargin);
    if (row.onCheck && row.onCheck(session, row.id, record, report, mode) != 1) {
        SetApiLastError(session, kApiErrorNotAllowed);
        return -1;
    }
    if (marginCase && GetItemValue(context, kMarginSwitch) == 0) EnsureShiftItems(context);
    return 1;
}

// The store writes of the running set, held on the handle while it runs.
class PendingStoreWrites {
public:
    explicit PendingStoreWrites(ApiSession* session) : session_(session) { session_->pendingStoreWrites = &writes_; }
    ~PendingStoreWrites() { session_->pendingStoreWrites = nullptr; }
    PendingStoreWrites(const PendingStoreWrites&) = delete;
    PendingStoreWrites& operator=(const PendingStoreWrites&) = delete;

    // Makes the held writes of a verified set (stored: the device mode as the stores held it when
    // the set began); false when a store refused a write, now or while the set ran.
    bool Run(PrinterContext* context, DriverDevModeBlock stored) {
        session_->pendingStoreWrites = nullptr;
        return writes_.Refusal() == 0 && writes_.RunAll(context, std::move(stored));
    }
    // Forgets the held writes of a refused set and undoes the writes it made at once.
    void Drop() {
        session_->pendingStoreWrites = nullptr;
        writes_.Drop();
    }
    // The system error of the store that refused a write, 0 when none did.
    DWORD Refusal() const { return writes_.Refusal(); }

private:
    ApiSession* session_;
    StatusStoreWrites writes_;
};

}  // namespace

int CompareStatusVersion(uint32_t, const uint8_t* record, uint32_t itemVersion, uint32_t mode) {
    if (!record) return 2;
    if (ReadRecordU32(record, 0) <= itemVersion) return 0;
    return mode == 2 ? 2 : 1;
}

int32_t SetStatusItem(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode) {
    if (!session || !session->context) return -1;
    const ApiStatusItem* row = FindEnabledStatusRow(session, id);
    if (!row) return -1;
    if (!record) {
        SetApiLastError(session, kApiErrorMissingArgument);
        return -1;
    }
    if (!row->onSet) {
        SetApiLastError(session, kApiErrorGeneral);
        return -1;
    }
    ApiSpoolerPrinter printer(session, PRINTER_ALL_ACCESS);
    if (!printer) {
        SetApiLastError(session, kApiErrorGeneral);
        return -1;
    }
    const int versionCase = CompareStatusVersion(id, record, row->version, mode);
    if (versionCase == 2) return static_cast<int32_t>(row->version);
    // Every set starts from the stored settings and writes the stored print method back.
    if (RefuseWhileSettingsFileTooLarge(session)) {
        if (report) std::memset(report, 0, StatusReportBytes(session));
        return -1;
    }

    PrinterContext* context = session->context;
    DriverDevModeBlock undo = SaveDevModeCopy(context);
    const bool marginCase = IsShiftStatusWithMargin(id, context);
    // The settings mutex is held from the refresh of the stored settings to the last store write:
    // every set writes the stored print method back (and items their own stores), so a set of
    // another handle or process that ran between the two would be undone by the stale value.
    const SettingsLock storesLock(context);
    LoadSettingGroups(printer.Get(), 1, context);
    // The settings as the stores hold them, to write back when a store refuses one of the writes.
    DriverDevModeBlock stored = SaveDevModeCopy(context);
    BeginStatusChangeTracking(session);
    PendingStoreWrites storeWrites(session);

    int32_t refusal = 0;
    // These items need their main setting available before anything is written.
    if (IsListed(id, {5, 35, 39, 42, 43, 46, 48, 51}) &&
        !IsSettingAvailable(context, static_cast<uint16_t>(row->mainSetting))) {
        refusal = kApiErrorUnsupportedStatus;
    }
    if (!refusal) refusal = CheckRestrictions(session, id);
    if (!refusal) refusal = CheckMainSettingConstraint(session, *row, record);

    int32_t result = -1;
    if (refusal) {
        SetApiLastError(session, refusal);
    } else if (ApplyAndVerify(session, *row, record, report, mode, marginCase) == 1) {
        result = versionCase == 1 ? static_cast<int32_t>(row->version) : 0;
    }

    // A verified set makes its store writes while the device mode holds what it set; a store that
    // refuses one (the settings INI at its bound) refuses the set, and nothing of it is kept.
    if (result != -1 && !storeWrites.Run(context, std::move(stored))) {
        SetApiLastError(session, kApiErrorSettingsFile);
        result = -1;
    }
    const bool failed = result == -1;
    RestoreDevModeCopy(context, std::move(undo), failed);
    if (failed && report) std::memset(report, 0, StatusReportBytes(session));
    if (failed) storeWrites.Drop();
    if (const DWORD refusal = storeWrites.Refusal()) SetLastError(refusal);
    return result;
}

}  // namespace tavl::exc
