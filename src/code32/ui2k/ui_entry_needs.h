// Operations of other areas that the user-interface entry points call: the localized-strings
// escape (document_events.cpp), and the headers of the install services, the job-control exchange and the
// property-sheet workers.
#pragma once

#include <cstdint>

#include "common/install/install_markers.h"
#include "common/install/install_needs.h"
#include "common/install/installing_flag.h"
#include "common/install/install_records.h"
#include "common/install/install_section_state.h"
#include "common/install/install_state_sync.h"
#include "common/install/printer_install.h"
#include "common/install/printer_rename.h"
#include "common/job_control/job_control.h"
#include "platform/base/win_types.h"
#include "ui2k/sheets/property_sheets.h"

struct DEVMODEW;
struct PROPSHEETUI_INFO;

namespace tavl {

struct PrinterContext;

// ---- Document events -------------------------------------------------------------------------
// Escape 122 with the three localized texts of the help-named string DLL.
void SendLocalizedStringsEscape(HANDLE printer, HDC dc);

}  // namespace tavl
