// The printer's model name.
#include "common/module_ini/model_name.h"

#include "common/context/printer_context.h"
#include "common/ini/ini_access.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"

namespace tavl {
namespace {

// Looks up the driver name in the model INI and returns the entry without its leading blanks, or
// null when nothing is left. Both public readers pass through ReadModelEntry: one works from a
// context and keeps the text in its work area, the other from a printer handle into the caller's
// buffer. Nothing is remembered between calls, so a repeated GetModelName overwrites the text an
// earlier pointer refers to.
constexpr WCHAR kModelsSection[] = u"Models";

// The model INI's entry of driverName into name (capacity characters, blanks skipped).
WCHAR* ReadModelEntry(const WCHAR* driverName, const WCHAR* modelIni, WCHAR* name, size_t capacity) {
    name[0] = 0;
    if (driverName && driverName[0] && modelIni && modelIni[0]) {
        ReadIniString(kModelsSection, driverName, u"", name, static_cast<DWORD>(capacity), modelIni);
    }
    SkipLeadingBlanks(name);
    return name[0] ? name : nullptr;
}

}  // namespace

WCHAR* SkipLeadingBlanks(WCHAR* text) {
    if (!text) return nullptr;
    size_t blanks = 0;
    while (text[blanks] == u' ' || text[blanks] == u'\t') ++blanks;
    if (blanks == 0) return text;
    size_t i = 0;
    // Source and target overlap, so the copy runs upwards; it stops before the terminator, which
    // is written afterwards. Two blanks before "AB" put text[2] into text[0].
    for (; text[blanks + i]; ++i) text[i] = text[blanks + i];
    text[i] = 0;
    return text;
}

const WCHAR* GetModelName(PrinterContext* context) {
    if (!context || !context->workArea) return nullptr;
    WCHAR* name = context->workArea->modelName;
    return ReadModelEntry(GetDriverName(context), GetModelIniPath(context), name,
                          sizeof context->workArea->modelName / sizeof(WCHAR));
}

WCHAR* CopyModelName(HANDLE printer, WCHAR* destination, size_t capacity) {
    if (!printer || !destination || capacity == 0) return nullptr;
    WCHAR driverName[kNameSlotChars] = {};
    WCHAR modelIni[kPathChars] = {};
    if (!CopyDriverName(printer, driverName) || !CopyModelIniPath(printer, modelIni)) {
        destination[0] = 0;
        return nullptr;
    }
    return ReadModelEntry(driverName, modelIni, destination, capacity);
}

}  // namespace tavl
