// The handle of the versioned application API: one printer's context, the printer's name to reopen
// it by, and the extension with the status locks, the saved quality settings and the last error;
// and the levels and support bitmaps the handle works at.
#pragma once

#include <atomic>
#include <cstdint>

#include "common/base/owned_handles.h"
#include "common/devmode/devmode_layout.h"
#include "exclude/api_levels.h"
#include "platform/base/win_types.h"
#include "tavl/tavldrv.h"

namespace tavl {
struct PrinterContext;
}

namespace tavl::exc {

class StatusStoreWrites;

// The access word of the contexts the API opens.
constexpr uint32_t kApiAccessWord = 0x200000;
// Bytes of status lock per status id.
constexpr uint32_t kStatusLockBytes = 64;

// Error codes of the last-error slot, as the public header names them.
enum ApiError : int32_t {
    kApiErrorNoKnownFlag = TAVLDRV_ERROR_NO_KNOWN_FLAG,
    kApiErrorUnsupportedStatus = TAVLDRV_ERROR_UNSUPPORTED_STATUS,
    kApiErrorCapsRefused = TAVLDRV_ERROR_CAPS_REFUSED,
    kApiErrorMissingArgument = TAVLDRV_ERROR_MISSING_ARGUMENT,
    kApiErrorVersion = TAVLDRV_ERROR_VERSION,
    kApiErrorNotAllowed = TAVLDRV_ERROR_NOT_ALLOWED,
    kApiErrorFontMissing = TAVLDRV_ERROR_FONT_MISSING,
    kApiErrorStampMissing = TAVLDRV_ERROR_STAMP_MISSING,
    kApiErrorFile = TAVLDRV_ERROR_FILE,
    kApiErrorBadText = TAVLDRV_ERROR_BAD_TEXT,
    kApiErrorNeedsAdministrator = TAVLDRV_ERROR_NEEDS_ADMINISTRATOR,
    kApiErrorGeneral = TAVLDRV_ERROR_GENERAL,
    kApiErrorNeedsQualitySlot = TAVLDRV_ERROR_NEEDS_QUALITY_SLOT,
    kApiErrorSettingsFile = TAVLDRV_ERROR_SETTINGS_FILE,
    kApiErrorTerminalServer = TAVLDRV_ERROR_TERMINAL_SERVER,
};

struct ApiSessionExtension {
    MemoryBlock<uint8_t[]> statusLocks;  // kStatusLockBytes per row
    uint32_t statusLockRows;             // the highest status id the handle was enabled with
    DriverDevModeBlock savedQualityDevMode;
    int32_t lastError;
};

// The levels and support bitmaps an API handle works at. Each handle keeps its own, taken when it
// is enabled: its printer's level, the bitmaps built for that level, and the effective level, which
// only TAVLDrvInit of that handle changes afterwards. No call on another handle or printer changes
// them. The levels are read and written whole (atomically).
struct ApiSupportBitmaps {
    uint8_t capsBits[kIdBitmapBytes];
    uint8_t statusBits[kIdBitmapBytes];
    std::atomic<int32_t> effectiveLevel{kInitialEffectiveLevel};
    std::atomic<int32_t> driverLevel{kInitialDriverLevel};
};
// The process's levels: those TAVLDrvCheckAPIVer leaves (its driver level; the effective level
// when that is 3 or below) and the version TAVLDrvInit last declared. A handle starts at the
// process's effective level when it is enabled; its bitmaps are not read from here.
ApiSupportBitmaps& ProcessApiSupport();

struct ApiSession {
    PrinterContext* context;
    WCHAR printerName[261];
    MemoryBlock<ApiSessionExtension> extension;
    ApiSupportBitmaps support;  // the handle's own levels and bitmaps
    // While the all-capabilities record fills a list: the entries its allocation holds (the count
    // it probed); 0 otherwise. A list handler writes no more entries than this.
    uint32_t listCapacity;
    // While a status set runs: the store writes it holds until it is verified; null otherwise.
    StatusStoreWrites* pendingStoreWrites;
};

// The entries a list handler may write of count: all, or at most the probed capacity.
inline uint32_t WritableEntries(const ApiSession* session, uint32_t count) {
    return session->listCapacity && count > session->listCapacity ? session->listCapacity : count;
}

// Stores a code when the handle works at level 9 or above; 1 when stored, else 0.
int SetApiLastError(ApiSession* session, int32_t code);
int32_t GetApiLastError(const ApiSession* session);
// Whether the printer's settings INI is refused for its size (another user may grow the shared one
// past the bound): a call whose answer comes from that file then fails, the handle's error
// kApiErrorSettingsFile and the system's last error ERROR_FILE_TOO_LARGE, rather than answering
// with the model's defaults as if they were the printer's settings.
bool RefuseWhileSettingsFileTooLarge(ApiSession* session);
// The API's model INI setting (section "TAVLAPI", default 0); 0 without a model INI.
int ReadModelApiSetting(ApiSession* session, const WCHAR* key);
// Bits 0, 1 and 2 of "TAVLAPIFunc1": watermark kind 128, colour mode 255, capability 57.
bool ReadApiFunc1Bit(ApiSession* session, int bit);

// Opens the printer by the stored name and makes the new handle the context's printer handle;
// null when the name is missing or the spooler refuses. With access, the printer is opened asking
// for that access first and, when the spooler refuses it, again without defaults. CloseApiSpoolerPrinter closes it and takes
// it off the context again, so that no closed handle stays in the context.
HANDLE OpenApiSpoolerPrinter(ApiSession* session, DWORD access = 0);
void CloseApiSpoolerPrinter(ApiSession* session, HANDLE printer);

// An open spooler handle of a session that closes itself. The context's printer handles it
// replaced come back when it closes, so that a call made inside another (a capability asked while
// a status item is set) leaves the outer call's handle in place.
class ApiSpoolerPrinter {
public:
    explicit ApiSpoolerPrinter(ApiSession* session, DWORD access = 0);
    ~ApiSpoolerPrinter();
    ApiSpoolerPrinter(const ApiSpoolerPrinter&) = delete;
    ApiSpoolerPrinter& operator=(const ApiSpoolerPrinter&) = delete;
    explicit operator bool() const { return handle_ != nullptr; }

    HANDLE Get() const { return handle_; }

private:
    ApiSession* session_;
    HANDLE outerPrinter_;
    HANDLE outerDriverHandle_;
    HANDLE handle_;
};

}  // namespace tavl::exc
