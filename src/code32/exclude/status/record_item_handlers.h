// The set, verify and get handlers of the status items with records of their own, by item; the
// table of status_record_items.cpp takes them from here.
#pragma once

#include <cstdint>

#include "exclude/status/status_handlers.h"

namespace tavl::exc {

// Set and get of each item (set: 1 written, else refused; get: the record's size, or -1).
// Item 1: settings file.
int SetSettingsFileStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int32_t GetSettingsFileStatus(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version);
// Item 7: paper.
int SetPaperStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int32_t GetPaperStatus(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version);
// Item 8: output paper.
int SetOutputPaperStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int32_t GetOutputPaperStatus(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version);
// Item 10: print method.
int SetPrintMethodStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int32_t GetPrintMethodStatus(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version);
// Item 16: the API's watermark.
int SetWatermarkStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int32_t GetWatermarkStatus(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version);
// Item 26: user id.
int SetUserIdStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int32_t GetUserIdStatus(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version);
// Item 34: resolution.
int SetResolutionStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int32_t GetResolutionStatus(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version);
// Item 35: colour planes.
int SetColorPlanesStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int32_t GetColorPlanesStatus(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version);
// Item 47: header and footer.
int SetHeaderFooterStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int32_t GetHeaderFooterStatus(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version);
// Item 50: version and track id.
int SetVersionStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int32_t GetVersionStatus(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version);
// Item 55: anti-copy pattern.
int SetCopyGuardStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int32_t GetCopyGuardStatus(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version);
// Item 56: preset.
int SetPresetStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int32_t GetPresetStatus(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version);

// Items 59 and 60 are read by the authentication-mode get of the one-value family.
int SetAuthenticationUserStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int SetAuthenticationModeStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);

// The verifies that read settings back (the others use VerifyAlwaysEqual).
int CheckPaperStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int CheckOutputPaperStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int CheckPrintMethodStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int CheckColorPlanesStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int CheckHeaderFooterStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int CheckCopyGuardStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int CheckPresetStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);
int CheckAuthenticationModeStatus(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode);

}  // namespace tavl::exc
