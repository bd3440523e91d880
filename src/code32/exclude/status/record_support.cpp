// What the status items with records of their own share.
#include "exclude/status/record_support.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "common/base/printer_encoding.h"
#include "common/context/printer_context.h"
#include "common/settings/setting_lookup.h"
#include "common/settings_store/setting_store_item.h"
#include "common/system/printer_paths.h"
#include "exclude/api_devmode.h"
#include "exclude/exc_model_items.h"
#include "exclude/job_control_access.h"
#include "exclude/status/status_table.h"
#include "exclude/status/status_values.h"
#include "platform/base/kernel32.h"

namespace tavl::exc {
namespace {

bool IsLead(char byte) { return IsDBCSLeadByte(static_cast<BYTE>(byte)) != FALSE; }

}  // namespace

uint32_t StatusRecordView::U32(size_t offset) const {
    return Holds(offset, sizeof(uint32_t)) ? ReadRecordU32(bytes_, offset) : 0;
}

int16_t StatusRecordView::I16(size_t offset) const {
    return Holds(offset, sizeof(int16_t)) ? ReadRecordI16(bytes_, offset) : 0;
}

void StatusRecordView::SetU32(size_t offset, uint32_t value) {
    if (Holds(offset, sizeof value)) WriteRecordU32(bytes_, offset, value);
}

void StatusRecordView::SetI16(size_t offset, int16_t value) {
    if (Holds(offset, sizeof value)) WriteRecordI16(bytes_, offset, value);
}

std::string StatusRecordView::Text(size_t offset, size_t fieldBytes) const {
    if (!Holds(offset, fieldBytes)) return {};
    const auto* field = reinterpret_cast<const char*>(bytes_ + offset);
    const size_t length = std::find(field, field + fieldBytes, '\0') - field;
    return std::string(field, length);
}

void StatusRecordView::SetText(size_t offset, size_t fieldBytes, std::string_view text) {
    if (fieldBytes == 0 || !Holds(offset, fieldBytes)) return;
    std::memset(bytes_ + offset, 0, fieldBytes);
    if (!text.empty()) std::memcpy(bytes_ + offset, text.data(), std::min(text.size(), fieldBytes - 1));
}

void StatusRecordView::ZeroFrom(size_t offset) {
    if (offset < size_) std::memset(bytes_ + offset, 0, size_ - offset);
}

RecordRequest MakeRecordRequest(ApiSession* session, uint32_t id, uint8_t* record) {
    const uint32_t version = ServedRecordVersion(id, record);
    const int32_t size = GetStatusRecordSize(id, version);
    return {session, session ? session->context : nullptr, version,
            StatusRecordView(record, size > 0 ? static_cast<size_t>(size) : 0)};
}

StatusRecordView MakeGetRecord(uint32_t id, uint8_t* record, uint32_t version) {
    const int32_t size = GetStatusRecordSize(id, version);
    return StatusRecordView(record, size > 0 ? static_cast<size_t>(size) : 0);
}

bool IsPlainText(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsLead(text[i]) && i + 1 < text.size()) {
            ++i;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F || byte == '"') return false;
    }
    return true;
}

bool IsPrintableSingleByteText(std::string_view text, std::string_view forbidden) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsLead(c) || byte < 0x20 || byte == 0x7F) return false;
        if (forbidden.find(c) != std::string_view::npos) return false;
    }
    return true;
}

bool IsAllDigitsText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsAllAlphanumericText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

std::string ReadTextSetting(PrinterContext* context, uint16_t setting) { return SettingText(context, setting); }

void WriteTextSetting(PrinterContext* context, uint16_t setting, std::string_view text) {
    WriteSettingText(context, setting, text);
}

void StoreJobValueLater(ApiSession* session, uint32_t mask) {
    PrinterContext* context = session->context;
    // The job-control library keeps the value in its own store and tells no failure.
    DeferStoreWrite(session, [context, mask] {
        StoreJobControlValue(context, mask);
        return true;
    });
}

bool WriteSettingToStore(ApiSession* session, uint16_t setting) {
    PrinterContext* context = session->context;
    SettingItem* item = FindSettingItem(context, setting);
    if (!item) return true;
    const WCHAR* iniPath = GetSettingsIniPath(context);
    // The device mode with the store's value in place of the new one, for the undo.
    std::shared_ptr<DriverDevModeBlock> stored;
    if (DriverDevModeBlock written = SaveDevModeCopy(context)) {
        if (ReadSetting(context->printer, context, item, iniPath)) {
            stored = std::make_shared<DriverDevModeBlock>(SaveDevModeCopy(context));
        }
        RestoreDevModeCopy(context, std::move(written), true);
    }
    // A refused write leaves the store as it was: there is nothing to undo.
    if (!WriteSetting(context->printer, context, item, iniPath)) return false;
    if (!stored || !*stored) return true;
    UndoStoreWriteOnRefusal(session, [context, item, stored] {
        DriverDevModeBlock current = SaveDevModeCopy(context);
        if (!current) return;
        RestoreDevModeCopy(context, std::move(*stored), true);
        WriteSetting(context->printer, context, item, GetSettingsIniPath(context));
        RestoreDevModeCopy(context, std::move(current), true);
    });
    return true;
}

bool IsRecordVersionAllowed(const RecordRequest& request, uint32_t id) {
    return IsStatusVersionAllowed(request.session, id, request.version);
}

int RefuseWith(ApiSession* session, int32_t code) {
    SetApiLastError(session, code);
    return -1;
}

int CheckJobLineText(ApiSession* session, std::string_view text) {
    switch (FindAnsiPrinterTextFault(text)) {
    case PrinterTextFault::None: return 1;
    case PrinterTextFault::QuoteOrControl: return -1;
    case PrinterTextFault::Unprintable: return RefuseWith(session, kApiErrorBadText);
    }
    return -1;
}

}  // namespace tavl::exc
