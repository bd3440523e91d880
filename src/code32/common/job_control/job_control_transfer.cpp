// One job item moved between its setting and the job-control library's store.
#include <cstring>

#include "common/feature_modules/notification_parameters.h"
#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/devmode/devmode_steps.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/job_control/job_control_client.h"
#include "common/job_control/job_control_items.h"
#include "common/job_control/job_control_steps.h"
#include "common/resources/languages.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/system/protected_printer_data.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

constexpr WCHAR kDriverTypeText[] = u"TAVR";
// Feature-module notification that lets a module replace the driver-version text.
constexpr uint32_t kNotifyDriverVersionText = 57;
constexpr uint32_t kDriverVersionTextChars = 16;
// A value the library says is larger than this is not fetched: no job item comes near it.
constexpr uint32_t kMaxFetchBytes = 64 * 1024;

// The parameter of notification 57: the text buffer and the characters a module may put in it.

// A zero-filled buffer of a job item's size, wiped when it goes (it may hold a secret).
class ItemBuffer {
public:
    explicit ItemBuffer(size_t bytes) : block_(AllocArrayBlock<BYTE>(bytes)), bytes_(bytes) {}
    ~ItemBuffer() {
        if (block_) WipeBytes(block_.get(), bytes_);
    }
    ItemBuffer(const ItemBuffer&) = delete;
    ItemBuffer& operator=(const ItemBuffer&) = delete;
    explicit operator bool() const { return static_cast<bool>(block_); }
    BYTE* Bytes() { return block_.get(); }
    WCHAR* Text() { return reinterpret_cast<WCHAR*>(block_.get()); }
    size_t Chars() const { return bytes_ / sizeof(WCHAR); }
    uint32_t Size() const { return static_cast<uint32_t>(bytes_); }

private:
    MemoryBlock<BYTE[]> block_;
    size_t bytes_;
};

// Decimal text to a number as the C runtime reads it: blanks, a sign, then digits.
long DecimalTextToNumber(const WCHAR* text) {
    while (*text == u' ' || *text == u'\t') ++text;
    const bool negative = *text == u'-';
    if (*text == u'-' || *text == u'+') ++text;
    long value = 0;
    for (; *text >= u'0' && *text <= u'9' && value < 100000000L; ++text) value = value * 10 + (*text - u'0');
    return negative ? -value : value;
}

// Whether a text item of the row moves for this context (the extended items only when offered).
bool MovesAsText(PrinterContext* context, uint32_t type) {
    if (IsExtendedJobItem(type)) return HasExtendedJobItems(context);
    return type >= kJobItemUserCode && type <= kJobItemStoredPassword && type != kJobItemFaxLine;
}

// Fetches the value into the item buffer, through a temporary buffer when the value is larger;
// the item buffer always ends with NUL.
uint32_t FetchValue(JobControlClient& client, uint32_t type, ItemBuffer& buffer, uint32_t needed) {
    uint32_t code = 0;
    if (needed > buffer.Size()) {
        if (needed > kMaxFetchBytes) return ERROR_INVALID_DATA;
        ItemBuffer larger(needed);
        if (!larger) return ERROR_NOT_ENOUGH_MEMORY;
        code = client.table->JcGetValue(client.connection, type, kJcFormatText, larger.Bytes(), needed, &needed);
        std::memcpy(buffer.Bytes(), larger.Bytes(), buffer.Size());
    } else {
        code = client.table->JcGetValue(client.connection, type, kJcFormatText, buffer.Bytes(), needed, &needed);
    }
    buffer.Text()[buffer.Chars() - 1] = 0;
    return code;
}

// Fills the buffer with the value sent for the row.
void FillSendBuffer(PrinterContext* context, const JobControlItem& row, ItemBuffer& buffer, uint32_t& number) {
    SettingItem* item = row.settingId ? FindSettingItem(context, row.settingId) : nullptr;
    switch (row.type) {
    case kJobItemFaxLine:
        FormatWide(buffer.Text(), buffer.Chars(), u"%ld", static_cast<int32_t>(ReadItemValue(context, item)));
        break;
    case kJobItemDriverType: WideCopyN(buffer.Text(), buffer.Chars(), kDriverTypeText); break;
    case kJobItemDriverVersion: {
        GetItemText(context, item, buffer.Text(), buffer.Chars());
        DriverVersionTextParameter parameter{buffer.Text(), kDriverVersionTextChars};
        NotifyFeatureModules(context, kNotifyDriverVersionText, &parameter);
        buffer.Text()[buffer.Chars() - 1] = 0;
        break;
    }
    case kJobItemDisplayLanguage: {
        uint16_t sublanguage = 0;
        const uint16_t primary = GetLanguageIds(static_cast<uint32_t>(ReadItemValue(context, item)), &sublanguage);
        number = static_cast<uint32_t>(sublanguage) << 10 | primary;
        break;
    }
    default:
        if (MovesAsText(context, row.type)) GetItemText(context, item, buffer.Text(), buffer.Chars());
        break;
    }
}

// Reset mode: the setting emptied (the fax line to its compiled default) before it is sent.
void EmptySetting(PrinterContext* context, const JobControlItem& row) {
    SettingItem* item = FindSettingItem(context, row.settingId);
    if (row.type == kJobItemFaxLine) {
        WriteItemValue(context, item, GetImageItemDefault(context, row.settingId));
    } else if (MovesAsText(context, row.type)) {
        SetItemText(context, item, u"");
    }
}

}  // namespace

uint32_t GetJobControlItem(PrinterContext* context, uint32_t type) {
    JobControlClient& client = GetJobControlClient(context);
    if (client.connection == 0 || client.table == nullptr) return 0;
    const JobControlItem* row = FindJobControlItem(type);
    if (row == nullptr || IsDriverFact(type)) return kJcBadItemType;
    if (IsExtendedJobItem(type) && !HasExtendedJobItems(context)) return 0;
    ItemBuffer buffer(row->bufferBytes);
    if (!buffer) return 0;

    uint32_t info = 0;
    uint32_t code = client.table->JcQueryValueInfo(client.connection, type, &info);
    if (code != 0) return code;
    if ((info & kJcInfoHasValue) == 0) return 0;
    uint32_t needed = 0;
    code = client.table->JcGetValue(client.connection, type, kJcFormatText, nullptr, 0, &needed);
    if ((code != 0 && code != kJcBadItemType) || needed == 0) return code;
    code = FetchValue(client, type, buffer, needed);
    if (buffer.Text()[0] == 0) return code;

    SettingItem* item = FindSettingItem(context, row->settingId);
    if (type == kJobItemFaxLine) {
        WriteItemValue(context, item, DecimalTextToNumber(buffer.Text()));
    } else {
        SetItemText(context, item, buffer.Text());
    }
    return code;
}

uint32_t PutJobControlItem(PrinterContext* context, uint32_t type, uint32_t mode) {
    JobControlClient& client = GetJobControlClient(context);
    if (client.connection == 0 || client.table == nullptr) return 0;
    if (client.version < kJcVersion102 && IsDriverFact(type)) return 0;
    if (client.version >= kJcVersion102 && HasExtendedJobItems(context) && client.version < kJcVersion104 &&
        IsExtendedJobItem(type)) {
        return 0;
    }
    const JobControlItem* row = FindJobControlItem(type);
    if (row == nullptr) return kJcBadItemType;
    ItemBuffer buffer(row->bufferBytes);
    if (!buffer) return 0;

    if (mode == kJobPutReset && !IsDriverFact(type)) EmptySetting(context, *row);
    uint32_t number = 0;
    FillSendBuffer(context, *row, buffer, number);
    if (type == kJobItemDisplayLanguage) {
        return client.table->JcSetValue(client.connection, type, kJcFormatNumber, &number, sizeof number);
    }
    return client.table->JcSetValue(client.connection, type, kJcFormatText, buffer.Bytes(), buffer.Size());
}

}  // namespace tavl
