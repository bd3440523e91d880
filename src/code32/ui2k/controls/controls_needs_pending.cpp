// Stand-ins for the operations of controls_needs.h whose areas are not built yet: each answers
// neutrally (nothing handled, nothing drawn) so that the kinds built here work beside them.
#include "ui2k/controls/controls_needs.h"

#include "common/context/printer_context.h"

namespace tavl {

void ReadPresetListEntry(PrinterContext*, ControlRecord*, int, int, WCHAR* buffer, size_t capacity) {
    if (buffer && capacity) buffer[0] = 0;
}

}  // namespace tavl
