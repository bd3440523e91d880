// Status items 10 and 26: the print method with its job fields (user id, passwords, owner and
// document names, merge file, overlay path), and the user id alone.
#include <string>

#include "common/context/printer_context.h"
#include "common/settings/paper_codes.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings_store/setting_store_item.h"
#include "common/system/printer_paths.h"
#include "common/system/settings_mutex.h"
#include "common/system/system_tests.h"
#include "common/base/text_convert.h"
#include "exclude/api_support.h"
#include "exclude/job_control_access.h"
#include "exclude/status/record_item_handlers.h"
#include "exclude/status/record_layouts.h"
#include "exclude/status/record_support.h"
#include "exclude/status/status_setting_ids.h"
#include "exclude/status/status_values.h"
#include "platform/base/kernel32.h"

namespace tavl::exc {
namespace {

using MethodLayout = PrintMethodRecord;

using namespace status_ids;

constexpr uint32_t kPrintMethodItem = 10;
constexpr uint16_t kMethodOutputPaper = 46;
constexpr uint16_t kUserId = 202;
constexpr uint16_t kOwnerName = 204;
constexpr uint16_t kMergeFileName = 205;
constexpr uint16_t kDocumentName = 206;
constexpr uint16_t kSettingJobPassword = 207;
constexpr uint16_t kStoredPassword = 208;
constexpr uint16_t kOverlayPath = 869;
constexpr uint32_t kCapsPasswordDigits = 83;
constexpr uint32_t kDefaultPasswordDigits = 4;
constexpr LONG_PTR kStoredPrintMethod = 3;
// The text of the model's message that refuses a stored print (TPD_StoredIllegalMessage).
constexpr uint16_t kStoredIllegalMessageString = 10011;
constexpr uint32_t kLongPasswordDigits = 8;

// Field-mask bits.
constexpr uint32_t kBitUserId = 1u << 0;
constexpr uint32_t kBitJobPassword = 1u << 1;
constexpr uint32_t kBitStoredPassword = 1u << 2;
constexpr uint32_t kBitOwnerName = 1u << 3;
constexpr uint32_t kBitDocumentName = 1u << 4;
constexpr uint32_t kBitMergeFile = 1u << 5;
constexpr uint32_t kBitOverlayPath = 1u << 6;
constexpr uint32_t kBitJobPasswordLong = 1u << 7;
constexpr uint32_t kBitStoredPasswordLong = 1u << 8;
constexpr uint32_t kVersion1Fields = 0x7F;   // bits 0 to 6
constexpr uint32_t kVersion2Fields = 0x1F9;  // bits 0 and 3 to 8

// Job-value masks.
constexpr uint32_t kJobOwnerName = 2;
constexpr uint32_t kJobPassword4 = 4;
constexpr uint32_t kJobUserId = 8;
constexpr uint32_t kJobDocumentName = 16;
constexpr uint32_t kJobStoredPassword = 128;

constexpr size_t kMostUserIdChars = 8;
constexpr size_t kMostOwnerNameChars = 16;
constexpr size_t kMostMergeChars = 64;
constexpr size_t kMostOverlayPathChars = 259;

// A print-method request with the record's fields.
struct MethodRequest {
    RecordRequest r;
    uint32_t method;
    uint32_t mask;
    uint32_t digits;  // the model's password digits (4 or 8)

    std::string Text(size_t offset, size_t bytes) const { return r.record.Text(offset, bytes); }
    bool Has(uint32_t bit) const { return (mask & bit) != 0; }
};

bool IsUserIdText(const std::string& text) { return text.size() <= kMostUserIdChars && IsAllAlphanumericText(text); }

bool IsDigitsOfLength(const std::string& text, size_t least, size_t most) {
    return text.size() >= least && text.size() <= most && IsAllDigitsText(text);
}

std::string LoadedText(PrinterContext* context, uint32_t jobMask, uint16_t setting) {
    LoadJobControlValues(context, jobMask);
    return ReadTextSetting(context, setting);
}

uint32_t PasswordDigits(ApiSession* session) {
    if (!IsStatusCapabilityAvailable(session, kCapsPasswordDigits)) return kDefaultPasswordDigits;
    return static_cast<uint32_t>(CallCapabilityHandler(session, kCapsPasswordDigits, nullptr));
}

// The user id a method needs: the record's (bit 0) or the stored one.
bool HasRequiredUserId(const MethodRequest& m) {
    if (m.Has(kBitUserId)) {
        const std::string id = m.Text(TAVL_FIELD(MethodLayout, userId));
        return !id.empty() && IsUserIdText(id);
    }
    return !LoadedText(m.r.context, kJobUserId, kUserId).empty();
}

bool HasValidOptionalUserId(const MethodRequest& m) {
    return !m.Has(kBitUserId) || IsUserIdText(m.Text(TAVL_FIELD(MethodLayout, userId)));
}

// A 4-to-8 digit password, and no longer than 4 on a 4-digit model; empty allowed when asked.
bool IsLongPassword(const MethodRequest& m, const std::string& text, bool emptyAllowed) {
    if (text.empty()) return emptyAllowed;
    if (!IsDigitsOfLength(text, 4, kLongPasswordDigits)) return false;
    return m.digits != kDefaultPasswordDigits || text.size() <= kDefaultPasswordDigits;
}

// Whether the model's alert rule of the print method, with the stored print (3) chosen, raises the
// stored-print message; the method stays 3.
bool DoesLocalMethodAlert(PrinterContext* context) {
    const LONG_PTR output = GetItemValue(context, kMethodOutputPaper);
    const bool custom = IsCustomPaperSize(output) ||
                        (IsSameSizeOutputPaper(output) && IsCustomPaperSize(GetItemValue(context, kPaperSize)));
    if (!custom) return false;
    SetItemValue(context, kPrintMethod, kStoredPrintMethod);
    return IsValueRuleMessage(context, kPrintMethod, kStoredIllegalMessageString, kStoredPrintMethod, 0);
}

bool CheckFields(const MethodRequest& m) {
    PrinterContext* context = m.r.context;
    switch (m.method) {
        case 0: return HasValidOptionalUserId(m);
        case 1:
            if (!HasRequiredUserId(m)) return false;
            if (m.Has(kBitJobPassword)) return IsDigitsOfLength(m.Text(TAVL_FIELD(MethodLayout, jobPassword)), 4, 4);
            if (m.Has(kBitJobPasswordLong)) {
                return IsLongPassword(m, m.Text(TAVL_FIELD(MethodLayout, jobPasswordLong)), false);
            }
            return LoadedText(context, kJobPassword4, kSettingJobPassword).size() > 3;
        case 2: return HasRequiredUserId(m);
        case 3: {
            if (!HasValidOptionalUserId(m)) return false;
            if (m.Has(kBitStoredPassword)) {
                const std::string stored = m.Text(TAVL_FIELD(MethodLayout, storedPassword));
                if (!stored.empty() && !IsDigitsOfLength(stored, 4, 4)) return false;
            } else if (m.Has(kBitStoredPasswordLong)) {
                if (!IsLongPassword(m, m.Text(TAVL_FIELD(MethodLayout, storedPasswordLong)), true)) return false;
            }
            // The names go into the job's PJL lines: no quote and no line break or control byte.
            if (m.Has(kBitOwnerName) && !IsPlainText(m.Text(TAVL_FIELD(MethodLayout, ownerName)))) return false;
            if (m.Has(kBitDocumentName) && !IsPlainText(m.Text(TAVL_FIELD(MethodLayout, documentName)))) return false;
            return true;
        }
        case 5: {
            if (!m.Has(kBitMergeFile)) return true;
            const std::string merge = m.Text(TAVL_FIELD(MethodLayout, mergeFileName));
            return merge.size() <= kMostMergeChars && IsValidFileName(merge.c_str());
        }
        case 7: {
            if (GetItemValue(context, kWatermarkSwitch) != 0) return false;
            if (!m.Has(kBitOverlayPath)) return !ReadTextSetting(context, kOverlayPath).empty();
            const std::string path = m.Text(TAVL_FIELD(MethodLayout, overlayPath));
            return !path.empty() && path.size() <= kMostOverlayPathChars && IsValidOverlayPath(path.c_str());
        }
        default: return false;
    }
}

// The overlay path as the printer is given it: the full path name, worked out from the text alone
// (nothing is created on the way). Empty when it cannot be formed.
std::string PrepareOverlayPath(const std::string& path) {
    WCHAR wide[kMostOverlayPathChars + 1] = {};
    CopyAnsiToWide(wide, path.c_str(), static_cast<int>(kMostOverlayPathChars + 1));
    WCHAR full[kMostOverlayPathChars + 1] = {};
    const DWORD length = GetFullPathNameW(wide, kMostOverlayPathChars + 1, full, nullptr);
    if (length == 0 || length > kMostOverlayPathChars) return {};
    char ansi[2 * kMostOverlayPathChars + 2] = {};
    CopyWideToAnsi(ansi, full, static_cast<int>(sizeof ansi));
    const std::string prepared(ansi);
    return prepared.size() <= kMostOverlayPathChars ? prepared : std::string();
}

void WriteJobText(const MethodRequest& m, uint16_t setting, size_t offset, size_t bytes, uint32_t jobMask) {
    WriteTextSetting(m.r.context, setting, m.Text(offset, bytes));
    if (jobMask) StoreJobValueLater(m.r.session, jobMask);
}

// Writes the method's fields; false when a store refused the overlay path.
bool WriteFields(const MethodRequest& m, const std::string& overlay) {
    if (m.Has(kBitUserId) && m.method != 5 && m.method != 7) {
        WriteJobText(m, kUserId, TAVL_FIELD(MethodLayout, userId), kJobUserId);
    }
    if (m.method == 1) {
        if (m.Has(kBitJobPassword)) {
            WriteJobText(m, kSettingJobPassword, TAVL_FIELD(MethodLayout, jobPassword), kJobPassword4);
        }
        if (m.Has(kBitJobPasswordLong)) {
            WriteJobText(m, kSettingJobPassword, TAVL_FIELD(MethodLayout, jobPasswordLong), kJobPassword4);
        }
    } else if (m.method == 3) {
        if (m.Has(kBitStoredPassword)) {
            WriteJobText(m, kStoredPassword, TAVL_FIELD(MethodLayout, storedPassword), kJobStoredPassword);
        }
        if (m.Has(kBitOwnerName)) WriteJobText(m, kOwnerName, TAVL_FIELD(MethodLayout, ownerName), kJobOwnerName);
        if (m.Has(kBitDocumentName)) {
            WriteJobText(m, kDocumentName, TAVL_FIELD(MethodLayout, documentName), kJobDocumentName);
        }
        if (m.Has(kBitStoredPasswordLong)) {
            WriteJobText(m, kStoredPassword, TAVL_FIELD(MethodLayout, storedPasswordLong), kJobStoredPassword);
        }
    } else if (m.method == 5 && m.Has(kBitMergeFile)) {
        WriteJobText(m, kMergeFileName, TAVL_FIELD(MethodLayout, mergeFileName), 0);
    } else if (m.method == 7 && m.Has(kBitOverlayPath)) {
        WriteTextSetting(m.r.context, kOverlayPath, overlay);
        return WriteSettingToStore(m.r.session, kOverlayPath);
    }
    return true;
}

// Copies a text of least to most characters into the field; outside that range the field stays
// empty.
void FillText(StatusRecordView& record, size_t offset, size_t bytes, const std::string& text, size_t most) {
    if (!text.empty() && text.size() <= most) record.SetText(offset, bytes, text);
}

}  // namespace

int SetPrintMethodStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    MethodRequest m{MakeRecordRequest(session, id, bytes), 0, 0, 0};
    if (!IsRecordVersionAllowed(m.r, id)) return -1;
    m.digits = PasswordDigits(session);
    if (m.digits == kLongPasswordDigits && m.r.version == 1) return -1;
    m.method = m.r.record.U32(offsetof(MethodLayout, method));
    m.mask = m.r.record.U32(offsetof(MethodLayout, fieldMask));
    if (m.r.version == 1) m.mask &= ~(kBitJobPasswordLong | kBitStoredPasswordLong);
    if (!TestStatusValue(session, kPrintMethod, m.method)) return -1;
    if (m.method == kStoredPrintMethod && DoesLocalMethodAlert(m.r.context)) return -1;
    if (!CheckFields(m)) return -1;
    std::string overlay;
    if (m.method == 7 && m.Has(kBitOverlayPath)) {
        overlay = PrepareOverlayPath(m.Text(TAVL_FIELD(MethodLayout, overlayPath)));
        if (overlay.empty()) return -1;
    }
    SetItemValue(m.r.context, kPrintMethod, m.method);
    // A store that refuses the method or the overlay path refuses the set; the method's store gets
    // its value back.
    if (!WriteSettingToStore(m.r.session, kPrintMethod) || !WriteFields(m, overlay)) return RefuseStoreWrite(session);
    return 1;
}

int CheckPrintMethodStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    const RecordRequest r = MakeRecordRequest(session, id, bytes);
    return static_cast<uint32_t>(GetItemValue(r.context, kPrintMethod)) == r.record.U32(offsetof(MethodLayout, method))
               ? 1
               : -1;
}

int32_t GetPrintMethodStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint32_t version) {
    if (!IsStatusVersionAllowed(session, kPrintMethodItem, version)) return RefuseWith(session, kApiErrorVersion);
    if (version == 1 && PasswordDigits(session) == kLongPasswordDigits) return RefuseWith(session, kApiErrorVersion);
    const int32_t size = GetStatusRecordSize(id, version);
    if (!bytes) return size;
    PrinterContext* context = session->context;
    // The stored fields are read under the settings mutex a set holds around its writes, the method
    // and the overlay path from their store together: a set made after this handle was enabled is
    // read whole, never its method with the path of the set before.
    const SettingsLock storesLock(context);
    for (const uint16_t stored : {kPrintMethod, kOverlayPath}) {
        if (SettingItem* item = FindSettingItem(context, stored)) {
            ReadSettingFromIni(context, item, GetSettingsIniPath(context), nullptr, nullptr);
        }
    }
    StatusRecordView record = MakeGetRecord(id, bytes, version);
    record.ZeroFrom(offsetof(MethodLayout, userId));
    record.SetU32(offsetof(MethodLayout, method), static_cast<uint32_t>(GetItemValue(context, kPrintMethod)));
    uint32_t mask = version == 1 ? kVersion1Fields : kVersion2Fields;
    FillText(record, TAVL_FIELD(MethodLayout, userId), LoadedText(context, kJobUserId, kUserId), kMostUserIdChars);
    // The passwords are never handed out: their fields stay empty, and their bits say whether one
    // is stored.
    const size_t passwordMost = version == 1 ? kDefaultPasswordDigits : kLongPasswordDigits;
    const uint32_t jobBit = version == 1 ? kBitJobPassword : kBitJobPasswordLong;
    const uint32_t storedBit = version == 1 ? kBitStoredPassword : kBitStoredPasswordLong;
    const std::string job = LoadedText(context, kJobPassword4, kSettingJobPassword);
    if (job.empty() || job.size() > passwordMost) mask &= ~jobBit;
    const std::string stored = LoadedText(context, kJobStoredPassword, kStoredPassword);
    if (stored.empty() || stored.size() > passwordMost) mask &= ~storedBit;
    FillText(record, TAVL_FIELD(MethodLayout, ownerName), LoadedText(context, kJobOwnerName, kOwnerName),
             kMostOwnerNameChars);
    FillText(record, TAVL_FIELD(MethodLayout, documentName), LoadedText(context, kJobDocumentName, kDocumentName),
             kMostOwnerNameChars);
    FillText(record, TAVL_FIELD(MethodLayout, mergeFileName), ReadTextSetting(context, kMergeFileName),
             kMostMergeChars);
    FillText(record, TAVL_FIELD(MethodLayout, overlayPath), ReadTextSetting(context, kOverlayPath),
             kMostOverlayPathChars);
    record.SetU32(offsetof(MethodLayout, fieldMask), mask);
    return size;
}

int SetUserIdStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    const RecordRequest r = MakeRecordRequest(session, id, bytes);
    const std::string userId = r.record.Text(TAVL_FIELD(MethodLayout, userId));
    if (!IsUserIdText(userId)) return -1;
    const LONG_PTR method = GetItemValue(r.context, kPrintMethod);
    if ((method == 1 || method == 2) && userId.empty()) return -1;
    WriteTextSetting(r.context, kUserId, userId);
    StoreJobValueLater(session, kJobUserId);
    return 1;
}

int32_t GetUserIdStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint32_t version) {
    const int32_t size = GetStatusRecordSize(id, version);
    if (!bytes) return size;
    StatusRecordView record = MakeGetRecord(id, bytes, version);
    record.SetU32(offsetof(MethodLayout, fieldMask), 0);
    const std::string userId = LoadedText(session->context, kJobUserId, kUserId);
    if (!userId.empty() && userId.size() <= kMostUserIdChars) {
        record.SetText(TAVL_FIELD(MethodLayout, userId), userId);
        record.SetU32(offsetof(MethodLayout, fieldMask), kBitUserId);
    }
    return size;
}

}  // namespace tavl::exc
