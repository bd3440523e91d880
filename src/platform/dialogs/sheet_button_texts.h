// The texts of the property sheet's own buttons in the user's language, as the common controls
// library of that language names them.
#pragma once

#include "platform/base/win_types.h"

namespace tavl::platform {

struct SheetButtonTexts {
    LANGID primaryLanguage;
    const char16_t* ok;
    const char16_t* cancel;
    const char16_t* apply;
    const char16_t* help;
    const char16_t* close;  // OK's text after PSM_CANCELTOCLOSE
};

// The row of the user's primary language (GetUserDefaultLangID); English for a language without one.
const SheetButtonTexts& SheetButtonTextsForUser();

}  // namespace tavl::platform
