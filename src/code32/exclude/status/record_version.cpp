// Status item 50: the driver and core version texts, and the job's track id.
#include <string>

#include "common/context/printer_context.h"
#include "common/model_tables/model_record.h"
#include "common/base/text_convert.h"
#include "exclude/status/record_item_handlers.h"
#include "exclude/status/record_layouts.h"
#include "exclude/status/record_support.h"

namespace tavl::exc {
namespace {

using VersionLayout = VersionRecord;

constexpr uint32_t kVersionItem = 50;
constexpr uint32_t kKindDriverVersion = 0;
constexpr uint32_t kKindTrackId = 256;
constexpr int32_t kTrackIdLevel = 10;
constexpr size_t kMostTrackIdBytes = 20;
constexpr uint16_t kSettingTrackId = 598;
constexpr int32_t kVersionRecordBytes = sizeof(VersionLayout);
// The core version is the text between the equals sign and the next asterisk.
constexpr std::string_view kCoreVersionString = "********CoreVersion=6.120a********";

// The track id as kept: at most 20 bytes, cut before a whole character of the machine's code page.
std::string_view KeptTrackId(std::string_view text) {
    return text.substr(0, WholeAnsiCharactersLength(text, kMostTrackIdBytes));
}

std::string CoreVersionText() {
    const size_t equals = kCoreVersionString.find('=');
    const size_t star = kCoreVersionString.find('*', equals);
    return std::string(kCoreVersionString.substr(equals + 1, star - equals - 1));
}

std::string DriverVersionText(const PrinterContext* context) {
    const ModelRecord* model = context ? context->modelRecord : nullptr;
    if (!model || !model->firstVersionText) return {};
    char ansi[sizeof(VersionLayout::driverVersion)] = {};
    CopyWideToAnsi(ansi, model->firstVersionText, static_cast<int>(sizeof ansi));
    return std::string(ansi);
}

}  // namespace

int SetVersionStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    const RecordRequest r = MakeRecordRequest(session, id, bytes);
    if (r.record.U32(offsetof(VersionLayout, kind)) == kKindTrackId && session->support.effectiveLevel >= kTrackIdLevel) {
        const std::string text = r.record.Text(TAVL_FIELD(VersionLayout, secondText));
        WriteTextSetting(r.context, kSettingTrackId, KeptTrackId(text));
    }
    return 1;
}

int32_t GetVersionStatus(ApiSession* session, uint32_t, uint8_t* bytes, uint32_t version) {
    if (!bytes) return kVersionRecordBytes;
    StatusRecordView record = MakeGetRecord(kVersionItem, bytes, version);
    const uint32_t kind = record.U32(offsetof(VersionLayout, kind));
    if (kind == kKindDriverVersion) {
        record.SetText(TAVL_FIELD(VersionLayout, driverVersion), DriverVersionText(session->context));
        record.SetText(TAVL_FIELD(VersionLayout, secondText), CoreVersionText());
    } else if (kind == kKindTrackId && session->support.effectiveLevel >= kTrackIdLevel) {
        const std::string track = ReadTextSetting(session->context, kSettingTrackId);
        record.SetText(TAVL_FIELD(VersionLayout, secondText), KeptTrackId(track));
    }
    return kVersionRecordBytes;
}

}  // namespace tavl::exc
