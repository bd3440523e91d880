// Least working stand-ins for operations of other areas that the common-module INI calls; each
// keeps the final operation's name and contract (docs/placeholders.md lists them).
#include "common/module_ini/module_ini_needs.h"

namespace tavl {

BOOL WriteCommonUserCode(const WCHAR*, int, PrinterContext*) { return FALSE; }

}  // namespace tavl
