// The job-control exchange: the job values of a context moved to and from the job-control library
// and mirrored in printer data.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

// Every operation returns at once when the common block is switched off (with 0 where it returns a
// result; ProbeJobControlStore with 1). Mask bits 0x3800 (the extended items) are removed from every
// mask unless the model has the extended job-control items. Codes are 0 for success, a system error
// when the library or an entry cannot be loaded, and otherwise the library's own code, passed on.

namespace tavl {

struct PrinterContext;

// Bits of the job-item mask, one per row of the job-control item table.
constexpr uint32_t kJobUserCode = 0x0001;
constexpr uint32_t kJobOwnerName = 0x0002;
constexpr uint32_t kJobPassword = 0x0004;
constexpr uint32_t kJobUserId = 0x0008;
constexpr uint32_t kJobDocumentName = 0x0010;
constexpr uint32_t kJobFaxNumber = 0x0020;
constexpr uint32_t kJobFaxLine = 0x0040;
constexpr uint32_t kJobStoredPassword = 0x0080;
constexpr uint32_t kJobDriverType = 0x0100;
constexpr uint32_t kJobDriverVersion = 0x0200;
constexpr uint32_t kJobDisplayLanguage = 0x0400;
constexpr uint32_t kJobAuthenticationUserName = 0x0800;
constexpr uint32_t kJobAuthenticationPassword = 0x1000;
constexpr uint32_t kJobAuthenticationNetworkKey = 0x2000;
// Masks the system passes.
constexpr uint32_t kJobUserValues = 0x389E;         // every user value but the user code and the fax values
constexpr uint32_t kJobUserValuesAndCode = 0x389F;  // the same plus the user code
constexpr uint32_t kJobUserValuesBasic = 0x9E;      // 0x389E without the extended items
constexpr uint32_t kJobDriverFacts = 0x700;         // driver type, driver version, display language
constexpr uint32_t kJobExtendedItems = 0x3800;

// The library loaded and the printer's connection opened (both stay until EndJobControlSession).
void BeginJobControlSession(PrinterContext* context);
// The connection closed and the library unloaded; harmless on a client that holds nothing.
void EndJobControlSession(PrinterContext* context);
// The masked values read from the store into the settings (needs an open connection).
void ReadJobControlItems(PrinterContext* context, uint32_t mask);
// The masked settings sent to the store (needs an open connection); 0.
uint32_t WriteJobControlItems(PrinterContext* context, uint32_t mask);
// The masked settings emptied (the fax line to its compiled default), then sent (needs an open
// connection).
void ResetJobControlItems(PrinterContext* context, uint32_t mask);
// Load, open, read the masked values, close, unload; then the user-code state flags off.
uint32_t ImportJobControlItems(PrinterContext* context, uint32_t mask);
// Load, open, send the masked values, close, unload.
uint32_t ExportJobControlItems(PrinterContext* context, uint32_t mask);
// Load, prepare the printer's store, unload; then the user-code state flags off.
uint32_t PrepareJobControlStore(PrinterContext* context);
// The masked settings emptied without the library (text empty, the fax line 0); driver facts skipped.
void ClearJobControlItems(PrinterContext* context, uint32_t mask);
// The masked settings read from / written to printer data under their field names; secrets are
// kept protected there (see protected_printer_data.h). Driver facts are skipped. 0.
uint32_t LoadJobControlItemsFromPrinterData(PrinterContext* context, uint32_t mask);
uint32_t SaveJobControlItemsToPrinterData(PrinterContext* context, uint32_t mask);
// The library's control code on the open connection; 0 without one. The system sends 9 and 10
// (the authentication user name and password are being emptied).
uint32_t SendJobControlCode(PrinterContext* context, uint32_t code);
// 1 when the printer's connection can be opened (or one is open), else 0.
int ProbeJobControlStore(PrinterContext* context);
// At install: prepares a store that cannot be opened (and copies the printer's user code into it),
// then sends the driver facts.
void SyncJobControlAtInstall(PrinterContext* context);

}  // namespace tavl
