// Device modes and quality data of the application API.
#pragma once

#include <cstdint>

#include "common/settings/setting_item.h"
#include "exclude/api_session.h"

namespace tavl::exc {

// The device mode of a request into buffer (GetFullDevModeSize bytes; none when null): flags 1
// the stored settings, 2 the spooler's default, 4 the current one re-validated. The size, or -1.
int GetApiDevMode(ApiSession* session, uint32_t flags, void* buffer);
// The caller's device mode validated against the model (flags exactly 8), or GetApiDevMode for
// a request with 1, 2 or 4.
int GetApiDevModeEx(ApiSession* session, uint32_t flags, void* buffer, const void* devmode);

// The handed-out copy of a device mode without the secrets (job password, stored password,
// authentication password, network key): their fields are zeroed in bytes (size bytes of the
// context's device mode).
void StripDevModeSecrets(PrinterContext* context, uint8_t* bytes, uint32_t size);

int SaveApiQualityData(ApiSession* session);
int RestoreApiQualityData(ApiSession* session);

// A setting's value from a saved work buffer of size bytes by its type word; 0 when the field
// lies outside the buffer. Texts give their address in the copy.
LONG_PTR DecodeStoredOptionValue(const SettingItem& item, const uint8_t* copy, uint32_t size);

// Device-mode routines the status items share.
// A copy of the context's whole device-mode buffer (public and private part, printer-item and
// extended sections), or empty without memory; put back over the context's device mode with
// RestoreDevModeCopy (apply) or dropped.
DriverDevModeBlock SaveDevModeCopy(PrinterContext* context);
void RestoreDevModeCopy(PrinterContext* context, DriverDevModeBlock copy, bool apply);
// The custom paper of a status request (paper code at byte 4, width at byte 8, length at byte 12
// of its size bytes); false, with nothing changed, for a request too short to hold them.
bool SetCustomPaperFromRequest(PrinterContext* context, const uint8_t* request, size_t size);
// The margin switch (67) when on; else the shift settings are reset and 0 results.
LONG_PTR EnsureShiftItems(PrinterContext* context);
// Mode 1: output paper 1025 or 1026 becomes 1024 and the paper geometry and fit scale are derived
// again (SyncPaperSizeItems mode 1); any other mode is handed to the feature modules' actions.
void RefreshPaperItems(PrinterContext* context, uint16_t mode);
// The merge of a device mode (null: a copy of the context's own) with the caller's custom paper
// kept, then the actions of the media type.
void MergeApiDevMode(PrinterContext* context, const DriverDevMode* source);
bool IsShiftStatusWithMargin(uint32_t statusId, PrinterContext* context);
// The API's quality slot (user quality 160) is selected.
bool IsApiQualityActive(PrinterContext* context);
void ResetShiftItemsWithoutRange(PrinterContext* context);
void ResetShiftItems(PrinterContext* context);
void RemergeDevModeKeepingFinishing(ApiSession* session, const void* devmode);

}  // namespace tavl::exc
