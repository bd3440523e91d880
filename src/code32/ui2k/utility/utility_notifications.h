// The interface library's answers of the utility module to the common code's and the pages'
// notifications.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;

// OnNotification of tavlui's utility module: 3 (the manual button's disabled state), 14 (the hidden
// functions behind a secret click), 17 (the page's device query with the gamma values kept first),
// 18 (settings loaded: the print-box mode, the gamma flags cleared), 21 (a query starts without tray
// details), 22 (a query succeeded: the hard disk and manual-feed options are there), 28 (a document
// page applied: the gamma choice kept, the manual-feed hint), 48 (installed: the gamma choice reset),
// 49 (a connection has the model database written), 54 (the regional paper size), and 4, 5, 30, 32,
// 33, 52, 53, 57 and 65 as the libraries without pages answer them (4 and 5: the field-name passes
// skip the setting). 1 for a code it answered, else 0.
int SheetUtilityNotification(PrinterContext* context, uint32_t code, void* parameter, void* privateData);

}  // namespace tavl
