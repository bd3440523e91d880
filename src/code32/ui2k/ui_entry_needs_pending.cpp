// Stand-ins of the operations ui_entry_needs.h declares, until their areas are built.
#include "ui2k/ui_entry_needs.h"

namespace tavl {

void SendLocalizedStringsEscape(HANDLE, HDC) {}

}  // namespace tavl
