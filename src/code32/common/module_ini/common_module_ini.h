// The common-module INI "TV22J170.ini": per printer the display language, default paper, unit and
// user-code state, and the defaults of a printer's first use taken from it or from the locale.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Takes the values a driver instance wrote ("TavlInstDone" 0) into the context's
// CommonModuleValues and marks them taken over ("TavlInstDone" 1). The section is sectionSource,
// or the context's common-INI section when null. FALSE when the file is missing, the values were
// taken over already or "DispLang" is absent.
BOOL LoadCommonModuleValues(const WCHAR* sectionSource, PrinterContext* context);
// Writes the context's language, paper by locale, unit and user code, marks them not taken over and
// takes them back with LoadCommonModuleValues. TRUE.
BOOL SaveCommonModuleValues(const WCHAR* sectionSource, PrinterContext* context);
// Display language (the user's language, else the driver help file's), paper, unit and locale
// digit by the regional rule into CommonModuleValues. TRUE.
BOOL ComputeLocaleDefaults(PrinterContext* context);
// The defaults of a printer's first use: from the common-module INI when it holds values not yet
// taken over, else from the locale; then the language, locale, unit and paper settings.
void ApplyFirstRunDefaults(const WCHAR* sectionSource, PrinterContext* context);

}  // namespace tavl
