// Least working stand-ins for operations of other areas that the device query calls.

#include "common/bidi/bidi_needs.h"

#include "common/context/printer_context.h"
#include "common/ini/ini_access.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"

// Each keeps the final operation's name and contract so that callers need no change when its own
// area replaces it (docs/placeholders.md lists them).

namespace tavl {

const WCHAR* GetModelName(PrinterContext* context) {
    if (!context || !context->workArea) return nullptr;
    WCHAR* name = context->workArea->modelName;
    const size_t capacity = sizeof context->workArea->modelName / sizeof(WCHAR);
    ReadIniString(u"Models", GetDriverName(context), u"", name, static_cast<DWORD>(capacity), GetModelIniPath(context));
    size_t blanks = 0;
    while (name[blanks] == u' ') ++blanks;
    size_t i = 0;
    for (; name[blanks + i]; ++i) name[i] = name[blanks + i];
    name[i] = 0;
    return name[0] ? name : nullptr;
}

}  // namespace tavl
