// Applying a sheet's settings: the job values exchanged with the job-control library, the caller's
// output device mode written, and the settings saved to printer data and the settings INI.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// What the work area's sheetApplied holds: no Apply yet, an Apply that wrote everything, or an
// Apply whose output device mode could not be written (until a later Apply succeeds).
constexpr int32_t kSheetNotApplied = 0;
constexpr int32_t kSheetApplied = 1;
constexpr int32_t kSheetApplyFailed = -1;

// PSN_APPLY on a sheet's first page: exchanges and saves, takes a new device-mode snapshot, imports
// the job values again and reports OK to the sheet (a document sheet only with DM_UPDATE or DM_COPY).
// An output device mode that could not be written is reported as no OK, and the sheet's
// sheetApplied says so. Answers what ExchangeAndSaveSheet answers.
int ApplySheet(PrinterContext* context);
// The device or document sheet's job values exchanged, then its settings saved; 1, or 0 when a
// document sheet's output device mode could not be written.
int ExchangeAndSaveSheet(PrinterContext* context);

// The device mode synchronised (code 3), the output device mode written, the document settings saved;
// what WriteOutputDevMode answers.
int CommitDocumentSheet(PrinterContext* context);
int SyncAndSaveDocument(PrinterContext* context, int code);
int WriteOutputAndSaveDocument(PrinterContext* context);

// The user code, then the device mode synchronised (code 3) and the printer-level settings saved.
int SaveDeviceSheet(PrinterContext* context);
int SyncAndSaveDeviceSettings(PrinterContext* context, int code);

// The context's device mode copied to the caller's output device mode as the document mode asks
// (nothing without DM_UPDATE or DM_COPY); the collate field follows the sort setting. 1, or 0 with
// the last error set when the output could not be written whole.
int WriteOutputDevMode(PrinterContext* context);

// The device sheet's job values sent to the job-control library: the network key emptied when the
// model has none, the device items written, the secure mode off without authentication.
void ExchangeDeviceSheetItems(PrinterContext* context);

}  // namespace tavl
