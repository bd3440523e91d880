// Asking the printer for its configuration over the device-query libraries and writing the answers
// into the device section of the context's settings.
#pragma once

#include <cstdint>

#include "common/bidi/bidi_api_table.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// BidiQueryFlags, passed to every query operation.
enum : uint16_t {
    kBidiShowWaitWindow = 0x1,
    kBidiInformation = 0x2,
    kBidiQuiet = 0x4,
    kBidiWindows9xLibrary = 0x8,
    kBidiGamma = 0x10,
};

// The two generations of device-query library.
enum class BidiGeneration { First, Second };

// The process-wide table the loaded library fills; it keeps the last library's slots.
BidiApiTable& GetBidiApiTable();

// The switches of the per-printer settings INI: the query is allowed, the device's model must match.
int IsBidiSupported(PrinterContext* context);
int IsBidiModelCheckOn(PrinterContext* context);

// Loads the generation's library and opens the printer only; 1 when the device answered.
int ProbeBidiDevice(PrinterContext* context, uint16_t flags);
int ProbeBidiDevice2(PrinterContext* context, uint16_t flags);

// One query of the generation, the part the flags select, without recording the outcome; 1 / 0.
int QueryDeviceConfig(PrinterContext* context, uint16_t flags);
int QueryDeviceConfig2(PrinterContext* context, uint16_t flags);
int QueryDeviceConfigOf(BidiGeneration generation, PrinterContext* context, uint16_t flags);

// Refreshes with recording of the outcome in the device configuration cache; 1 / 0 (1 also when
// the query is switched off).
int RefreshDeviceConfig(PrinterContext* context, HWND parent, uint16_t flags);
int RefreshDeviceConfig2(PrinterContext* context, HWND parent, uint16_t flags);
// RefreshDeviceConfig without window and with flags kBidiQuiet.
int RefreshDeviceConfigQuiet(PrinterContext* context);
// RefreshDeviceConfig2 with the wait window.
int RefreshDeviceConfigFromPage(PrinterContext* context, HWND parent);
// Versions and page counter (second generation, with the wait window); nothing recorded.
int QueryDeviceInformation(PrinterContext* context, HWND parent);
// Gamma values (second generation); nothing recorded.
int QueryPrinterGamma(PrinterContext* context, HWND parent, bool showWindow);

}  // namespace tavl
