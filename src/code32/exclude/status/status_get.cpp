// GetStatusItem: one status item read into the caller's record in the version asked.
#include "common/context/printer_context.h"
#include "exclude/status/status_items.h"
#include "exclude/status/status_table.h"
#include "exclude/status/status_values.h"
#include "tavl/tavldrv.h"

namespace tavl::exc {

int CompareRequestedVersion(uint32_t, uint32_t itemVersion, uint32_t requested) {
    if (requested == 0 || requested == itemVersion) return 0;
    return requested < itemVersion ? 1 : 2;
}

namespace {

// The items whose answer is read from the printer's settings INI: the stored print method, the
// application's own watermark and the presets.
bool ReadsSettingsFile(uint32_t id) {
    return id == TAVLDRV_STATUS_PRINT_METHOD || id == TAVLDRV_STATUS_WATERMARK || id == TAVLDRV_STATUS_PRESET;
}

}  // namespace

int32_t GetStatusItem(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version) {
    if (!session || !session->context) return -1;
    const ApiStatusItem* row = FindEnabledStatusRow(session, id);
    if (!row) return -1;
    if (!row->onGet) return -1;
    ApiSpoolerPrinter printer(session);
    if (!printer) {
        SetApiLastError(session, kApiErrorGeneral);
        return -1;
    }
    const int32_t kept = GetApiLastError(session);
    SetApiLastError(session, kApiErrorGeneral);
    const int versionCase = CompareRequestedVersion(id, row->version, version);
    if (versionCase == 2) {
        SetApiLastError(session, kApiErrorVersion);
        return -1;
    }
    const uint32_t served = versionCase == 1 ? version : row->version;
    if (record && ReadsSettingsFile(id) && RefuseWhileSettingsFileTooLarge(session)) return -1;
    const int32_t result = row->onGet(session, id, record, served);
    if (record) WriteRecordU32(record, 0, served);
    if (result != -1) SetApiLastError(session, kept);
    return result;
}

}  // namespace tavl::exc
