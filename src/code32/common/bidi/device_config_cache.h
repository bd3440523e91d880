// Where the outcome of a device query is kept: printer data when the user may write it, else the
// machine-wide cache file "TV22J171.ini" (a section per printer with a copy of the device settings).
#pragma once

#include <cstdint>

#include "common/base/owned_handles.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Printer data "BidiFlag" readable with bit 0 set; the writes of "BidiFlag" and "BidiFunc".
int IsBidiFlagSet(HANDLE printer, PrinterContext* context);
int WriteBidiFlag(HANDLE printer, uint32_t value, PrinterContext* context);
int WriteBidiFunc(HANDLE printer, uint8_t value, PrinterContext* context);

// Whether "BidiFlag" can be read and the same value written back.
BOOL IsPrinterDataWritable(PrinterContext* context);

// The cache file's section of the printer: holds "BidiFlag"; its "BidiFlag" is non-zero.
int HasBidiCache(PrinterContext* context);
BOOL IsBidiCacheValid(PrinterContext* context);
// The section's device settings loaded into the context, then its "BidiFunc" as the flags byte.
BOOL LoadBidiCache(PrinterContext* context);
// The device settings saved into the section with "BidiFlag" = "1", "BidiFunc", "BidiExFlag" = "1".
BOOL SaveBidiCache(PrinterContext* context);
// Deletes the printer's section; 1 (0 when the path cannot be built).
BOOL ClearBidiCache(PrinterContext* context);

// Records a successful query: printer data "BidiFlag" = 1 and "BidiFunc", BidiSucceeded on, and the
// cache removed (printer data writable) or saved (local printer whose printer data is not).
void RecordDeviceQuerySuccess(PrinterContext* context);

// The cache file's path in a fresh buffer (empty text when no settings folder is found); an empty
// block when it cannot be allocated.
MemoryBlock<WCHAR[]> MakeBidiCachePath(PrinterContext* context);
// A key of the cache read with this default is absent.
constexpr INT kBidiCacheAbsent = 7;
// A number of the printer's section of the cache file; the default when missing or unreadable.
INT ReadBidiCacheInt(PrinterContext* context, const WCHAR* key, INT defaultValue);
// Writes one key of the printer's section; false when the path cannot be built.
bool WriteBidiCacheString(PrinterContext* context, const WCHAR* key, const WCHAR* value);

// The cache is in use: the printer is not remote and its section holds "BidiFlag".
bool IsBidiCacheInUse(PrinterContext* context);

}  // namespace tavl
