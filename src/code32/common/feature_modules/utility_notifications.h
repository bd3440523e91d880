// The notifications that the libraries' utility modules answer for the common paper rules.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;

// OnNotification of the user-interface library's utility module, for the codes built so far:
// 54 sets the size word (uint32_t) to 1, the small regional paper, when tdmPaperFitType (611) is 2
// or 4, else to 2. Returns 1 for a code it answered, else 0.
int UtilityNotification(PrinterContext* context, uint32_t code, void* parameter, void* privateData);
// The renderer's and application library's build: the codes 4, 5, 18, 30, 32, 33, 37, 49, 50, 52,
// 53, 54, 57 and 65 as the user-interface library answers them (4 and 5 skip the setting in the
// field-name pass; 18 reads the print-box mode and keeps no gamma choice; 30 lists every resolution;
// 32 replaces a refused resolution by the media type's; 33 lists the bins by the one-step source
// option; 37 at the start of a print job applies the duplex scale area when the duplex auto-scale
// choice is offered and on; 49 asks the model database for a new connection; 50 answers flag 0x10;
// 52 and 53 run action 309; 57 steps the leading number of a job-control text by 4; 65 asks for
// the gamma while "SetGamma" is absent). Every other code answers 0.
int RendererUtilityNotification(PrinterContext* context, uint32_t code, void* parameter, void* privateData);
// The application library's build: the renderer's answers and its device-query codes (its queries
// show no wait window): 17 asks the printer's gamma unless the user chose "SetGamma" 1 (only while
// the stored query result is unusable or "SetGamma" is absent) and writes "GammaC", "GammaM",
// "GammaY" and "GammaK" into the printer's section of the settings INI, then answers the result of
// a second-generation device query; 21 asks for no tray details; 22 marks settings 10070 and 10021
// installed. Every other code answers 0.
int ApplicationUtilityNotification(PrinterContext* context, uint32_t code, void* parameter, void* privateData);

}  // namespace tavl
