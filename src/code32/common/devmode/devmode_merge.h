// Merging a caller's device mode into a context, and re-deriving the settings that follow the
// device mode.
#pragma once

#include <cstdint>

namespace tavl {

struct DriverDevMode;
struct PrinterContext;

// Bits of the merge flags that the merge reads (kept in the work area for the whole merge).
enum : uint32_t {
    kMergeUserPrompt = 0x4,               // DM_IN_PROMPT
    kMergeInBuffer = 0x8,                 // DM_IN_BUFFER: a caller's device mode is merged
    kMergeRendererDocument = 0x20000,     // the renderer at the start of a document
    kMergeApplicationApi = 0x200000,
    kMergeCapabilities = 0x1000000,
    kMergeDocumentSheets = 0x2000000,     // also enables the merge without DM_IN_BUFFER
    kMergeDeviceSheets = 0x4000000,
    kMergeFormCheck = 0x8000000,
    kMergeSettingsFile = 0x10000000,      // loading a whole settings file
    kMergeCrossDriverRequest = 0x40000000,  // set when the device mode carried a request
};

// Merges input (null: the context's own device mode again) into the context's device mode under
// the flags: public fields where the model accepts them, the private part when this driver wrote it
// for this model (upgraded when older), the context's own values elsewhere; then the private
// settings, derived paper and resolution settings and rules follow. A merge that reloads the stored
// settings keeps the device mode's print method and application-API flag over the copies the
// settings INI keeps of the last document saved. 1 done (also when nothing was to be done), 0 when the work copy cannot be allocated. The libraries without a user interface
// apply no cross-driver request and leave the JobStacker state flag, the user-code provider and the
// job-control import alone (LibraryVariant::mergeSkipsOutsideWork).
int MergeInputDevMode(PrinterContext* context, const DriverDevMode* input, uint32_t flags);
// The private settings that follow the merged public fields (duplex, media type, paper).
void ApplyPublicFieldsToItems(DriverDevMode* current, const DriverDevMode* input, PrinterContext* context);
// Re-derivation after the device mode changed: type 1 while a device mode is created, 2 at the end
// of a merge.
void SyncDerivedItems(DriverDevMode* devmode, PrinterContext* context, int type);
// SyncDerivedItems, then dmDuplex and dmMediaType from the private settings.
void SyncDevModeAndItems(DriverDevMode* devmode, PrinterContext* context, int type);

}  // namespace tavl
