// The set, verify and get handlers of the status items with records of their own, by item; the
// table of status_record_items.cpp takes them from here.
#pragma once

#include <cstdint>

#include "exclude/status/status_handlers.h"

namespace tavl::exc {

#define TAVL_RECORD_ITEM_HANDLERS(Name)                                                              \
    int Set##Name##Status(ApiSession* session, uint32_t id, uint8_t* record, uint8_t* report, uint32_t mode); \
    int32_t Get##Name##Status(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version)

TAVL_RECORD_ITEM_HANDLERS(SettingsFile);      // 1
TAVL_RECORD_ITEM_HANDLERS(Paper);             // 7
TAVL_RECORD_ITEM_HANDLERS(OutputPaper);       // 8
TAVL_RECORD_ITEM_HANDLERS(PrintMethod);       // 10
TAVL_RECORD_ITEM_HANDLERS(Watermark);         // 16
TAVL_RECORD_ITEM_HANDLERS(UserId);            // 26
TAVL_RECORD_ITEM_HANDLERS(Resolution);        // 34
TAVL_RECORD_ITEM_HANDLERS(ColorPlanes);       // 35
TAVL_RECORD_ITEM_HANDLERS(HeaderFooter);      // 47
TAVL_RECORD_ITEM_HANDLERS(Version);           // 50
TAVL_RECORD_ITEM_HANDLERS(CopyGuard);         // 55
TAVL_RECORD_ITEM_HANDLERS(Preset);            // 56

#undef TAVL_RECORD_ITEM_HANDLERS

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
