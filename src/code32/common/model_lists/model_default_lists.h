// The model's default custom sizes and stamps copied from the model INI into the machine copy of
// the settings INI, the default bundle's custom-size overrides, and the repair of a printer's own
// lists.
#pragma once

#include <cstdint>

#include "common/paper/user_list_sections.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The parameter of feature notification 15 sent around the copy.
struct ModelListsNotice {
    const WCHAR* modelIniPath;
    const WCHAR* targetPath;
    uint32_t upToDate;  // 1: the target was current and nothing was copied
};

// CopyModelDefaultListsToIni on the context.
BOOL CopyModelDefaultLists(HANDLE printer, int ignored, BOOL versionOnly, PrinterContext* context);
// The lists (or with versionOnly the "TstVersion" alone), the "PrinterInformation" key, then the
// bundle's custom-size overrides. TRUE (FALSE without memory).
BOOL CopyModelDefaultListsToIni(HANDLE printer, int ignored, BOOL versionOnly, PrinterContext* context);
// Copies counts, entries and language-section keys when the target is missing or outdated.
BOOL CopyModelFreeSizesAndStamps(const WCHAR* target, const WCHAR* modelIni, PrinterContext* context);
BOOL CopyModelListVersion(const WCHAR* target, const WCHAR* modelIni, PrinterContext* context);
// The model's default bundle's custom-size values over the target's entries, then the model INI's
// "BatchInstallDone" marker with its last-write time kept. FALSE without bundle.
BOOL ApplyModelBundleFreeSizes(PrinterContext* context, const WCHAR* target, const WCHAR* modelIni);
// The same with the bundle given (a full path).
BOOL ApplyBundleFreeSizes(PrinterContext* context, const WCHAR* target, const WCHAR* modelIni, const WCHAR* bundle);
// TRUE when the INI has no "TstVersion" in the language section (*absent set) or its major number
// differs from the model's settings-file version.
BOOL IsSettingsIniOutdated(const WCHAR* iniPath, BOOL* absent, PrinterContext* context);
// Rebuilds the printer's custom sizes and stamps from the model's defaults when an entry lost a
// value it needs. TRUE (FALSE without names or paths).
BOOL RepairUserFreeSizesAndStamps(PrinterContext* context);

}  // namespace tavl
