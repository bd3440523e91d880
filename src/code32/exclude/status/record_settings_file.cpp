// Status items 1 and 56: loading a settings file, and selecting a stored preset; their gets read
// the file's or the preset's name and comment.
#include <string>

#include "common/base/load_status.h"
#include "common/base/text_convert.h"
#include "common/context/printer_context.h"
#include "common/settings/setting_access.h"
#include "common/settings_files/devmode_stack.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/settings_files/user_list_files.h"
#include "common/settings_store/setting_persistence.h"
#include "common/system/printer_paths.h"
#include "exclude/api_devmode.h"
#include "exclude/exc_model_hooks.h"
#include "exclude/job_control_access.h"
#include "exclude/status/record_item_handlers.h"
#include "exclude/status/record_layouts.h"
#include "exclude/status/record_support.h"
#include "exclude/status/status_setting_ids.h"
#include "exclude/status/status_values.h"
#include "platform/base/kernel32.h"

namespace tavl::exc {
namespace {

using FileLayout = SettingsFileRecord;

using status_ids::kPrintMethod;

constexpr uint32_t kPresetItem = 56;
constexpr uint16_t kPresetNumber = 37;
constexpr uint32_t kCapsPresets = 85;
constexpr size_t kMostSettingsPathChars = 259;
constexpr size_t kMostPresetNameChars = 36;
constexpr size_t kMostCommentChars = 512;
constexpr uint32_t kJobUserCode = 1;
// The job values a loaded settings file hands on: owner name, job password, user id, document
// name, stored password and authentication user name.
constexpr uint32_t kStoredJobValues[] = {2, 4, 8, 16, 128, 2048};

// The record's path as a wide, absolute path of an existing file (at most 259 characters);
// false when it is none of these.
bool GetSettingsFilePath(const StatusRecordView& record, WCHAR (&path)[kMostSettingsPathChars + 1]) {
    const std::string text = record.Text(TAVL_FIELD(FileLayout, path));
    if (text.empty() || text.size() > kMostSettingsPathChars) return false;
    CopyAnsiToWide(path, text.c_str(), static_cast<int>(kMostSettingsPathChars + 1));
    if (!IsAbsolutePath(path)) return false;
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The text with each backslash-n turned into CR LF.
std::string ExpandLineBreaks(const std::string& text) {
    std::string expanded;
    expanded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            expanded += "\r\n";
            ++i;
        } else {
            expanded += text[i];
        }
    }
    return expanded;
}

// A value of an INI file as ANSI, at most most characters.
std::string ReadProfileText(const WCHAR* section, const WCHAR* key, const WCHAR* file, size_t most) {
    WCHAR wide[kMostCommentChars + 1] = {};
    GetPrivateProfileStringW(section, key, u"", wide, static_cast<DWORD>(most + 1), file);
    char ansi[2 * kMostCommentChars + 2] = {};
    CopyWideToAnsi(ansi, wide, static_cast<int>(sizeof ansi));
    return std::string(ansi);
}

// The load status after a settings-file load: a refused header, and also a file that could not be
// read, fail the load.
bool LoadFailed(const PrinterContext* context) { return GetLoadStatus(context) != kTransferDone; }

void FillNameAndComment(StatusRecordView& record, const std::string& name, const std::string& comment) {
    record.SetText(TAVL_FIELD(FileLayout, presetName), name);
    record.SetText(TAVL_FIELD(FileLayout, presetComment), ExpandLineBreaks(comment));
}

}  // namespace

int SetSettingsFileStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    const RecordRequest r = MakeRecordRequest(session, id, bytes);
    PrinterContext* context = r.context;
    const LONG_PTR method = GetItemValue(context, kPrintMethod);
    if (method == 3 || method == 5 || method == 7) return -1;
    WCHAR path[kMostSettingsPathChars + 1] = {};
    if (!GetSettingsFilePath(r.record, path)) return RefuseWith(session, kApiErrorFile);
    LoadSettingsFile(context->printer, path, 0, context);
    EnsureShiftItems(context);
    LoadJobControlValues(context, kJobUserCode);
    for (const uint32_t mask : kStoredJobValues) StoreJobValueLater(session, mask);
    if (LoadFailed(context)) return RefuseWith(session, kApiErrorSettingsFile);
    DeferStoreWrite(session, [context] { return SaveDocumentSettings(context->printer, context) != FALSE; });
    return 1;
}

int32_t GetSettingsFileStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint32_t version) {
    if (!bytes) return sizeof(FileLayout);
    PrinterContext* context = session->context;
    StatusRecordView record = MakeGetRecord(id, bytes, version);
    WCHAR path[kMostSettingsPathChars + 1] = {};
    if (!GetSettingsFilePath(record, path)) return RefuseWith(session, kApiErrorFile);
    const bool pushed = PushDevMode(context);
    LoadSettingsFile(context->printer, path, kPartQuiet, context);
    const bool refused = LoadFailed(context);
    if (pushed) PopDevMode(context, true);
    if (refused) return RefuseWith(session, kApiErrorSettingsFile);
    FillNameAndComment(record, ReadProfileText(session->printerName, u"wdmPresetName", path, kMostPresetNameChars),
                       ReadProfileText(session->printerName, u"wdmPresetComment", path, kMostCommentChars));
    return sizeof(FileLayout);
}

int SetPresetStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    const RecordRequest r = MakeRecordRequest(session, id, bytes);
    if (r.version < 2 || !IsRecordVersionAllowed(r, id)) return -1;
    const uint32_t number = r.record.U32(offsetof(FileLayout, presetNumber));
    const int count = GetPresetCount(r.context);
    if (number < 1 || count < 0 || number > static_cast<uint32_t>(count)) return -1;
    SetItemValue(r.context, kPresetNumber, static_cast<LONG_PTR>(number - 1));
    ApplyPresetByIndex(r.context, static_cast<int>(number - 1));
    return 1;
}

int CheckPresetStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    const RecordRequest r = MakeRecordRequest(session, id, bytes);
    return GetItemValue(r.context, kPresetNumber) + 1 ==
                   static_cast<LONG_PTR>(r.record.U32(offsetof(FileLayout, presetNumber)))
               ? 1
               : -1;
}

int32_t GetPresetStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint32_t version) {
    if (!IsStatusCapabilityAvailable(session, kCapsPresets)) return -1;
    if (!IsStatusVersionAllowed(session, kPresetItem, version)) return RefuseWith(session, kApiErrorVersion);
    if (!bytes) return sizeof(FileLayout);
    PrinterContext* context = session->context;
    StatusRecordView record = MakeGetRecord(id, bytes, version);
    const uint32_t number = record.U32(offsetof(FileLayout, presetNumber));
    const int count = GetPresetCount(context);
    if (number < 1 || count < 0 || number > static_cast<uint32_t>(count)) {
        return RefuseWith(session, kApiErrorNotAllowed);
    }
    WCHAR nameKey[kPresetKeyChars] = {};
    WCHAR commentKey[kPresetKeyChars] = {};
    MakePresetKey(nameKey, static_cast<int>(number - 1), PresetKeyKind::Name);
    MakePresetKey(commentKey, static_cast<int>(number - 1), PresetKeyKind::Comment);
    const WCHAR* section = GetPrinterSection(context);
    const WCHAR* ini = GetSettingsIniPath(context);
    FillNameAndComment(record, ReadProfileText(section, nameKey, ini, kMostPresetNameChars),
                       ReadProfileText(section, commentKey, ini, kMostCommentChars));
    return sizeof(FileLayout);
}

}  // namespace tavl::exc
