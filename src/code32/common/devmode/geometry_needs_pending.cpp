// Least working stand-ins for the other areas' operations that the paper geometry and the
// computed settings call.
#include "common/devmode/geometry_needs.h"

// Each keeps the final operation's name and contract so that callers need no change when its own
// area replaces it (docs/placeholders.md lists them).

namespace tavl {

// No compiled paper area is read yet: every look-up finds nothing.
int LookupPaperArea(PrinterContext*, RECT*, SIZE*, uint16_t) { return 0; }
int GetOutputPaperSize(PrinterContext*, SIZE*) { return 0; }

bool IsCustomPaperSize(LONG_PTR) { return false; }
bool IsSameSizeOutputPaper(LONG_PTR) { return false; }

void ApplyResolutionRules(PrinterContext*, LONG_PTR) {}
// Only list 0 is answered: the long-edge binding codes of the duplex type.
BOOL IsValueInIndexedList(int index, int32_t value) {
    return index == 0 && (value == 1 || value == 17 || value == 20);
}
BOOL IsCollateAvailable(PrinterContext*) { return FALSE; }

BOOL LoadSettingsFile(HANDLE, const WCHAR*, uint32_t, PrinterContext*) { return FALSE; }
void ApplyFreeSizeRecord(PrinterContext*, int) {}

}  // namespace tavl
