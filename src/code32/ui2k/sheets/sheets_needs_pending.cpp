// Stand-ins for the operations of sheets_needs.h until their areas are built: neutral answers
// (nothing to refresh or save).
#include "ui2k/sheets/sheets_needs.h"

namespace tavl {

int CommitDocumentSheet(PrinterContext*) { return 1; }
int WriteOutputDevMode(PrinterContext*) { return 1; }
int SaveDeviceSheet(PrinterContext*) { return 1; }

}  // namespace tavl
