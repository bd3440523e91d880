// The escapes that set job values (user code, owner, passwords, authentication data) in the job's
// device mode, and the wipe of the secret ones when the device context goes.
#include <algorithm>
#include <cstring>
#include <vector>

#include "common/context/printer_context.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "gr2k/device_record.h"
#include "gr2k/escapes/escape_codes.h"

namespace tavl::gr {
namespace {

uint32_t RowBit(const JobValueEscape& row) { return 1u << (&row - kJobValueEscapes); }

// The row's setting when it has a field in the job's device mode.
SettingItem* WritableItem(const DeviceRecord& record, const JobValueEscape& row) {
    SettingItem* item = FindSettingItem(record.context, row.settingId);
    return item && GetItemAddress(record.context, item) ? item : nullptr;
}

bool IsAnsiText(const SettingItem& item) {
    const uint8_t type = GetTypeWordValueType(item.typeWord);
    return type == kValueAnsiText || type == kValueAnsiTextOld;
}

}  // namespace

const JobValueEscape* FindJobValueEscape(ULONG code) {
    for (const JobValueEscape& row : kJobValueEscapes) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

int32_t LeadingDecimal(const char* text, size_t length) {
    size_t i = 0;
    while (i < length && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    uint32_t value = 0;  // wraps as a 32-bit number would; only the low bits are kept
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    return static_cast<int32_t>(negative ? 0u - value : value);
}

// Every path answers 1: what the write made of the input is not the caller's answer.
ULONG WriteJobValue(DeviceRecord& record, const JobValueEscape& row, const void* input, ULONG inputSize) {
    SettingItem* item = WritableItem(record, row);
    if (!item) return 1;
    const auto* text = static_cast<const char*>(input);
    const size_t length = text ? strnlen(text, inputSize) : 0;
    if (HoldsNumber(*item)) {
        // A number needs its text: without input the setting stays as it was.
        if (text) WriteItemValue(record.context, item, LeadingDecimal(text, length) & 0xFF);
        return 1;
    }
    if (!IsAnsiText(*item)) return 1;
    if (!text) {
        WriteItemValue(record.context, item, 0);
    } else {
        // The field receives the text within the input and its own size, always terminated.
        std::vector<BYTE> field(GetTypeWordSize(item->typeWord), 0);
        if (field.empty()) return 1;
        std::memcpy(field.data(), text, std::min(length, field.size() - 1));
        WriteItemValue(record.context, item, reinterpret_cast<LONG_PTR>(field.data()));
        std::memset(field.data(), 0, field.size());
    }
    if (row.secret) record.escapeSecrets |= RowBit(row);
    return 1;
}

void WipeEscapeSecrets(DeviceRecord& record) {
    for (const JobValueEscape& row : kJobValueEscapes) {
        if (!(record.escapeSecrets & RowBit(row))) continue;
        if (SettingItem* item = WritableItem(record, row)) WriteItemValue(record.context, item, 0);
    }
    record.escapeSecrets = 0;
}

}  // namespace tavl::gr
