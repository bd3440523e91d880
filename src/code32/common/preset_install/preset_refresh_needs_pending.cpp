// Least working stand-ins for operations of other areas that the preset refresh calls; each keeps
// the final operation's name and contract (docs/placeholders.md lists them).
#include "common/preset_install/preset_refresh_needs.h"

namespace tavl {


int RunItemDialog(PrinterContext*, uint32_t, uint16_t, HWND) { return 0; }

}  // namespace tavl
