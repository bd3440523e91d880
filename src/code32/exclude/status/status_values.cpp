// The shared tests and helpers of the status items.
#include "exclude/status/status_values.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/context/printer_context.h"
#include "common/model_image/model_image.h"
#include "common/model_image/model_image_layout.h"
#include "common/rules/action_list.h"
#include "exclude/api_caps_items.h"
#include "exclude/api_devmode.h"
#include "exclude/api_levels.h"
#include "exclude/exc_model_hooks.h"
#include "exclude/status/status_table.h"
#include "platform/base/kernel32.h"
#include "tavl/tavldrv.h"

namespace tavl::exc {
namespace {

// The size GetStatusRecordSize falls back on for an id found in neither of the two tables below.
constexpr int32_t kPlainRecordBytes = sizeof(TAVLDrvValueRecord);
// Versions are checked against this limit before version - 1 is used as an index, so it must match
// the number of entries in each VersionRow.
constexpr uint32_t kMostVersions = 3;

// {record size, lowest effective API level} of versions 1 to 3; a size of -1 marks a version the
// item lacks.
struct VersionRow {
    uint32_t id;
    std::array<std::array<int32_t, 2>, kMostVersions> versions;
};
// Version n of an item as the public header gives it, and a version the item lacks.
#define TAVL_VERSION(item, n) {TAVLDRV_##item##_RECORD_V##n##_SIZE, TAVLDRV_##item##_RECORD_V##n##_LEVEL}
// Level 0 would pass a level test by itself; the negative size is what marks the version as
// lacking, so both readers of the table test the size.
#define TAVL_NO_VERSION {-1, 0}
constexpr std::array<VersionRow, 8> kStatusRecordVersionTable = {{
    {TAVLDRV_STATUS_PAPER, {{TAVL_VERSION(PAPER, 1), TAVL_VERSION(PAPER, 2), TAVL_NO_VERSION}}},
    {TAVLDRV_STATUS_OUTPUT_PAPER,
     {{TAVL_VERSION(OUTPUT_PAPER, 1), TAVL_VERSION(OUTPUT_PAPER, 2), TAVL_VERSION(OUTPUT_PAPER, 3)}}},
    {TAVLDRV_STATUS_PRINT_METHOD, {{TAVL_VERSION(PRINT_METHOD, 1), TAVL_VERSION(PRINT_METHOD, 2), TAVL_NO_VERSION}}},
    {TAVLDRV_STATUS_NUP, {{TAVL_VERSION(NUP, 1), TAVL_VERSION(NUP, 2), TAVL_NO_VERSION}}},
    {TAVLDRV_STATUS_WATERMARK, {{TAVL_VERSION(WATERMARK, 1), TAVL_VERSION(WATERMARK, 2), TAVL_VERSION(WATERMARK, 3)}}},
    {TAVLDRV_STATUS_SORT, {{TAVL_VERSION(SORT, 1), TAVL_VERSION(SORT, 2), TAVL_NO_VERSION}}},
    {TAVLDRV_STATUS_HEADER_FOOTER, {{TAVL_VERSION(HEADER_FOOTER, 1), TAVL_VERSION(HEADER_FOOTER, 2), TAVL_NO_VERSION}}},
    {TAVLDRV_STATUS_PRESET, {{TAVL_VERSION(PRESET, 1), TAVL_VERSION(PRESET, 2), TAVL_NO_VERSION}}},
}};
#undef TAVL_VERSION
#undef TAVL_NO_VERSION
// The comparison is strict, so it also rules out an id listed twice, where FindVersionRow would
// find just the first row.
static_assert([] {
    for (size_t i = 1; i < kStatusRecordVersionTable.size(); ++i) {
        if (kStatusRecordVersionTable[i - 1].id >= kStatusRecordVersionTable[i].id) return false;
    }
    return true;
}(), "the version table is sorted by id");

// The fixed record sizes of the items whose records are their own and did not change by version.
struct FixedSizeRow {
    uint32_t id;
    int32_t size;
};
constexpr std::array<FixedSizeRow, 6> kFixedRecordSizes = {{
    {TAVLDRV_STATUS_SETTINGS_FILE, sizeof(TAVLDrvSettingsFileRecord)},
    {TAVLDRV_STATUS_USER_ID, sizeof(TAVLDrvPrintMethodRecord)},
    {TAVLDRV_STATUS_VERSION, sizeof(TAVLDrvVersionRecord)},
    {TAVLDRV_STATUS_COPY_PROTECT, sizeof(TAVLDrvCopyGuardRecord)},
    {TAVLDRV_STATUS_AUTHENTICATION_USER, sizeof(TAVLDrvAuthUserRecord)},
    {TAVLDRV_STATUS_AUTHENTICATION_MODE, sizeof(TAVLDrvAuthModeRecord)},
}};

// Null means that the item's record didn't change by version, which both callers treat as a normal
// case and not as an error.
const VersionRow* FindVersionRow(uint32_t id) {
    for (const VersionRow& row : kStatusRecordVersionTable) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

}  // namespace

// Just the answer 1 counts as allowed; any other result of the rule check refuses the value, as
// does a null session.
bool TestStatusValue(ApiSession* session, uint16_t setting, LONG_PTR value) {
    return session && IsSettingValueAllowed(setting, value, session->context) == 1;
}

bool IsStatusCapabilityAvailable(ApiSession* session, uint32_t capsId) {
    // The session's capability bits are tested first, so an id they lack is refused without a
    // dispatch.
    if (!session || !TestIdBit(session->support.capsBits, kIdBitmapBytes, capsId)) return false;
    // The capability path keeps its own last error; the set's code stays as it was.
    const int32_t kept = GetApiLastError(session);
    const intptr_t answer = DispatchApiCaps(session, capsId, nullptr);
    SetApiLastError(session, kept);
    return answer != -1 && answer != 0;
}

// Calls the handler directly, without the capsBits test and without keeping the last error as
// IsStatusCapabilityAvailable does. The result -1 stands for a null session, an id without a row
// at the effective level, or a row without a handler.
intptr_t CallCapabilityHandler(ApiSession* session, uint32_t capsId, void* buffer) {
    if (!session) return -1;
    const ApiCapsItem* row = FindApiCapsItem(session->support.effectiveLevel, capsId);
    if (!row || !row->handler) return -1;
    return row->handler(session, capsId, buffer);
}

// Asks twice: a null buffer gives the count, then a buffer of that size is filled. Callers must go
// by the return value, because a failed second call leaves the resized list behind.
bool GetCapabilityValues(ApiSession* session, uint32_t capsId, std::vector<uint32_t>& values) {
    values.clear();
    const intptr_t count = CallCapabilityHandler(session, capsId, nullptr);
    // This refuses -1 and 0 and limits the allocation, since the count comes from the handler.
    if (count <= 0 || static_cast<size_t>(count) > kMostCapabilityValues) return false;
    values.resize(static_cast<size_t>(count));
    const intptr_t filled = CallCapabilityHandler(session, capsId, values.data());
    if (filled <= 0) return false;
    // The second answer can shorten the list but not lengthen it: 5 then 3 gives three values, 5
    // then 7 stays at five.
    values.resize(std::min(values.size(), static_cast<size_t>(filled)));
    return true;
}

bool IsCapabilityHandlerAvailable(ApiSession* session, uint32_t capsId) {
    const intptr_t answer = CallCapabilityHandler(session, capsId, nullptr);
    return answer != -1 && answer != 0;
}

void RunSettingActions(PrinterContext* context, uint16_t setting) {
    if (!context || !context->modelImage || setting == 0) return;
    const ModelImageView view(context->modelImage);
    // The callback returns true for a match as well, so the walk doesn't end at the first item
    // with this id and further items with the same id run their actions too.
    ForEachInList(view, view.FirstItem(), image::item::kNext, LinkForm::Plain, [&](ImageRecord item) {
        if (item.U16(image::item::kItemId) == setting) RunItemActions(item, context);
        return true;
    });
}

// Returns 0 for a version that is out of range or that the item lacks, such as version 3 of the
// paper record. Items outside the version table have one size for versions 1 to 3.
int32_t GetStatusRecordSize(uint32_t id, uint32_t version) {
    if (const VersionRow* row = FindVersionRow(id)) {
        if (version == 0 || version > kMostVersions) return 0;
        const int32_t size = row->versions[version - 1][0];
        return size < 0 ? 0 : size;
    }
    if (version == 0 || version > kMostVersions) return 0;
    for (const FixedSizeRow& row : kFixedRecordSizes) {
        if (row.id == id) return row.size;
    }
    return kPlainRecordBytes;
}

// An item without a version row accepts versions 1 to 3 at any level; for the others the version
// must exist and its lowest level must not exceed the session's effective level.
bool IsStatusVersionAllowed(const ApiSession* session, uint32_t id, uint32_t version) {
    if (!session || version == 0 || version > kMostVersions) return false;
    const VersionRow* row = FindVersionRow(id);
    if (!row) return true;
    const auto& entry = row->versions[version - 1];
    return entry[0] >= 0 && entry[1] <= session->support.effectiveLevel;
}

// Runs the queued writes in order and stops at the first that fails. The rollback calls the same
// functions again with the stored devmode put back, so a queued write must read its values from
// the context when it runs; one that captured the new value would write that again.
bool StatusStoreWrites::RunAll(PrinterContext* context, DriverDevModeBlock stored) {
    std::vector<std::function<bool()>> writes;
    // The queue is emptied before anything runs, so a write that queues another doesn't change the
    // list being walked.
    writes.swap(writes_);
    // From here on a failure is rolled back through the stored devmode, so a later Drop has no
    // undo steps left to run.
    undos_.clear();
    for (size_t made = 0; made < writes.size(); ++made) {
        if (writes[made]()) continue;
        // The system error is read straight away, before the restoring calls below can replace it.
        NoteRefusal(GetLastError());
        // The stores written before the refused one, and the refused one (a write of many keys may
        // have made some), are written again with the values they held: no key grows.
        if (stored) {
            // The current devmode is set aside so that the context gets it back after the old
            // values are written; just the stores are rolled back.
            DriverDevModeBlock verified = SaveDevModeCopy(context);
            RestoreDevModeCopy(context, std::move(stored), true);
            // The limit includes the refused write: if the third of five fails, made is 2 and
            // writes 0, 1 and 2 run again, while the last two are not run at all.
            for (size_t again = 0; again <= made; ++again) writes[again]();
            if (verified) RestoreDevModeCopy(context, std::move(verified), true);
        }
        return false;
    }
    return true;
}

void StatusStoreWrites::Drop() {
    writes_.clear();
    std::vector<std::function<void()>> undos;
    undos.swap(undos_);
    // The newest undo runs first. When two of them cover the same value, the oldest runs last and
    // leaves the value from before both changes.
    for (auto it = undos.rbegin(); it != undos.rend(); ++it) (*it)();
}

// Without a pending queue the undo is discarded and not run, as there is no later Drop that could
// call it.
void UndoStoreWriteOnRefusal(ApiSession* session, std::function<void()> undo) {
    if (undo && session && session->pendingStoreWrites) session->pendingStoreWrites->AddUndo(std::move(undo));
}

// With a pending queue the write waits for RunAll or Drop; without one it runs before this call
// returns. Whatever the function captures must therefore stay valid until the queue is run or
// dropped.
void DeferStoreWrite(ApiSession* session, std::function<bool()> write) {
    if (!write) return;
    if (session && session->pendingStoreWrites) {
        session->pendingStoreWrites->Add(std::move(write));
        return;
    }
    write();
}

// Reads the system error first, since the calls after it could change it. The queue gets that
// system code, while the application sees the settings file error; the -1 lets a handler return
// this call's result directly.
int RefuseStoreWrite(ApiSession* session) {
    const DWORD error = GetLastError();
    if (session && session->pendingStoreWrites) session->pendingStoreWrites->NoteRefusal(error);
    SetApiLastError(session, kApiErrorSettingsFile);
    return -1;
}

// Copies bytes because a field at this offset need not be aligned for a direct read. The caller
// must make sure that offset + 4 bytes lie within the record.
uint32_t ReadRecordU32(const uint8_t* record, size_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

int16_t ReadRecordI16(const uint8_t* record, size_t offset) {
    int16_t value = 0;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

// Writes exactly four bytes and leaves the neighbouring fields alone; the record must reach to
// offset + 4.
void WriteRecordU32(uint8_t* record, size_t offset, uint32_t value) { std::memcpy(record + offset, &value, sizeof value); }

void WriteRecordI16(uint8_t* record, size_t offset, int16_t value) { std::memcpy(record + offset, &value, sizeof value); }

}  // namespace tavl::exc
